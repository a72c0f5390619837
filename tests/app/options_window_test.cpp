// SPDX-License-Identifier: GPL-3.0-or-later
// The options window through the main window's menu, with scripted services.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/core/help_pages.h"
#include "app/options/frm_options.h"
#include "app/tooltip/help_tip.h"
#include "app/tooltip/help_tip_timer.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/scripted_services.h"
#include "tests/support/modal_driver.h"

namespace {

using moneta::frmOptions;
using moneta::RemindChoice;

// Opens the options window through the main window's menu entry, works its controls inside a
// callback, and then checks what came out: the ini values, the main window's state and the
// recorded message boxes. A test sets up the ini values first, calls start(), and hands its steps
// to withOptions(), which returns once the window is closed. Clicks inside the callback act on the
// live window, so effects that must come before OK are checked there, and effects of OK after it.
// Scripted services are created before withOptions() so that they are in place when a button asks
// for them.
class OptionsWindowTest : public moneta_test::MainWindowTest {
  protected:
    /// Chooses "&Options..." and runs action on the options window once it is shown.
    void withOptions(const std::function<void(frmOptions&)>& action) {
        QAction* entry = window->findChild<QAction*>(QStringLiteral("mnuOptions"));
        ASSERT_NE(entry, nullptr);
        // Set up before the trigger, because the action must have run by the time trigger()
        // returns. A failed ASSERT in this callback ends only the callback, not the test that
        // called withOptions().
        ModalDriver driver([&](QWidget* dialog) {
            auto* options = qobject_cast<frmOptions*>(dialog);
            ASSERT_NE(options, nullptr);
            action(*options);
            // An action that clicked OK has already closed the window. Otherwise it is rejected
            // here, which lets trigger() return and counts as closing without OK.
            if (options->isVisible()) options->reject();
        });
        entry->trigger();
        // Without this check a menu entry that opened nothing would pass, since none of the
        // expectations inside the action would have run.
        EXPECT_TRUE(driver.ran());
    }
    // Keeps the order in which the boxes were shown and drops titles and flags. Comparing the
    // whole list also catches a box too many or too few.
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const auto& box : boxes) shown.push_back(box.text);
        return shown;
    }
};

TEST_F(OptionsWindowTest, HasItsPagesAndControls) {
    start();
    withOptions([](frmOptions& o) {
        QStringList tabs;
        // Collected into one list so that a single comparison covers the number, order and access
        // keys of the pages.
        for (int i = 0; i < o.tabOptions()->count(); ++i) tabs << o.tabOptions()->tabText(i);
        EXPECT_EQ(tabs, QStringList({"&Formatting", "File &Paths", "&Default Values", "&Tooltips",
                                     "P&rompting"}));
        EXPECT_EQ(o.ChkZeroLeading()->text(), "Show Leading Zero");
        EXPECT_EQ(o.ChkZeroTrailing()->text(), "Show Trailing Zeros");
        EXPECT_EQ(o.cmdRunCalc()->text(), "...");
        EXPECT_EQ(o.cmdCalcTest()->text(), "&Run");
        EXPECT_EQ(o.Command3D2()->text(), "R&un");
        // Index 0 is on and index 1 is off; the tooltip tests below depend on this order.
        EXPECT_EQ(o.optTooltips(0)->text(), "O&n");
        EXPECT_EQ(o.optTooltips(1)->text(), "O&ff");
        EXPECT_EQ(o.optRemind(RemindChoice::kTwoWeeks)->text(), "2 w&eeks");
        EXPECT_EQ(o.optInputValue(3)->text(), " 100");
        EXPECT_EQ(o.cmdOK()->text(), "&OK");
        EXPECT_EQ(o.cmdHelp()->text(), "&Help");
        EXPECT_EQ(o.HelpTipTimer()->tipFor(o.cmdTest()), " Sample tooltip ");
        EXPECT_EQ(o.HelpTipTimer()->tipFor(o.cmdOK()), "Confirm Options");
        EXPECT_EQ(o.HelpTipTimer()->tipFor(o.cmdHelp()), "Get Help with this Options");
        EXPECT_EQ(o.HelpTipTimer()->tipFor(o.cmdCalcTest()), "Test calculator");
    });
}

