// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ru&n" menu: starting the calculator, the clipboard viewer, the system
// settings, the flag game, an editor on the settings file and the user's own
// program, each through the program-start service.
#pragma once

#include <string>

#include "app/core/external_programs.h"

namespace moneta {

/// Starts the program of entry (settings from file). A missing program shows
/// its message (exclamation icon); a program that fails to start shows the
/// platform's text for the failure. Returns true when the program started.
bool RunProgramEntry(RunEntry entry, const std::string& file);

}  // namespace moneta
