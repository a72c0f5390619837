// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a screen reader can land on has a name: icon-only buttons,
// pictures, the spin arrows and boxes without a caption of their own, asked
// through Qt's accessibility interface as a screen reader asks.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

#include "app/about/frm_about.h"
#include "app/cflag/frm_cflag.h"
#include "app/change_currency/frm_change_currency.h"
#include "app/core/help_pages.h"
#include "app/core/options.h"
#include "app/help/frm_help.h"
#include "app/internet_update/frm_internet_update.h"
#include "app/login/frm_login.h"
#include "app/login/frm_password.h"
#include "app/main_window/flag_image.h"
#include "app/options/frm_options.h"
#include "app/rates/frm_rates.h"
#include "app/relative/frm_change_relative.h"
#include "app/reminder/frm_rate_reminder.h"
#include "app/services/help_viewer.h"
#include "app/widgets/spin_button.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

// Walks the child widgets of a window, keeps the visible ones that count as controls and asks Qt's
// accessibility interface for their names. Unnamed returns a description of each control whose
// name is empty, so a test compares with an empty list and a failure prints the controls at fault.
// The fixture starts the main window over default settings, and the dialogs are then built with
// that window as parent. A label counts only when it has a picture and no text, since a text label
// already reads as its own text.
bool IsControl(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
        qobject_cast<QTextEdit*>(w) || qobject_cast<moneta::SpinButton*>(w))
        return true;
    // A picture is a control of its own: a flag says which currency it stands for.
    auto* label = qobject_cast<QLabel*>(w);
    return label && label->text().isEmpty() && !label->pixmap().isNull();
}

// The ampersand that marks a shortcut key is removed and blanks are trimmed, so a name made only
// of these counts as empty. A widget without an accessibility interface gives an empty name too,
// and is therefore reported.
QString AccessibleName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face) return {};
    return face->text(QAccessible::Name).remove(QLatin1Char('&')).trimmed();
}

/// The controls of window (shown or able to be shown) that a screen reader cannot name.
QStringList Unnamed(QWidget* window) {
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would be visible once window is shown, so a dialog
        // that was never put on screen can be checked as well.
        if (!w->isVisibleTo(window) || !IsControl(w)) continue;
        // Parts Qt makes inside a control (a combo box's list, a scroll bar) are named by it.
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // The Index property tells apart controls that share an object name; it is blank for a
        // control without one.
        if (AccessibleName(w).isEmpty())
            unnamed << QStringLiteral("%1 %2 (%3)")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                w->property("Index").toString());
    }
    return unnamed;
}

class AccessibleNamesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createDefaultIni();
        start();
    }
};

TEST_F(AccessibleNamesTest, MainWindowNamesEveryControl) {
    EXPECT_EQ(Unnamed(window.get()), QStringList());
}

TEST_F(AccessibleNamesTest, IconButtonsAndSpinArrowsSayWhatTheyDo) {
    EXPECT_EQ(AccessibleName(window->cmdRunCalc()), "Calculator");
    EXPECT_EQ(AccessibleName(window->cmdClearInput()), "Clear amount");
    // The 100 given to spnInputBy1 is the step, not a position, and the names of both arrows
    // repeat it.
    EXPECT_EQ(AccessibleName(window->spnInputBy1(100)->upArrow()), "Raise amount by 100");
    EXPECT_EQ(AccessibleName(window->spnInputBy1(100)->downArrow()), "Lower amount by 100");
    EXPECT_EQ(AccessibleName(window->txtInput()), "Amount");
    EXPECT_EQ(AccessibleName(window->ImgFlag(8)), "Flag of Japanese Yen");
}

TEST_F(AccessibleNamesTest, RowFlagFollowsTheSlotsName) {
    // The name is changed straight in the book; the flag is asked for its name only after
    // RefreshSlots has run.
    Book()[3].Name = "Bitcoin Cash Classic";
    window->RefreshSlots();
    EXPECT_EQ(AccessibleName(window->ImgFlag(3)), "Flag of Bitcoin Cash Classic");
}

TEST_F(AccessibleNamesTest, DialogsNameEveryControl) {
    // Each entry holds a factory rather than a finished dialog, so a dialog is built when its turn
    // comes and destroyed before the next one is made. The lambdas capture by reference, which is
    // sound because they are called only inside this test.
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Window windows[] = {
        {"rates", [&] { return std::make_unique<moneta::frmRates>(window->Book(), window.get()); }},
        {"relative",
         [&] { return std::make_unique<moneta::frmChangeRelative>(window->Book(), window.get()); }},
        {"options",
         [&] {
             return std::make_unique<moneta::frmOptions>(
                 moneta::LoadOptions(iniPath(), window->DisplayFormat(), true), iniPath(),
                 window.get());
         }},
        {"cflag",
         [&] {
             return std::make_unique<moneta::frmCFlag>(window->Book(), 3, true, moneta::SlotViews{},
                                                       window.get());
         }},
        {"change_currency",
         [&] {
             return std::make_unique<moneta::frmChangeCurrency>(window->Book(), true, window.get());
         }},
        {"reminder",
         [&] { return std::make_unique<moneta::frmRateReminder>(iniPath(), window.get()); }},
        {"about", [&] { return std::make_unique<moneta::frmAbout>(window.get()); }},
        {"internet_update",
         [&] { return std::make_unique<moneta::frmInternetUpdate>(window->Book(), window.get()); }},
        {"password", [&] { return std::make_unique<moneta::frmPassword>(window.get()); }},
        {"login",
         [&] {
             return std::make_unique<moneta::frmLogin>(window->Book(), std::function<void()>{},
                                                       window.get());
         }},
    };
    for (const Window& w : windows) {
        // The expectation is the same line for each dialog, so the trace is what tells which one
        // failed.
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> dialog = w.make();
        EXPECT_EQ(Unnamed(dialog.get()), QStringList());
    }
}

TEST_F(AccessibleNamesTest, HelpWindowNamesEveryControl) {
    // The test does not own the help window: it fetches it through Existing() and closes it at the
    // end instead of deleting it.
    moneta::ShowHelpTopic(nullptr, moneta::kHelpOptions);
    moneta::frmHelp* help = moneta::frmHelp::Existing();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Unnamed(help), QStringList());
    help->close();
}

}  // namespace
}  // namespace moneta_test
