// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's application entries (freedesktop.org desktop entry files):
// which program the desktop names for a kind of application.
//
// An entry is read from its [Desktop Entry] group only: Type, Categories,
// Exec, TryExec and Hidden. Exec becomes an argument vector by the
// entry's own quoting rules, with its field codes (%f, %U, ...) left out, so the
// program is started with it directly, never through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

namespace plat {

/// The keys of one entry that tell what it starts.
struct DesktopEntry {
    std::string szType;
    std::vector<std::string> categories;
    std::vector<std::string> exec;  ///< Exec as words, field codes left out; empty when unusable
    std::string szTryExec;
    bool bHidden = false;
};

/// Reads the text of a desktop entry file; keys of other groups, comments and
/// malformed lines are passed over. An Exec with an unclosed quote or an unknown
/// field code gives no words.
DesktopEntry ParseDesktopEntry(std::string_view text);

/// Exec's words as the entry writes them: blanks split words, double quotes
/// group them (with \", \`, \$ and \\ inside), %% is a percent sign and the
/// field codes are left out. Empty when the line breaks those rules.
std::vector<std::string> DesktopExecWords(std::string_view exec);

/// The argument vector (program resolved on PATH) of the first application
/// entry of category in the desktop's application folders ($XDG_DATA_HOME and
/// $XDG_DATA_DIRS, each with "applications"), in the order the desktop reads
/// them; an entry that is hidden, or whose program is not installed, does not
/// count. Empty when none names one.
std::vector<std::string> DesktopApplicationOf(const std::string& category);

}  // namespace plat

#pragma GCC visibility pop