TEST_F(OptionsWindowTest, LoadingShowsTheStoredChoices) {
    // The defaults go in first, and the entries set after them replace single values before
    // start() reads the file.
    createDefaultIni();
    setIni("Options", "Remind Days", "21");
    setIni("Moneta", "Last Rate Change", "");  // counts as today: no reminder at start
    setIni("Moneta", "Default Value", "0");
    start();
    withOptions([&](frmOptions& o) {
        EXPECT_TRUE(o.optRemind(RemindChoice::kWeek)->isChecked());  // 21 is no choice: a week
        EXPECT_TRUE(o.optInputValue(0)->isChecked());
        EXPECT_TRUE(o.optTooltips(0)->isChecked());
        // This test sets no calculator path, so the value shown comes from the defaults.
        EXPECT_EQ(o.txtCalcPath()->text().toStdString(), winDir() + "/calc.exe");
        EXPECT_TRUE(o.ChkZeroLeading()->isChecked());
        EXPECT_FALSE(o.ChkZeroTrailing()->isChecked());
        EXPECT_EQ(o.LblFormatExample()->text(), "0.45");
        o.cmdOK()->click();
    });
    // OK stores what the window shows, not what it read: 21 came up as a week, so 7 is written.
    EXPECT_EQ(ini("Options", "Remind Days"), "7");
    EXPECT_EQ(ini("Moneta", "Default Value"), "");
    // On is stored as -1 and off as 0.
    EXPECT_EQ(ini("Options", "Tooltips"), "-1");
    EXPECT_EQ(ini("Options", "Calc"), winDir() + "/calc.exe");
}

TEST_F(OptionsWindowTest, BothSwitchesOffShowPointFortyFiveAndOkReachesTheMainWindow) {
    createDefaultIni();
    start();
    // Gives the main window an amount to convert, so that output() can show the new format.
    type("1");
    withOptions([](frmOptions& o) {
        // The trailing switch starts off and the leading one on, so this one click leaves both
        // off.
        o.ChkZeroLeading()->click();
        EXPECT_EQ(o.LblFormatExample()->text(), ".45");
        o.cmdOK()->click();
    });
    // With '#' in every place, neither a zero before the point nor unused decimals are printed.
    EXPECT_EQ(ini("Options", "Format"), "#,###,###,###.####");
    EXPECT_EQ(window->DisplayFormat(), "#,###,###,###.####");
    // 1 US Dollar at a rate of 0.65 gives .65; the two spaces at the end are part of the output.
    EXPECT_EQ(output(1), ".65  ");  // British Pounds
}

TEST_F(OptionsWindowTest, BothSwitchesOnShowFourDecimals) {
    createDefaultIni();
    start();
    type("1");
    withOptions([](frmOptions& o) {
        // The leading switch is already on, so one click on the trailing switch turns both on.
        o.ChkZeroTrailing()->click();
        EXPECT_EQ(o.LblFormatExample()->text(), "0.4500");
        o.cmdOK()->click();
    });
    // A '0' prints its place even when there is no digit for it, so 0.65 becomes 0.6500 and 1
    // becomes 1.0000.
    EXPECT_EQ(ini("Options", "Format"), "#,###,###,##0.0000");
    EXPECT_EQ(output(1), "0.6500  ");
    EXPECT_EQ(output(13), "1.0000  ");
}

TEST_F(OptionsWindowTest, ClosingWithoutOkKeepsTheFormat) {
    createDefaultIni();
    start();
    // The action leaves the window open, so withOptions() rejects it and the changed switch must
    // be dropped.
    withOptions([](frmOptions& o) { o.ChkZeroTrailing()->click(); });
    EXPECT_EQ(ini("Options", "Format"), "");
    EXPECT_EQ(window->DisplayFormat(), "#,###,###,##0.####");
}

TEST_F(OptionsWindowTest, TooltipsOffLeavesEveryWindowWithoutTips) {
    createDefaultIni();
    setIni("Options", "Tooltips", "0");
    start();
    EXPECT_FALSE(window->HelpTipTimer()->tipsEnabled());
    withOptions([](frmOptions& o) {
        EXPECT_TRUE(o.optTooltips(1)->isChecked());
        EXPECT_FALSE(o.HelpTipTimer()->tipsEnabled());
        // The pointer is placed on a button that does have a tip, so the tick below would have
        // something to show if tips were on.
        o.HelpTipTimer()->setPointerSource(
            [&o] { return o.cmdOK()->mapToGlobal(o.cmdOK()->rect().center()); });
        o.HelpTipTimer()->Tick();
        EXPECT_FALSE(moneta::TipShown());
        // "O&n" switches this window's tips at once.
        o.optTooltips(0)->click();
        EXPECT_TRUE(o.HelpTipTimer()->tipsEnabled());
        // Back to off before OK: the last choice is what must be stored, not the switching in
        // between.
        o.optTooltips(1)->click();
        EXPECT_FALSE(o.HelpTipTimer()->tipsEnabled());
        o.cmdOK()->click();
    });
    EXPECT_EQ(ini("Options", "Tooltips"), "0");
    EXPECT_FALSE(window->HelpTipTimer()->tipsEnabled());

    // The second round goes the other way and shows that OK turns tips on in the running main
    // window without a new start.
    withOptions([](frmOptions& o) {
        o.optTooltips(0)->click();
        o.cmdOK()->click();
    });
    EXPECT_EQ(ini("Options", "Tooltips"), "-1");
    EXPECT_TRUE(window->HelpTipTimer()->tipsEnabled());
}

