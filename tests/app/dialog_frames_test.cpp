// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the modal dialogs and message boxes: a close button and no
// minimise or maximise button, a size the user cannot change, and a width that
// shows the whole title.
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>

#include "app/about/frm_about.h"
#include "app/cflag/frm_cflag.h"
#include "app/change_currency/frm_change_currency.h"
#include "app/core/options.h"
#include "app/internet_update/frm_internet_update.h"
#include "app/login/frm_login.h"
#include "app/login/frm_password.h"
#include "app/options/frm_options.h"
#include "app/rates/frm_rates.h"
#include "app/relative/frm_change_relative.h"
#include "app/reminder/frm_rate_reminder.h"
#include "app/services/input_box.h"
#include "platform/gui/dialog_frame.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

/// What is wrong with the frame of dialog (shown): empty when nothing is.
QStringList FrameFaults(QWidget* dialog) {
    // Faults are gathered rather than returned at the first one, so a failing test prints every
    // fault of the frame at once.
    QStringList faults;
    const Qt::WindowFlags flags = dialog->windowFlags();
    if (!(flags & Qt::WindowCloseButtonHint)) faults << QStringLiteral("no close button");
    // Qt adds a platform's default title bar buttons unless CustomizeWindowHint is set, so the two
    // checks below say little about the real frame without it.
    if (!(flags & Qt::CustomizeWindowHint)) faults << QStringLiteral("the usual buttons");
    if (flags & Qt::WindowMinimizeButtonHint) faults << QStringLiteral("a minimise button");
    if (flags & Qt::WindowMaximizeButtonHint) faults << QStringLiteral("a maximise button");
    // A window cannot be resized when its least and greatest sizes are equal, which is the state
    // setFixedSize() leaves behind.
    if (dialog->minimumSize() != dialog->maximumSize()) faults << QStringLiteral("can be resized");
    // A dialog exactly as wide as TitleWidth() asks passes; one pixel less is a fault. At 199 wide
    // for a title of 200 the entry reads "199 wide for a title of 200".
    const int title = TitleWidth(dialog, dialog->windowTitle());
    if (dialog->width() < title)
        faults << QStringLiteral("%1 wide for a title of %2").arg(dialog->width()).arg(title);
    return faults;
}

// One row of the table: a name for the test and a factory. A factory is stored instead of a dialog
// because the table exists before the fixture has made a main window or an ini file.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(moneta::frmMoneta*, const std::string&)> make;
};

// GoogleTest finds this by argument lookup when it prints a parameter; otherwise a failure would
// show the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogFramesTest : public MainWindowTest, public ::testing::WithParamInterface<DialogCase> {
  protected:
    // The ini file is written before start(), and both are done before a factory runs, because the
    // options and reminder rows take the path of that file.
    void SetUp() override {
        MainWindowTest::SetUp();
        createDefaultIni();
        start();
    }
};

TEST_P(DialogFramesTest, CloseButtonOnlyFixedSizeWholeTitle) {
    // The dialog is a local of the test body, so it is destroyed before the fixture takes down the
    // main window that was handed to it.
    std::unique_ptr<QDialog> dialog = GetParam().make(window.get(), iniPath());
    dialog->show();
    // show() returns without waiting, so pending layout and resize events are handled here before
    // anything is measured.
    QApplication::processEvents();
    EXPECT_EQ(FrameFaults(dialog.get()), QStringList());
    // The contents still get all the room they need.
    EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
    // Since the size is fixed, a user could not enlarge a dialog whose title width or height left
    // its contents short.
    EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height());
}

// Builds a factory for a dialog whose constructor takes args and then the main window. The caller
// names Dialog and the compiler deduces Args; the ini path is ignored.
template <typename Dialog, typename... Args>
std::function<std::unique_ptr<QDialog>(moneta::frmMoneta*, const std::string&)> Make(Args... args) {
    // The arguments are captured by copy because the factory is called long after Make() has
    // returned; a reference to them would dangle.
    return [=](moneta::frmMoneta* main, const std::string&) -> std::unique_ptr<QDialog> {
        return std::make_unique<Dialog>(args..., main);
    };
}

// The same for a dialog that works on the main window's book.
template <typename Dialog, typename... Args>
std::function<std::unique_ptr<QDialog>(moneta::frmMoneta*, const std::string&)> MakeOnBook(
    Args... args) {
    // Book() is called when the factory runs, not when the table is built, as there is no main
    // window to ask at that time.
    return [=](moneta::frmMoneta* main, const std::string&) -> std::unique_ptr<QDialog> {
        return std::make_unique<Dialog>(main->Book(), args..., main);
    };
}

