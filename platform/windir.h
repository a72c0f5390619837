// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows directory and the state directory.
#pragma once

#include <string>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// The Windows directory: $TAZU_WINDIR when set, else $XDG_CONFIG_HOME/moneta
/// (default ~/.config/moneta); created on first use. Holds moneta.ini, win.ini, ...
std::string WindowsDirectory();
/// Old-style call: copies the directory into buffer (cut to size); returns its length.
UINT GetWindowsDirectory(char* buffer, UINT size);
/// Where files the system writes "into its program directory" go:
/// $XDG_STATE_HOME/moneta (default ~/.local/state/moneta); created on first use.
std::string StateDirectory();
/// Where the program keeps data of its own that outlives its settings (the
/// rate history): $XDG_DATA_HOME/moneta (default ~/.local/share/moneta);
/// created on first use, readable by the user alone.
std::string DataDirectory();
/// The directory of the running program.
std::string ProgramDirectory();
/// The directory this platform library was loaded from: beside the programs in
/// the build tree, the private library folder (with plugins/ in it) once
/// installed. Empty when the loader cannot say (nothing is then looked for
/// there, least of all in the current directory).
std::string PlatformLibraryDirectory();
/// A path inside the Windows directory for a relative name; absolute names unchanged.
std::string WindowsPath(const std::string& name);

/// The user's decimal and thousands separators: [Intl] sDecimal / sThousand of
/// win.ini when set (GetProfileString answers the same), else from the locale.
char DecimalSeparator();
char ThousandSeparator();
/// The separators of the user's locale (LC_ALL, LC_NUMERIC, LANG) as one 8-bit
/// character: a blank of any width becomes ' ', the typographic apostrophe '\'',
/// other characters outside ASCII give '.' and ','.
char LocaleDecimalSeparator();
char LocaleThousandSeparator();

#pragma GCC visibility pop
