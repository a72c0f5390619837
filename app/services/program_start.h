// SPDX-License-Identifier: GPL-3.0-or-later
// The seam through which the application starts other programs.
//
// By default a command line goes to the platform's WinExec in a normal
// window (an argument vector, never a shell). Tests install a scripted
// starter that records the command lines and answers what they choose.
#pragma once

#include <functional>
#include <string>

namespace moneta {

/// Starts commandLine; answers as WinExec does (32 and above: started, 2: missing).
using ProgramStartService = std::function<unsigned(const std::string& commandLine)>;

/// Installs service (an empty function restores WinExec).
void SetProgramStartService(ProgramStartService service);
/// Starts commandLine through the installed service, in a normal window.
unsigned StartProgram(const std::string& commandLine);

}  // namespace moneta
