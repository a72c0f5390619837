// SPDX-License-Identifier: GPL-3.0-or-later
// The control procedure: window messages, the platform's property notifications
// and the host's completion notice of one control instance.
#pragma once

#include "include/tazuv.h"
#include "platform/types.h"

namespace tazuv {

/// The library-wide password-given flag: 1 once Password was written, 0 after a
/// Provider or Login write. While it is 0 a Login write asks for the log-on details.
extern int16_t bPassword;

/// The control window's size, which it keeps whatever it is offered.
constexpr int kControlSize = 28;

/// Starts the server host for an instance whose control window is hThis:
/// request heap, "TAZU.EXE" shown minimised, the then active window as server
/// window (hidden again, focus back to hThis), SVRREQ_REGISTER, bBlock 1.
/// 1 done; 0 when the heap or the program could not be had (no host then).
int16_t LaunchTazu(tagTAZUCLI* lpTazuCli, HWND hThis);

/// Draws the control's picture on its window while it handles WM_PAINT.
void PaintControl(HWND hWnd);

}  // namespace tazuv
