// SPDX-License-Identifier: GPL-3.0-or-later
// The host window: its class, its procedure and the program's start.
//
// TTYWndProc handles the window's own messages (creation, destruction, size,
// focus, paint, the system menu's close, port notifications, typed characters,
// menu commands, the poll timer, scrolling, the host's requests and the engine's
// poll) and passes everything else, transactions included, to the engine's
// TazuWindowProc with the host's server record.
#pragma once

#include <cstdint>

#include "platform/types.h"

extern const char gszTTYClass[];  // "TTYWndClass"
extern const char gszAppName[];   // "Corvane Tazuhost"

/// The main window's procedure.
LRESULT TTYWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

/// Registers the window class (a second registration changes nothing) and creates
/// the main window with its face at (10, 250), 600 by 230 pixels; stores it in the
/// server record's hTTY. 0 when the window could not be created; StartFailure()
/// then tells why when the reason was the server record.
HWND CreateTTYWindow();
/// Why creation failed when the server record could not be initialised, else null.
const char* StartFailure();
/// Runs the message loop until the quit message; answers its exit code.
int RunTTYMessageLoop();
