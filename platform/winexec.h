// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs by their old command lines.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// Starts a program from an old-style command line ("TAZU.EXE", "notepad.exe x.txt").
/// The program name is mapped to ours (ResolveProgram) and started with an argument
/// vector, never through a shell. Waits (at most 10 s) until the started program
/// shows its first top-level window (or, started with SW_HIDE, makes its first
/// ShowWindow call on one), which then is the session's active window.
/// Returns 33 on success, 2 when the program is missing, 11 when it could not be
/// started or showed no window in time. nCmdShow travels to the program, which may
/// read it with GetStartupShowCommand().
UINT WinExec(const char* cmdLine, int nCmdShow);
/// WinExec that also names the window the started program showed (0 when it
/// showed none, or is no program of ours). The session's active window is shared
/// by every process of the session, so a caller that starts its own program
/// while others do the same takes the window from here, never from
/// GetActiveWindow, which another start may have changed meanwhile.
UINT WinExecWindow(const char* cmdLine, int nCmdShow, HWND* started);

/// Maps an old program name to the executable to start: "TAZU.EXE" (any case, with
/// or without ".exe") -> the tazu beside the running program; well-known programs
/// of the old Windows directory -> desktop counterparts (notepad -> xdg-open/an
/// editor, calc -> an installed calculator or the desktop's calculator entry,
/// ...); other names are looked up beside
/// the running program and on PATH. An absolute path of this system that names an
/// executable file is that program. Empty when there is nothing to start.
std::string ResolveProgram(const std::string& oldName);

/// The program that started this one with WinExec (0 when none did).
pid_t GetStartingProcess();

/// The desktop programs looked for, in order, as the counterpart of a program
/// of the old Windows directory (oldName as for ResolveProgram); after them the
/// desktop's own entry of that kind of application counts too, where there is
/// one (a calculator). Empty for a program without a counterpart.
std::vector<std::string> CounterpartsLookedFor(const std::string& oldName);

/// The show command this program was started with by WinExec (SW_SHOWNORMAL otherwise).
int GetStartupShowCommand();

#pragma GCC visibility pop
