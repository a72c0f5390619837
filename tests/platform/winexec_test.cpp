// Starting programs by old command lines: name mapping, the argument vector and
// the start-up handshake that makes the new program's first window active.
#include "platform/winexec.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/platform/window_peer.h"
#include "tests/support/temp_session.h"

namespace {

std::string PeerPath() {
    return BuiltBinary("platform_window_peer");
}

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
    for (const char* name : {"platform_window_peer", "PLATFORM_WINDOW_PEER.EXE",
                             "c:\\tests\\Platform_Window_Peer.exe"})
        EXPECT_EQ(ResolveProgram(name), PeerPath()) << name;
    std::string tazu = BuiltBinary("tazu");
    EXPECT_EQ(ResolveProgram("TAZU.EXE"),
              QFileInfo::exists(QString::fromStdString(tazu)) ? tazu : "");
    for (const char* name : {"", "..", "no_such_program_here.exe"})
        EXPECT_EQ(ResolveProgram(name), "") << name;
}

TEST(WinExec, StartedProgramsFirstWindowBecomesActive) {
    RegisterClass("WinExecLocal", DefWindowProc, 0);
    HWND mine = CreateWindow("WinExecLocal", "before");
    ShowWindow(mine, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), mine);

    EXPECT_GE(WinExec("PLATFORM_WINDOW_PEER.EXE --show", SW_SHOWMINIMIZED), 32u);
    HWND started = GetActiveWindow();
    ASSERT_NE(started, mine);
    ASSERT_TRUE(IsWindow(started));
    EXPECT_EQ(GetWindowProc(started), nullptr) << "the active window is the other program's";
    EXPECT_TRUE(IsWindowVisible(started));
    EXPECT_EQ(SendMessage(started, peer::kShowCommand, 0, 0), SW_SHOWMINIMIZED);
    EXPECT_EQ(SendMessage(started, peer::kActiveWindow, 0, 0), started);
    ClosePeerWindow(started);
    DestroyWindow(mine);
}

TEST(WinExec, ArgumentsTravelAsWordsNeverThroughAShell) {
    std::string argsFile = std::string(std::getenv("TAZU_SESSION_DIR")) + "/peer-args.txt";
    std::string line =
        "platform_window_peer --show --args-file " + argsFile + " \"two words\" $(touch x);rm *";
    ASSERT_GE(WinExec(line.c_str(), SW_SHOWNORMAL), 32u);
    EXPECT_EQ(Lines(argsFile), (std::vector<std::string>{"--show", "--args-file", argsFile,
                                                         "two words", "$(touch", "x);rm", "*"}));
    ClosePeerWindow(GetActiveWindow());
}

TEST(WinExec, FailuresAnswerBelowThirtyTwo) {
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
    EXPECT_EQ(GetStartupShowCommand(), SW_SHOWNORMAL);
}

}  // namespace
