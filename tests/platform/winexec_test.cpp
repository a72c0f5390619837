// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs by old command lines: name mapping, the argument vector and
// the start-up handshake that makes the new program's first window active.
#include "platform/winexec.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/platform/window_peer.h"
#include "tests/platform/window_peer_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;

// Checks how old command lines become running programs through ResolveProgram and WinExec. The
// first tests start the real peer program and question its window by messages, so they cover the
// start-up handshake between two processes. The DesktopPrograms tests replace PATH and the desktop
// entry folders with their own, install shell scripts under known program names, and read back
// through ArgumentsOf and this line reader what each script was given. The session directory
// variable must be set, because its value is turned into a string or path unchecked.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// Closes a started program's window; the send returns once it is destroyed.
void ClosePeerWindow(HWND hwnd) {
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(ResolveProgram, MapsOldNamesOfOurProgramsToTheOnesBesideUs) {
    // A bare name, an upper-case name with extension and a full old-style path must all give the
    // same program: letter case, directory and ".exe" play no part in the match.
    for (const char* name : {"platform_window_peer", "PLATFORM_WINDOW_PEER.EXE",
                             "c:\\tests\\Platform_Window_Peer.exe"})
        EXPECT_EQ(ResolveProgram(name), PeerProgram().toStdString()) << name;
    // The main program may not have been built alongside the tests, so the expected answer follows
    // what is on disk: its path if it exists, otherwise an empty string.
    std::string tazu = BuiltBinary("tazu");
    EXPECT_EQ(ResolveProgram("TAZU.EXE"),
              QFileInfo::exists(QString::fromStdString(tazu)) ? tazu : "");
    for (const char* name : {"", "..", "no_such_program_here.exe"})
        EXPECT_EQ(ResolveProgram(name), "") << name;
}

TEST(WinExec, StartedProgramsFirstWindowBecomesActive) {
    // A window of this process is made active first, so that the change of active window after the
    // start can be seen.
    RegisterClass("WinExecLocal", DefWindowProc, 0);
    HWND mine = CreateWindow("WinExecLocal", "before");
    ShowWindow(mine, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), mine);

    // Results of 32 and above mean success. The active window is read straight afterwards without
    // any waiting, so WinExec must not return before the new program's first window has been made
    // active.
    EXPECT_GE(WinExec("PLATFORM_WINDOW_PEER.EXE --show", SW_SHOWMINIMIZED), 32u);
    HWND started = GetActiveWindow();
    ASSERT_NE(started, mine);
    ASSERT_TRUE(IsWindow(started));
    // A window of another process has no window procedure here, so null tells the peer's window
    // from one of ours.
    EXPECT_EQ(GetWindowProc(started), nullptr) << "the active window is the other program's";
    EXPECT_TRUE(IsWindowVisible(started));
    // The peer reports the show command it was started with, which proves that the second argument
    // of WinExec crossed the process border.
    EXPECT_EQ(SendMessage(started, peer::kShowCommand, 0, 0), SW_SHOWMINIMIZED);
    // The same question put to the peer: both processes must agree on which window is active.
    EXPECT_EQ(SendMessage(started, peer::kActiveWindow, 0, 0), started);
    ClosePeerWindow(started);
    DestroyWindow(mine);
}

TEST(WinExec, ProgramStartedHiddenCompletesTheHandshakeWithItsFirstShowWindow) {
    // With SW_HIDE the window never appears on screen, yet its first ShowWindow call must still
    // end the wait and make it the active window.
    EXPECT_GE(WinExec("PLATFORM_WINDOW_PEER.EXE --show", SW_HIDE), 32u);
    HWND started = GetActiveWindow();
    ASSERT_TRUE(IsWindow(started));
    EXPECT_EQ(GetWindowProc(started), nullptr) << "the active window is the other program's";
    EXPECT_FALSE(IsWindowVisible(started));
    EXPECT_EQ(SendMessage(started, peer::kShowCommand, 0, 0), SW_HIDE);
    ClosePeerWindow(started);
}

