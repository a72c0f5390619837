// SPDX-License-Identifier: GPL-3.0-or-later
// The "Run" menu and the calculator button, with a scripted program start.
#include <QAction>
#include <QToolButton>

#include "tests/app/main_window_fixture.h"
#include "tests/app/scripted_services.h"

namespace {

// Drives the menu of a real main window by the names of its entries, while the programs it would
// start are only recorded.
class RunMenuTest : public moneta_test::MainWindowTest {
  protected:
    void choose(const char* name) {
        QAction* entry = window->findChild<QAction*>(QString::fromLatin1(name));
        // A missing entry fails and leaves only this helper; the test that called it runs on.
        ASSERT_NE(entry, nullptr) << name;
        entry->trigger();
    }
    std::string win() const { return winDir() + "/"; }
};

TEST_F(RunMenuTest, EachEntryStartsItsProgramInTheOldTerms) {
    createDefaultIni();
    start();
    // From here until the end of the test, each start is recorded and answered with 33, which
    // means started.
    moneta_test::ScriptedProgramStart programs;
    choose("mnuCalculator");
    // The button must do the same as the menu entry, which is why calc.exe stands twice in the
    // list below.
    window->cmdRunCalc()->click();
    choose("mnuClipboard");
    choose("mnuControlPanel");
    choose("mnuOpenIni");
    // The order matters as well as the texts. Only Notepad gets an argument, the settings file it
    // is to open.
    EXPECT_EQ(programs.started, (std::vector<std::string>{
                                    win() + "calc.exe", win() + "calc.exe", win() + "clipbrd.exe",
                                    win() + "control.exe", win() + "notepad.exe " + iniPath()}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RunMenuTest, MissingProgramsAreNamedWithTheExclamationIcon) {
    createDefaultIni();
    start();
    // Every start is now answered with 2, which each entry has to report as a program that was not
    // found.
    moneta_test::ScriptedProgramStart programs(2);
    struct Case {
        const char* entry;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        // The desktop's calculators that were looked for are named after the message.
        {"mnuCalculator",
         "Cannot find calculator.\n\nLooked for gnome-calculator, kcalc, qalculate-qt, "
         "qalculate-gtk, galculator, mate-calc and xcalc on PATH, and for a calculator among the "
         "desktop's applications.",
         "Error Finding CALC.EXE"},
        {"mnuClipboard", "Cannot find Clipboard program.", "Error loading clipbrd.exe"},
        {"mnuControlPanel", "Cannot find Control Panel.", "Error loading Control.exe"},
        {"mnuFlagGame", "Cannot find Flags program.", "Error loading"},
        {"mnuOpenIni", "Cannot find Notepad.", "Error loading Notepad.exe"},
        {"mnuUserDefined",
         "A User-Defined program has not been chosen yet. You can choose one by clicking OPTIONS "
         "on the menu bar.",
         "Moneta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case looks at its own message only, so the one before has to go.
        boxes.clear();
        choose(c.entry);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].title, c.title);
        EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONEXCLAMATION));
    }
    // Nothing is started for a user program that was never chosen.
    EXPECT_EQ(programs.started.size(), 5u);
}

TEST_F(RunMenuTest, SetPathsAreStartedAndAFailedStartIsExplained) {
    createDefaultIni();
    // The blank in this path is deliberate: the command line must put the path in quotes, or it
    // would break at "my". The second path has no blank and is passed on bare.
    setIni("Options", "Calc", "/opt/my tools/calc");
    setIni("Options", "UserProg", "/opt/tool");
    start();
    moneta_test::ScriptedProgramStart programs(2);
    choose("mnuCalculator");
    // Another failure than 2: the program is then not called missing, and the message says only
    // that it could not be started.
    programs.answer(11);
    choose("mnuUserDefined");
    EXPECT_EQ(programs.started, (std::vector<std::string>{"\"/opt/my tools/calc\"", "/opt/tool"}));
    ASSERT_EQ(boxes.size(), 2u);
    // The message names the path without the quotes that the command line needed.
    EXPECT_EQ(boxes[0].text, "Cannot find program: /opt/my tools/calc");
    EXPECT_EQ(boxes[0].title, "Error Finding File");
    EXPECT_EQ(boxes[1].text, "The program could not be started.");
}

}  // namespace