TEST_F(OptionsWindowTest, TheTestButtonShowsItsSampleTipUntilTipsAreSwitchedOff) {
    createDefaultIni();
    start();
    withOptions([](frmOptions& o) {
        // Index 3 is the Tooltips page, selected before the pointer is placed on its test button.
        o.tabOptions()->setCurrentIndex(3);
        o.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &o);
        // The source holds o by reference, so it may be asked only while this options window
        // exists.
        o.HelpTipTimer()->setPointerSource(
            [&o] { return o.cmdTest()->mapToGlobal(o.cmdTest()->rect().center()); });
        o.HelpTipTimer()->Tick();
        ASSERT_TRUE(moneta::TipShown());
        EXPECT_EQ(moneta::HelpTipForm::Instance()->HelpTipLabel()->text(), " Sample tooltip ");
        o.optTooltips(1)->click();  // off: the tip goes at once
        EXPECT_FALSE(moneta::TipShown());
        // The pointer is still over the button, so this tick shows that the tip does not come
        // back.
        o.HelpTipTimer()->Tick();
        EXPECT_FALSE(moneta::TipShown());
    });
}

TEST_F(OptionsWindowTest, ThePathButtonsStoreAChosenProgramAtOnce) {
    createDefaultIni();
    start();
    moneta_test::ScriptedFileDialog files;
    // The answers are used in order, one for each dialog: a file, a cancel, a file.
    files.answer(std::string("/opt/tools/galculator"));
    files.answer(std::nullopt);
    files.answer(std::string("/opt/tools/xterm"));
    withOptions([&](frmOptions& o) {
        o.cmdRunCalc()->click();
        EXPECT_EQ(ini("Options", "Calc"), "/opt/tools/galculator");  // before OK
        EXPECT_EQ(o.txtCalcPath()->text(), "/opt/tools/galculator");
        o.cmdRunCalc()->click();  // cancelled: nothing changes
        EXPECT_EQ(o.txtCalcPath()->text(), "/opt/tools/galculator");
        o.cmdRunUserDefined()->click();
        EXPECT_EQ(ini("Options", "UserProg"), "/opt/tools/xterm");
        EXPECT_EQ(o.txtUserDefinedPath()->text(), "/opt/tools/xterm");
    });
    // The cancelled dialog counts as asked, but only the two chosen files bring up a message box,
    // hence three here and two boxes below.
    ASSERT_EQ(files.asked.size(), 3u);
    EXPECT_EQ(files.asked[0].title, "Configure Calculator Path");
    EXPECT_FALSE(files.asked[0].save);
    EXPECT_NE(files.asked[0].filter.find("All Files(*.*)"), std::string::npos);
    EXPECT_NE(files.asked[0].filter.find("Programs"), std::string::npos);
    EXPECT_EQ(files.asked[0].start, "/usr/bin");  // the default calculator is no file here
    EXPECT_EQ(files.asked[2].title, "Configure User-Defined Menu Item");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Run*Calculator will now run: /opt/tools/galculator.");
    EXPECT_EQ(boxes[0].title, "Calculator Path Change");
    EXPECT_EQ(boxes[1].text, "Run*User-Defined will now run: /opt/tools/xterm.");
    EXPECT_EQ(boxes[1].title, "User-Defined Path Change");
}

TEST_F(OptionsWindowTest, RunButtonsStartThePathsAndSayWhenTheyCannot) {
    createDefaultIni();
    start();
    // Starts report 2 until answer(33) below. The 2 is treated as a failure and the 33 as a
    // success, so three starts lead to only two messages.
    moneta_test::ScriptedProgramStart programs(2);
    withOptions([&](frmOptions& o) {
        // The outer spaces are trimmed and the inner one forces quotes round the started command.
        // The error message shows the trimmed path without quotes.
        o.txtCalcPath()->setText(QStringLiteral("  /opt/no such/calc "));
        o.cmdCalcTest()->click();
        o.txtUserDefinedPath()->setText(QStringLiteral("/opt/tool"));
        o.Command3D2()->click();
        programs.answer(33);
        o.cmdCalcTest()->click();
    });
    EXPECT_EQ(programs.started, (std::vector<std::string>{"\"/opt/no such/calc\"", "/opt/tool",
                                                          "\"/opt/no such/calc\""}));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Error, file /opt/no such/calc not found.",
                                                 "Error, trying to run /opt/tool"}));
}

TEST_F(OptionsWindowTest, HelpAndTestButtons) {
    start();
    moneta_test::ScriptedHelp help;
    withOptions([](frmOptions& o) {
        o.cmdHelp()->click();
        o.cmdTest()->click();
    });
    // Help goes to the help service and opens no message box, so the only box recorded below comes
    // from the test button.
    EXPECT_EQ(help.topics, std::vector<int>{moneta::kHelpOptions});
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Position the mouse pointer over the button labeled 'test' to verify "
                           "the status of tooltips."});
}

}  // namespace