// Rows that need only the window, or the window and its book, use the helpers; those that need the
// ini path or a braced value have a lambda of their own.
const DialogCase kDialogs[] = {
    {"rate_editor", MakeOnBook<moneta::frmRates>()},
    {"relative_currency", MakeOnBook<moneta::frmChangeRelative>()},
    {"options",
     [](moneta::frmMoneta* main, const std::string& ini) -> std::unique_ptr<QDialog> {
         // The options are read from the file SetUp() wrote and the display format from the
         // running window, so the dialog opens on settings that match both.
         return std::make_unique<moneta::frmOptions>(
             moneta::LoadOptions(ini, main->DisplayFormat(), true), ini, main);
     }},
    {"flag_chooser",
     [](moneta::frmMoneta* main, const std::string&) -> std::unique_ptr<QDialog> {
         // SlotViews is spelled out because make_unique cannot deduce a type from bare braces.
         return std::make_unique<moneta::frmCFlag>(main->Book(), 3, true, moneta::SlotViews{},
                                                   main);
     }},
    {"currency_chooser", MakeOnBook<moneta::frmChangeCurrency>(true)},
    {"reminder",
     [](moneta::frmMoneta* main, const std::string& ini) -> std::unique_ptr<QDialog> {
         // The ini path comes first here, which the two helpers could not supply because they drop
         // it.
         return std::make_unique<moneta::frmRateReminder>(ini, main);
     }},
    {"about", Make<moneta::frmAbout>()},
    {"internet_update", MakeOnBook<moneta::frmInternetUpdate>()},
    {"password", Make<moneta::frmPassword>()},
    {"connection", MakeOnBook<moneta::frmLogin>(std::function<void()>{})},
};

// The row name becomes the end of the test name, so it has to be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFramesTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

// The message boxes the issue found cut, shown in the real box.
struct BoxCase {
    const char* name;
    const char* text;
    const char* title;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

// No SetUp() is added and start() is not called: the box is opened without a main window being
// passed to it.
class MessageBoxFramesTest : public MainWindowTest,
                             public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxFramesTest, CloseButtonOnlyFixedSizeWholeTitle) {
    // This has to come before ShowMessage(), or an installed answerer could reply with no widget
    // for the driver to look at.
    SetMessageBoxAnswerer({});  // the real box
    // The list starts with a fault, so a box that never appears fails the last check instead of
    // passing on an empty list.
    QStringList faults{QStringLiteral("not shown")};
    // The driver is set up first because ShowMessage() blocks until its box is closed; the
    // callback runs while the box is open.
    ModalDriver driver([&](QWidget* dialog) {
        // This is EXPECT and not ASSERT because an early return would skip reject() and leave the
        // box open with the test waiting on it.
        EXPECT_NE(qobject_cast<QMessageBox*>(dialog), nullptr);
        faults = FrameFaults(dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    moneta::ShowMessage(GetParam().text, GetParam().title, MB_ICONEXCLAMATION);
    // Tells a box that was never shown apart from one with a bad frame.
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(faults, QStringList());
}

// The rows pull the width both ways: in the first the title needs more room than a small box
// gives, in the last the text is far longer than the title.
const BoxCase kBoxes[] = {
    {"short_text_long_title", "Cannot find Clipboard program.", "Error loading clipbrd.exe"},
    {"password_title", "No password given. Login aborted.", "CompuServe Password"},
    {"one_word", "Done!", "Moneta"},
    {"long_text",
     "A User-Defined program has not been chosen yet. You can choose one by clicking OPTIONS on "
     "the menu bar.",
     "Moneta"},
};

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxFramesTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the main window fixture directly, so it calls start() itself and the input box gets a real
// parent.
TEST_F(MainWindowTest, InputBoxHasTheDialogFrame) {
    start();
    QStringList faults{QStringLiteral("not shown")};
    ModalDriver driver([&](QWidget* dialog) {
        EXPECT_NE(qobject_cast<QInputDialog*>(dialog), nullptr);
        faults = FrameFaults(dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    const std::optional<std::string> answer = moneta::InputBox(
        window.get(), "Please type in the name of your user-defined custom country.",
        "User Defined Currency Name", "");
    EXPECT_TRUE(driver.ran());
    // Rejecting gives no value at all, so a caller can tell a cancelled box from an answer with no
    // characters.
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(faults, QStringList());
}

TEST(TitleWidth, GrowsWithTheTitleAndLeavesRoomBesideIt) {
    // The widget is never shown, so the width has to be worked out without a real frame to
    // measure.
    QWidget window;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int shortTitle = TitleWidth(&window, QStringLiteral("Moneta"));
    const int longTitle = TitleWidth(&window, QStringLiteral("Error loading clipbrd.exe"));
    EXPECT_GT(longTitle, shortTitle);
    // The bound is the bare text plus three line heights. With a text of 50 pixels and a line of
    // 16 it is 98, so TitleWidth() must give at least 99.
    EXPECT_GT(shortTitle,
              metrics.horizontalAdvance(QStringLiteral("Moneta")) + 3 * metrics.height());
}

}  // namespace
}  // namespace moneta_test
