// SPDX-License-Identifier: GPL-3.0-or-later
// The help window and the entries that open it.
#include "app/services/help_viewer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <filesystem>

#include "app/core/help_pages.h"
#include "app/help/frm_help.h"
#include "app/options/frm_options.h"
#include "app/rates/frm_rates.h"
#include "app/relative/frm_change_relative.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/scripted_services.h"
#include "tests/support/modal_driver.h"

namespace {

using moneta::frmHelp;

// These tests open the help with no parent window. The window is reached through
// frmHelp::Existing(), which is shared state, so each test has to leave it tidy.
class HelpViewerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Existing() gives null when there is no help window, as after the test that deletes it.
        if (frmHelp* help = frmHelp::Existing()) help->close();
        // Undoes the folder set by the missing pages test, so the tests can run in any order.
        moneta::SetHelpPagesDirectory({});
    }
};

TEST_F(HelpViewerTest, OpensAtTheTopicsPage) {
    struct Case {
        int topic;
        const char* page;
        const char* heading;
    };
    // The last row is a topic that no page has: it falls back to the contents page instead of
    // failing.
    const Case cases[] = {{moneta::kHelpOptions, "options.html", "Options"},
                          {moneta::kHelpRelative, "relative.html", "Relative currency"},
                          {moneta::kHelpCompuServe, "compuserve.html", "CompuServe"},
                          {moneta::kHelpContents, "index.html", "Moneta Help"},
                          {12345, "index.html", "Moneta Help"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("topic " + std::to_string(c.topic));
        moneta::ShowHelpTopic(nullptr, c.topic);
        // The window is fetched again on each pass, so the test does not depend on whether it was
        // reused or replaced.
        frmHelp* help = frmHelp::Existing();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentPage(), c.page);
        // The page name alone could be right with nothing loaded; finding the heading in the text
        // shows that the page was read.
        EXPECT_TRUE(help->browser()->toPlainText().contains(QString::fromLatin1(c.heading)));
    }
    EXPECT_EQ(frmHelp::Existing()->windowTitle(), "Moneta Help");
}

TEST_F(HelpViewerTest, LinksStayInsideAndBackReturns) {
    moneta::ShowHelpTopic(nullptr, moneta::kHelpContents);
    frmHelp* help = frmHelp::Existing();
    // With this off, a link to the outside is not handed to the system's browser.
    EXPECT_FALSE(help->browser()->openExternalLinks());
    // Setting the source stands in for following a link. The history is then index, rates, so Back
    // gives index and Forward gives rates again.
    help->browser()->setSource(QUrl(QStringLiteral("rates.html")));
    EXPECT_EQ(help->CurrentPage(), "rates.html");
    EXPECT_TRUE(help->cmdBack()->isEnabled());
    help->cmdBack()->click();
    EXPECT_EQ(help->CurrentPage(), "index.html");
    help->cmdForward()->click();
    EXPECT_EQ(help->CurrentPage(), "rates.html");
    help->cmdContents()->click();
    EXPECT_EQ(help->CurrentPage(), "index.html");
}

// Search() returns the number of pages found, fills the list and opens the first hit, so the
// result, the list and the current page are checked together.
TEST_F(HelpViewerTest, TheSearchListsThePagesAndShowsTheFirst) {
    moneta::ShowHelpSearch(nullptr);
    frmHelp* help = frmHelp::Existing();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->CurrentPage(), "index.html");
    EXPECT_GT(help->Search(QStringLiteral("relative currency")), 0);
    EXPECT_EQ(help->lstResults()->item(0)->text(), "Relative currency and base currency");
    EXPECT_EQ(help->CurrentPage(), "relative.html");
    // The first word of the search is left selected in the page. Its case is folded because the
    // page may write it with a capital.
    EXPECT_EQ(help->browser()->textCursor().selectedText().toLower(), "relative");
    EXPECT_TRUE(help->lblResults()->text().endsWith(QStringLiteral("found:")));

    // Typing words and pressing Enter searches too.
    help->txtSearch()->setText(QStringLiteral("swap rows"));
    // Goes through the key press instead of calling Search(), which checks the connection from the
    // edit field. The page moves from relative.html to currencies.html, so the new search has
    // replaced the old one.
    QTest::keyClick(help->txtSearch(), Qt::Key_Return);
    ASSERT_GT(help->lstResults()->count(), 0);
    EXPECT_EQ(help->CurrentPage(), "currencies.html");

    // A search without hits must also empty the list, or the results of the previous one would
    // stay beside the message.
    EXPECT_EQ(help->Search(QStringLiteral("xylophone")), 0);
    EXPECT_EQ(help->lstResults()->count(), 0);
    EXPECT_EQ(help->lblResults()->text(), "No page holds \"xylophone\".");
}

