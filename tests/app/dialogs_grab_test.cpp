// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows of the program paint at their default size: every page of
// every tab, with nothing cut off.
// With MONETA_SCREENSHOT_DIR set, each page is also saved there as a PNG to look at.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include "app/about/frm_about.h"
#include "app/cflag/frm_cflag.h"
#include "app/change_currency/frm_change_currency.h"
#include "app/core/help_pages.h"
#include "app/core/message_service.h"
#include "app/core/rate_editor.h"
#include "app/core/rate_export.h"
#include "app/core/relative_currency.h"
#include "app/flag_game/flag_game_window.h"
#include "app/help/frm_help.h"
#include "app/internet_update/frm_internet_update.h"
#include "app/options/frm_options.h"
#include "app/reminder/frm_rate_reminder.h"
#include "app/services/help_viewer.h"
#include "app/welcome/frm_welcome.h"
#include "platform/messagebox.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

/// The visible widgets of page whose text needs more room than they were given.
QStringList CutOff(QWidget* page) {
    // The list names every offender, so an empty list means the page passed; callers compare it
    // with an empty QStringList, and a failed check then prints the list itself. One widget can
    // add two entries, one for its size and one for its position.
    QStringList cut;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // isVisibleTo(page) asks whether w would show if page did, which leaves out widgets on tab
        // pages that are not current. Those may not have been laid out yet, so their sizes would
        // raise false alarms. Widgets with no area are passed over too.
        if (!w->isVisibleTo(page) || w->size().isEmpty()) continue;
        const bool hasText = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QGroupBox*>(w);
        if (!hasText) continue;
        // For a button with a caption the width below becomes the smaller of the hint and the text
        // width plus 8. With a hint of 80 and a text of 40 pixels, min(80, 48) asks for 48, so a
        // button 60 wide passes. The height is still judged by the hint.
        QSize need = w->minimumSizeHint();
        // A push button's least size is the style's; its text needs less.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
            need.setWidth(std::min(need.width(),
                                   button->fontMetrics().horizontalAdvance(button->text()) + 8));
        if (w->width() < need.width() || w->height() < need.height())
            cut << QStringLiteral("%1 '%2' %3x%4 < %5x%6")
                       .arg(w->objectName(), w->property("text").toString())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
        // Nothing may stick out of the window.
        const QRect inWindow(w->mapTo(page->window(), QPoint(0, 0)), w->size());
        // The position is mapped to the top-level window, since w->pos() would be relative to its
        // direct parent. Rows and columns on the window's edge still count as inside. Widgets
        // skipped above do not reach this test.
        if (!page->window()->rect().contains(inWindow))
            cut << QStringLiteral("%1 outside the window").arg(w->objectName());
    }
    return cut;
}

// With the variable unset or empty this returns at once, so the checks run the same way whether or
// not pictures are wanted. mkpath creates missing parent folders and accepts a folder that is
// already there. The results of mkpath and save are not checked, so a picture that could not be
// written does not fail a test.
void Save(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("MONETA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + ".png");
}

/// Shows window at its default size and checks (and saves) every page of tabs.
void CheckEveryPage(QWidget* window, QTabWidget* tabs, const QString& name) {
    // Showing the window and then handling the waiting events lets the layouts settle. Sizes read
    // before that need not be the ones a user sees.
    window->show();
    QApplication::processEvents();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // A page may hold a second row of tabs. findChild searches all levels below the page and
        // gives null when there is none; the count of 1 then makes the inner loop run once, so
        // plain pages take the same path.
        auto* inner = tabs->currentWidget()->findChild<QTabWidget*>();
        const int innerCount = inner ? inner->count() : 1;
        for (int j = 0; j < innerCount; ++j) {
            if (inner) inner->setCurrentIndex(j);
            // Changing the page posts layout work, which has to be done before CutOff reads any
            // sizes.
            QApplication::processEvents();
            // Outer page 2 of "options" without inner tabs becomes "options-2-0". The name serves
            // both as the trace of a failure and as the file name of the picture, so it must be
            // different for each pair of indexes.
            const QString page = name + QStringLiteral("-%1-%2").arg(i).arg(j);
            SCOPED_TRACE(page.toStdString());
            // The whole window is examined, not just the tab page, so the buttons around the tabs
            // are checked again on each page.
            EXPECT_EQ(CutOff(window), QStringList());
            Save(window, page);
        }
    }
}

class DialogsGrabTest : public MainWindowTest {
  protected:
    // The ini file is created before the program starts, so each test begins with a running main
    // window and can use iniPath() and window.
    void SetUp() override {
        MainWindowTest::SetUp();
        createDefaultIni();
        start();
    }
};

TEST_F(DialogsGrabTest, OptionsPagesShowAllTheirControls) {
    moneta::frmOptions options(moneta::LoadOptions(iniPath(), window->DisplayFormat(), true),
                               iniPath(), window.get());
    CheckEveryPage(&options, options.tabOptions(), QStringLiteral("options"));
}

