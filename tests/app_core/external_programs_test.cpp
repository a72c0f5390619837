// SPDX-License-Identifier: GPL-3.0-or-later
// What the "Run" menu starts and what it says when a program is missing.
#include "app/core/external_programs.h"

#include <gtest/gtest.h>

#include "app/core/settings_file.h"
#include "platform/windir.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// These tests check what each entry of the Run menu would start and which message appears if that
// fails, without starting anything. PlanRun turns an entry and the settings file into a command
// line, a text and a title. A path from the settings replaces the built-in one and changes the
// calculator's message too. The plain tests cover the parts of this: quoting a path, finding the
// flag game, and reading the result number of a start.
class RunPlanTest : public moneta_test::CoreTest {};

// Two tests expect this text: one with no calculator set, the other with the default path stored
// in the settings. Sharing it makes sure both cases are treated alike.
constexpr const char* kNoCalculatorText =
    "Cannot find calculator.\n\nLooked for gnome-calculator, kcalc, qalculate-qt, qalculate-gtk, "
    "galculator, mate-calc and xcalc on PATH, and for a calculator among the desktop's "
    "applications.";

TEST_F(RunPlanTest, EachEntryNamesItsProgramAndItsMessage) {
    // The directory is asked for at run time because it depends on the machine. It ends with a
    // slash, so file names are appended directly.
    const std::string win = WindowsDirectoryWithSlash();
    const std::string ini = iniPath();
    struct Case {
        const char* what;
        RunEntry entry;
        std::string commandLine;
        const char* text;
        const char* title;
    };
    // Expected paths go through CommandWord, so the cases also hold where the directory has a
    // blank in its name. The editor's line quotes program and file separately; one pair of quotes
    // around both would make them a single word. The user's own program has no default, so its
    // command line is empty and only the message remains.
    const Case cases[] = {
        // The desktop's calculators that were looked for are named after the message.
        {"calculator, none set", RunEntry::kCalculator, CommandWord(win + "calc.exe"),
         kNoCalculatorText, "Error Finding CALC.EXE"},
        {"clipboard", RunEntry::kClipboard, CommandWord(win + "clipbrd.exe"),
         "Cannot find Clipboard program.", "Error loading clipbrd.exe"},
        {"control panel", RunEntry::kControlPanel, CommandWord(win + "control.exe"),
         "Cannot find Control Panel.", "Error loading Control.exe"},
        {"flag game", RunEntry::kFlagGame, CommandWord(FlagGamePath()),
         "Cannot find Flags program.", "Error loading"},
        {"settings file in the editor", RunEntry::kOpenIni,
         CommandWord(win + "notepad.exe") + " " + CommandWord(ini), "Cannot find Notepad.",
         "Error loading Notepad.exe"},
        {"user defined, none chosen", RunEntry::kUserDefined, "",
         "A User-Defined program has not been chosen yet. You can choose one by clicking "
         "OPTIONS on the menu bar.",
         "Moneta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunPlan plan = PlanRun(c.entry, ini);
        EXPECT_EQ(plan.szCommandLine, c.commandLine);
        EXPECT_EQ(plan.szMissingText, c.text);
        EXPECT_EQ(plan.szMissingTitle, c.title);
    }
}

TEST_F(RunPlanTest, TheDefaultPathWrittenBackIsStillTheDesktopsCalculator) {
    // The options window shows the default path and writes it back on OK.
    WriteSetting("Options", "Calc", WindowsDirectoryWithSlash() + "calc.exe", iniPath());
    // A stored path equal to the default is treated as if none were set. Otherwise pressing OK in
    // the options window would turn the message into the one for a program the user chose.
    const RunPlan calc = PlanRun(RunEntry::kCalculator, iniPath());
    EXPECT_EQ(calc.szMissingText, kNoCalculatorText);
    EXPECT_EQ(calc.szMissingTitle, "Error Finding CALC.EXE");
    EXPECT_EQ(calc.szCommandLine, CommandWord(WindowsDirectoryWithSlash() + "calc.exe"));
}

TEST_F(RunPlanTest, SetPathsAreStartedAndNamedInTheMessage) {
    WriteSetting("Options", "Calc", " /opt/my tools/calc ", iniPath());
    WriteSetting("Options", "UserProg", "/usr/bin/xterm", iniPath());
    const RunPlan calc = PlanRun(RunEntry::kCalculator, iniPath());
    // The outer blanks of the setting are dropped, and the blank inside the path brings the
    // quotes. The message names the path without quotes.
    EXPECT_EQ(calc.szCommandLine, "\"/opt/my tools/calc\"");
    EXPECT_EQ(calc.szMissingText, "Cannot find program: /opt/my tools/calc");
    EXPECT_EQ(calc.szMissingTitle, "Error Finding File");
    EXPECT_EQ(PlanRun(RunEntry::kUserDefined, iniPath()).szCommandLine, "/usr/bin/xterm");
}

TEST(FlagGame, IsOurOwnGameBesideTheProgramWhenItIsThere) {
    // The build puts moneta-flags beside every program of it.
    EXPECT_EQ(FlagGamePath(), ProgramDirectory() + "/moneta-flags");
    EXPECT_TRUE(FlagGameInstalled());
}

TEST(CommandWord, QuotesOnlyPathsWithBlanks) {
    EXPECT_EQ(CommandWord("/usr/bin/gnome-calculator"), "/usr/bin/gnome-calculator");
    // Without the quotes the command line would break at the blank, and /home/a would be taken for
    // the program.
    EXPECT_EQ(CommandWord("/home/a b/calc"), "\"/home/a b/calc\"");
}

TEST(ProgramStart, ResultsAreReadAsTheOldPlatformGaveThem) {
    EXPECT_TRUE(ProgramStarted(33));
    // 32 is the lowest result that counts as started, and 31 is still a failure.
    EXPECT_TRUE(ProgramStarted(32));
    EXPECT_FALSE(ProgramStarted(31));
    EXPECT_TRUE(ProgramMissing(2));
    EXPECT_TRUE(ProgramMissing(3));
    // Not every failure means a missing program. Only 2 and 3 do here, as in WinExec's codes for a
    // file or path not found, while 11 leads to the general text.
    EXPECT_FALSE(ProgramMissing(11));
    EXPECT_EQ(ProgramStartErrorText(11), "The program could not be started.");
    EXPECT_EQ(CalculatorTestFailedText("/x/calc"), "Error, file /x/calc not found.");
    EXPECT_EQ(UserProgramTestFailedText("/x/tool"), "Error, trying to run /x/tool");
}

}  // namespace