TEST_F(HelpViewerTest, WithoutItsPagesItSaysWhere) {
    // Deleted and not just closed, so that the window opened below is a new one that looks in the
    // folder set here.
    if (frmHelp* old = frmHelp::Existing()) delete old;
    // A folder without the pages: the window explains instead of showing nothing.
    moneta::SetHelpPagesDirectory(std::filesystem::temp_directory_path().string() +
                                  "/no-help-pages-here");
    moneta::ShowHelpTopic(nullptr, moneta::kHelpOptions);
    frmHelp* help = frmHelp::Existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("could not be found")));
    // Keeps a window that was built without its pages from reaching a later test.
    delete help;
}

// A separate fixture because these tests need the main window's menus. It lacks the clean-up
// above, so a test that opens the real help closes it itself.
class HelpEntriesTest : public moneta_test::MainWindowTest {};

TEST_F(HelpEntriesTest, EveryHelpEntryOpensItsTopic) {
    start();
    // Records the requested topics in place of the help window, and has to stay alive while the
    // entries are triggered.
    moneta_test::ScriptedHelp help;
    struct Case {
        const char* entry;
        int topic;
    };
    const Case cases[] = {{"mnuContents", 20},       {"mnuSearch", moneta::kHelpSearchRequest},
                          {"mnuAmericaOnline", 160}, {"mnuCompuServe", 150},
                          {"mnuInternet", 140},      {"mnuWarranty", 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QAction* entry = window->findChild<QAction*>(QString::fromLatin1(c.entry));
        ASSERT_NE(entry, nullptr);
        // Cleared on each pass, so the comparison with a single topic also catches an entry that
        // asks twice.
        help.topics.clear();
        entry->trigger();
        EXPECT_EQ(help.topics, std::vector<int>{c.topic});
    }
}

TEST_F(HelpEntriesTest, HelpOverAModalWindowCanBeUsedAndClosedFirst) {
    start();
    // A failed ASSERT in the callback leaves only the callback. This is set near its end, so it
    // shows that all the checks before it were reached.
    bool checked = false;
    // Has to exist before the menu entry is triggered, because the options window blocks that call
    // until it is closed.
    ModalDriver driver([&](QWidget* dialog) {
        auto* options = qobject_cast<moneta::frmOptions*>(dialog);
        ASSERT_NE(options, nullptr);
        options->cmdHelp()->click();
        frmHelp* help = frmHelp::Existing();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentPage(), "options.html");
        // Opened over the options window, the help takes the input until it is closed.
        EXPECT_EQ(help->windowModality(), Qt::ApplicationModal);
        // A window that is not modal would get no input while the options window is, so the help
        // must be the topmost modal window.
        EXPECT_EQ(QApplication::activeModalWidget(), help);
        help->close();
        // Closing the help hands the input back to the options window, which is still open
        // underneath.
        EXPECT_EQ(QApplication::activeModalWidget(), options);
        checked = true;
        options->reject();
    });
    window->findChild<QAction*>(QStringLiteral("mnuOptions"))->trigger();
    EXPECT_TRUE(checked);
    // From the main window itself it is an ordinary window.
    moneta::ShowHelpTopic(window.get(), moneta::kHelpContents);
    ASSERT_NE(frmHelp::Existing(), nullptr);
    // The modality follows from where the help was opened: with no modal window in the way, it
    // leaves the main window usable.
    EXPECT_EQ(frmHelp::Existing()->windowModality(), Qt::NonModal);
    frmHelp::Existing()->close();
}

TEST_F(HelpEntriesTest, TheEditorsHelpButtonsOpenTheirTopics) {
    start();
    moneta_test::ScriptedHelp help;
    // The editor is modal, so its buttons are pressed from the driver; Cancel at the end is what
    // lets the click on cmdRates() return.
    ModalDriver editor([](QWidget* dialog) {
        auto* rates = qobject_cast<moneta::frmRates*>(dialog);
        ASSERT_NE(rates, nullptr);
        // A disabled button ignores click(), and the missing topic would then be noticed only at
        // the end.
        ASSERT_TRUE(rates->cmdHelp()->isEnabled());
        rates->cmdHelp()->click();
        rates->cmdCancel()->click();
    });
    window->cmdRates()->click();
    EXPECT_TRUE(editor.ran());
    {
        // This dialog is never shown; click() works on a hidden button, so no driver is needed.
        moneta::frmChangeRelative relative(window->Book(), window.get());
        ASSERT_TRUE(relative.cmdHelp()->isEnabled());
        relative.cmdHelp()->click();
    }
    // The list is not cleared between the two dialogs, so it checks their order as well: the
    // editor's topic first, then this one's.
    EXPECT_EQ(help.topics, (std::vector<int>{moneta::kHelpRates, moneta::kHelpRelative}));
}

}  // namespace