TEST_F(DialogsGrabTest, FlagChooserTabsShowAllTheirFlags) {
    moneta::frmCFlag chooser(window->Book(), 3, true, {}, window.get());
    CheckEveryPage(&chooser, chooser.tabRegions(), QStringLiteral("cflag"));
    // Every flag button is fully inside its page when its page is shown.
    for (int i = 0; i < moneta::kFlagCount; ++i) {
        QToolButton* button = chooser.Flag(i);
        EXPECT_GE(button->width(), button->minimumSizeHint().width()) << i;
    }
}

TEST_F(DialogsGrabTest, CurrencyChooserShowsNameAndFlag) {
    moneta::frmChangeCurrency chooser(window->Book(), true, window.get());
    chooser.show();
    QApplication::processEvents();
    EXPECT_EQ(CutOff(&chooser), QStringList());
    Save(&chooser, QStringLiteral("change-currency"));
}

TEST_F(DialogsGrabTest, HelpWindowShowsItsPageAndSearch) {
    moneta::ShowHelpTopic(nullptr, moneta::kHelpOptions);
    moneta::frmHelp* help = moneta::frmHelp::Existing();
    // The window is not returned by ShowHelpTopic but fetched through Existing(), so a null
    // pointer here means that none was opened. ASSERT stops the test before the pointer is used.
    ASSERT_NE(help, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(CutOff(help), QStringList());
    Save(help, QStringLiteral("help-options"));
    for (const moneta::HelpPage& page : moneta::HelpPages()) {
        // Entries with topic 0 are left out: the loop opens pages by topic number and expects each
        // number to lead to that entry's own file. Two entries with the same nonzero topic but
        // different files would fail the comparison below.
        if (page.iTopic == 0) continue;
        help->ShowTopic(page.iTopic);
        QApplication::processEvents();
        EXPECT_EQ(help->CurrentPage().toStdString(), page.szFile);
        Save(help, QStringLiteral("help-page-%1").arg(page.iTopic));
    }
    help->Search(QStringLiteral("relative currency"));
    QApplication::processEvents();
    Save(help, QStringLiteral("help-search"));
    // The help window was opened without an owner and is not a local object, so it has to be
    // closed by hand.
    help->close();
}

TEST_F(DialogsGrabTest, FlagGameShowsTheFlagAndFourNames) {
    moneta::FlagGameWindow game(9);
    game.show();
    QApplication::processEvents();
    EXPECT_EQ(CutOff(&game), QStringList());
    Save(&game, QStringLiteral("flag-game"));
}

/// Shows window at its default size, checks that nothing is cut off and saves it.
void CheckWindow(QWidget* window, const QString& name) {
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(CutOff(window), QStringList());
    Save(window, name);
}

TEST_F(DialogsGrabTest, TheOtherWindowsShowAllTheirText) {
    Save(window.get(), QStringLiteral("frmMoneta"));
    {
        moneta::frmAbout about(window.get());
        SCOPED_TRACE("about");
        CheckWindow(&about, QStringLiteral("about"));
    }
    {
        moneta::frmWelcome welcome(window.get());
        SCOPED_TRACE("welcome");
        CheckWindow(&welcome, QStringLiteral("welcome"));
    }
    {
        moneta::frmRateReminder reminder(iniPath(), window.get());
        SCOPED_TRACE("reminder");
        CheckWindow(&reminder, QStringLiteral("reminder"));
    }
    {
        moneta::frmInternetUpdate update(window->Book(), window.get());
        SCOPED_TRACE("internet update");
        CheckWindow(&update, QStringLiteral("internet-update"));
        // Each choice of source, with its own text and addresses.
        for (int i = 1; i < update.cboPublisher()->count(); ++i) {
            update.cboPublisher()->setCurrentIndex(i);
            const QString keyword = update.cboPublisher()->currentData().toString();
            SCOPED_TRACE(keyword.toStdString());
            CheckWindow(&update, QStringLiteral("internet-update-") + keyword);
        }
    }
}

// The long questions of the rate editor, shown in the real message box: every
// line of the copy and print questions, tabs and all, stays inside the box.
TEST_F(DialogsGrabTest, TheRateEditorsQuestionsShowAllTheirLines) {
    struct Question {
        const char* name;
        std::string text;
        const char* title;
        unsigned flags;
    };
    const Question questions[] = {
        {"question-copy", moneta::ClipboardQuestion(window->Book()), "Copy Rates to Clipboard",
         MB_YESNO | MB_ICONQUESTION},
        {"question-print", moneta::ReportPreview(window->Book(), "US Dollars"),
         "Exchange Rate Report", MB_YESNO},
        {"question-reset", moneta::ResetQuestion(), "RESET RATES",
         MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2},
        {"question-relative", moneta::ChangeRelativeQuestion("British Pounds"),
         "Changing Relative Currency", MB_YESNOCANCEL | MB_ICONSTOP | MB_DEFBUTTON2},
    };
    SetMessageBoxAnswerer({});  // the real box, not the scripted answers
    for (const Question& q : questions) {
        SCOPED_TRACE(q.name);
        QString shownText;
        ModalDriver driver([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            EXPECT_EQ(CutOff(box), QStringList());
            Save(box, QString::fromLatin1(q.name));
            box->reject();
        });
        moneta::ShowMessage(q.text, q.title, q.flags);
        EXPECT_TRUE(driver.ran());
        EXPECT_FALSE(shownText.isEmpty());
    }
}

}  // namespace
}  // namespace moneta_test
