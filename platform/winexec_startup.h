// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: this program's side of WinExec's start-up handshake.
#pragma once

#include "platform/types.h"

namespace plat {

/// A top-level window of this program was shown: the first one completes the
/// handshake with the program that started us (if any).
void NoteTopLevelShown(HWND hwnd);

}  // namespace plat