TEST(WinExec, ArgumentsTravelAsWordsNeverThroughAShell) {
    std::string argsFile = std::string(std::getenv("TAZU_SESSION_DIR")) + "/peer-args.txt";
    // The path of the arguments file stands unquoted in the line, so the session directory must
    // not contain spaces.
    std::string line =
        "platform_window_peer --show --args-file " + argsFile + " \"two words\" $(touch x);rm *";
    ASSERT_GE(WinExec(line.c_str(), SW_SHOWNORMAL), 32u);
    // Words are split at spaces and the double quotes are dropped, so "two words" stays one
    // argument. The dollar sign, parentheses, semicolon and star arrive literally, where a shell
    // would have run touch and expanded the star. The program's own name is not part of the list.
    EXPECT_EQ(Lines(argsFile), (std::vector<std::string>{"--show", "--args-file", argsFile,
                                                         "two words", "$(touch", "x);rm", "*"}));
    ClosePeerWindow(GetActiveWindow());
}

TEST(WinExec, FailuresAnswerBelowThirtyTwo) {
    // A result of 2 means that there was nothing to start, and blanks alone count as an empty
    // line. A result of 11 means that the program was found but ended before the handshake was
    // complete.
    struct Case {
        const char* line;
        UINT result;
    };
    const Case cases[] = {
        {"", 2},
        {"   ", 2},
        {"NO_SUCH_PROGRAM_HERE.EXE", 2},
        {"platform_window_peer --exit", 11},  // ours, but it ends without showing a window
    };
    for (const Case& c : cases) EXPECT_EQ(WinExec(c.line, SW_SHOWNORMAL), c.result) << c.line;
    EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), 2u);
}

TEST(WinExec, ProgramNotStartedByWinExecShowsNormally) {
    // The test process itself got no show command from WinExec, so the query must fall back to the
    // normal one.
    EXPECT_EQ(GetStartupShowCommand(), SW_SHOWNORMAL);
}

// A program that writes the arguments it gets, one a line, into "<its path>.args".
std::string WriteStandIn(const fs::path& program) {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // anyone runs it. The shell sets $0 to the path of the script, which puts the output beside
    // it, and printf repeats its format for every argument.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n";
    fs::permissions(program, fs::perms::owner_all);
    return program.string();
}

// The arguments a stand-in got, once it has written them (at most 2 s).
std::vector<std::string> ArgumentsOf(const std::string& program) {
    const fs::path file = program + ".args";
    QDeadlineTimer deadline(2000);
    std::error_code error;
    // The shell creates the output file before printf fills it, so existence alone is not enough
    // and the size must be above zero. If the time runs out, Lines finds no file and returns an
    // empty list, so the caller's comparison fails instead of hanging.
    while (!(fs::exists(file) && fs::file_size(file, error) > 0) && !deadline.hasExpired())
        QThread::msleep(5);
    return Lines(file.string());
}

