// SPDX-License-Identifier: GPL-3.0-or-later
// The seam through which the core shows messages and ends the program.
//
// By default messages go to the platform's message box (platform/messagebox.h)
// and ending the program calls std::exit. The command-line mode installs a
// service that writes to standard error; tests install a recorder.
#pragma once

#include <functional>
#include <string>

namespace moneta {

/// Shows text with title and the platform's MB_* flags; returns the button (IDOK, IDYES, ...).
using MessageService =
    std::function<int(const std::string& text, const std::string& title, unsigned flags)>;
/// Ends the program at once with the exit code.
using ProgramEnder = std::function<void(int exitCode)>;

/// Title the application's plain messages carry when the caller names none.
inline constexpr const char* kAppTitle = "Moneta";

/// Installs service (an empty function restores the platform message box).
void SetMessageService(MessageService service);
/// Shows a message through the installed service; returns its answer.
int ShowMessage(const std::string& text, const std::string& title, unsigned flags);

/// Installs ender (an empty function restores std::exit).
void SetProgramEnder(ProgramEnder ender);
/// Ends the program through the installed ender.
void EndProgram(int exitCode);

}  // namespace moneta