// Desktop programs stand in for the programs of the old Windows directory. The
// tests put stand-ins of their own on a PATH that holds nothing else.
class DesktopPrograms : public ::testing::Test {
  protected:
    // Removing the directory first clears whatever an interrupted run left there. Since PATH holds
    // only this directory, programs installed on the machine cannot change the results.
    void SetUp() override {
        dir_ = fs::path(std::getenv("TAZU_SESSION_DIR")) / "desktop-bin";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        environment_.Set("PATH", dir_.c_str());
        // The desktop's application entries are the test's own too.
        fs::create_directories(dir_ / "user" / "applications");
        fs::create_directories(dir_ / "system" / "applications");
        environment_.Set("XDG_DATA_HOME", (dir_ / "user").c_str());
        environment_.Set("XDG_DATA_DIRS", (dir_ / "system").c_str());
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Install(const std::string& name) { return WriteStandIn(dir_ / name); }
    /// Writes the desktop entry file of id into the user's folder or the system's.
    void Entry(const std::string& id, const std::string& text, bool user = false) {
        std::ofstream(dir_ / (user ? "user" : "system") / "applications" / (id + ".desktop"))
            << text;
    }

    fs::path dir_;
    EnvironmentGuard environment_;
};

TEST_F(DesktopPrograms, OldWindowsProgramsMapToTheirCounterparts) {
    const std::string calculator = Install("xcalc");
    const std::string clipboard = Install("copyq");
    const std::string settings = Install("lxqt-config");
    const std::string editor = Install("mousepad");
    struct Case {
        const char* oldName;
        std::string expected;
    };
    // Just one counterpart is installed for each old program, so the order of preference does not
    // matter here.
    const Case cases[] = {
        {"calc.exe", calculator},   {"C:\\WINDOWS\\CALC.EXE", calculator},
        {"clipbrd.exe", clipboard}, {"C:\\WINDOWS\\Control.exe", settings},
        {"notepad.exe", editor},    {"NOTEPAD", editor},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveProgram(c.oldName), c.expected) << c.oldName;
}

TEST_F(DesktopPrograms, AnOldProgramWithoutCounterpartIsMissing) {
    // A program that merely has the old name is no counterpart.
    Install("calc");
    // Both names can be found on PATH, so only a lookup that goes through the counterparts answers
    // empty here.
    Install("control");
    for (const char* name : {"calc.exe", "clipbrd.exe", "control.exe", "notepad.exe"}) {
        EXPECT_EQ(ResolveProgram(name), "") << name;
        EXPECT_EQ(WinExec(name, SW_SHOWNORMAL), 2u) << name;
    }
}

TEST_F(DesktopPrograms, TheEditorGetsTheFileToOpen) {
    const std::string editor = Install("gedit");
    // The file does not have to exist: the word is handed on to the editor unchanged.
    ASSERT_GE(WinExec("notepad.exe /some/dir/moneta.ini", SW_SHOWNORMAL), 32u);
    EXPECT_EQ(ArgumentsOf(editor), std::vector<std::string>{"/some/dir/moneta.ini"});
}

TEST_F(DesktopPrograms, XdgOpenStandsInForTheEditorOnlyWithAFile) {
    const std::string opener = Install("xdg-open");
    EXPECT_EQ(ResolveProgram("notepad.exe"), opener);
    // The opener has nothing to do without a file, so WinExec refuses the start with 2 even though
    // ResolveProgram names the program.
    EXPECT_EQ(WinExec("notepad.exe", SW_SHOWNORMAL), 2u);
    ASSERT_GE(WinExec("notepad.exe notes.txt", SW_SHOWNORMAL), 32u);
    EXPECT_EQ(ArgumentsOf(opener), std::vector<std::string>{"notes.txt"});
}

TEST_F(DesktopPrograms, AProgramNamedByItsOwnPathStartsAsItIs) {
    // As the user picks it in a file dialog: a place that is not on PATH.
    const fs::path elsewhere = fs::path(std::getenv("TAZU_SESSION_DIR")) / "elsewhere";
    fs::create_directories(elsewhere);
    // WriteStandIn gives this file execute permission, while data.txt below is written without it.
    // That is the difference between a program and a file that counts as missing.
    const std::string tool = WriteStandIn(elsewhere / "mytool");
    const std::string data = (elsewhere / "data.txt").string();
    std::ofstream(data) << "x";

    EXPECT_EQ(ResolveProgram(tool), tool);
    ASSERT_GE(WinExec((tool + " first").c_str(), SW_SHOWNORMAL), 32u);
    EXPECT_EQ(ArgumentsOf(tool), std::vector<std::string>{"first"});
    // A file that is no program, and a path to nothing, are missing.
    EXPECT_EQ(ResolveProgram(data), "");
    EXPECT_EQ(WinExec(data.c_str(), SW_SHOWNORMAL), 2u);
    EXPECT_EQ(ResolveProgram((elsewhere / "gone").string()), "");
    // This directory lies outside dir_, so TearDown does not remove it.
    fs::remove_all(elsewhere);
}

TEST_F(DesktopPrograms, CalculatorsAreLookedForInTheirOrder) {
    // The order of this list is the order of preference, and the first installed name wins.
    EXPECT_EQ(CounterpartsLookedFor("calc.exe"),
              (std::vector<std::string>{"gnome-calculator", "kcalc", "qalculate-qt",
                                        "qalculate-gtk", "galculator", "mate-calc", "xcalc"}));
    EXPECT_EQ(CounterpartsLookedFor("C:\\WINDOWS\\CALC.EXE"), CounterpartsLookedFor("calc"));
    EXPECT_TRUE(CounterpartsLookedFor("flags.exe").empty());
    // Fourth in the list, it wins over galculator, the fifth, and xcalc, the last. Once
    // qalculate-qt, the third, is installed, the next call must answer that one, so an earlier
    // result may not be remembered.
    const std::string gtk = Install("qalculate-gtk");
    Install("galculator");
    Install("xcalc");
    EXPECT_EQ(ResolveProgram("calc.exe"), gtk);
    const std::string qt = Install("qalculate-qt");
    EXPECT_EQ(ResolveProgram("calc.exe"), qt);
}

TEST_F(DesktopPrograms, WithoutAKnownCalculatorTheDesktopsOwnEntryStarts) {
    const std::string calculator = Install("numbers-app");
    Entry("org.example.Numbers",
          "[Desktop Entry]\nType=Application\nName=Numbers\nCategories=Utility;Calculator;\n"
          "Exec=numbers-app --mode basic %U\n");
    // The bare name in the Exec line is looked up on PATH and answered as a full path. At the
    // start "--mode basic" is passed on, and the %U placeholder disappears because there is no
    // file to open.
    EXPECT_EQ(ResolveProgram("calc.exe"), calculator);
    ASSERT_GE(WinExec("calc.exe", SW_SHOWNORMAL), 32u);
    EXPECT_EQ(ArgumentsOf(calculator), (std::vector<std::string>{"--mode", "basic"}));
}

TEST_F(DesktopPrograms, DesktopEntriesThatCannotStartDoNotCount) {
    // Both programs are installed from the beginning, so the entries naming them can only be
    // turned down for their own contents: hidden, wrong category or wrong type.
    Install("hidden-calc");
    const std::string usable = Install("usable-calc");
    const char* calculator = "[Desktop Entry]\nType=Application\nCategories=Calculator;\n";
    Entry("a-missing", std::string(calculator) + "Exec=not-installed\n");
    Entry("b-hidden", std::string(calculator) + "Exec=hidden-calc\n");
    // A user entry with the same id replaces the system's entry, so Hidden=true removes the
    // calculator written one line above.
    Entry("b-hidden", "[Desktop Entry]\nHidden=true\n", true);  // the user took it away
    Entry("c-no-calculator",
          "[Desktop Entry]\nType=Application\nCategories=Office;\n"
          "Exec=usable-calc\n");
    Entry("d-link", "[Desktop Entry]\nType=Link\nCategories=Calculator;\nExec=usable-calc\n");
    EXPECT_EQ(ResolveProgram("calc.exe"), "");
    EXPECT_EQ(WinExec("calc.exe", SW_SHOWNORMAL), 2u);
    // The only entry that meets every condition: an application in the right category whose
    // TryExec and Exec programs both exist.
    Entry("e-usable", std::string(calculator) + "TryExec=usable-calc\nExec=usable-calc\n");
    EXPECT_EQ(ResolveProgram("calc.exe"), usable);
}

TEST_F(DesktopPrograms, AKnownCalculatorComesBeforeTheDesktopsEntry) {
    Install("numbers-app");
    Entry("numbers",
          "[Desktop Entry]\nType=Application\nCategories=Calculator;\n"
          "Exec=numbers-app\n");
    // The desktop entry would be usable by itself, but a name from the fixed list is tried first.
    const std::string kcalc = Install("kcalc");
    EXPECT_EQ(ResolveProgram("calc.exe"), kcalc);
}

}  // namespace
