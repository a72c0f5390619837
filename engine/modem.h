// SPDX-License-Identifier: GPL-3.0-or-later
// What the modem operations share between their files: the library-wide
// expected list through which they hand their strings to the capture engine.
#pragma once

#include "engine/toolkit.h"

/// Five expected-string pointers shared by every record; filled right before each capture.
extern char* alpszCaptureGbl[TAZU_CAPTURE_SLOTS];

/// Captures the one string s through alpszCaptureGbl, with prompt (or null).
uint16_t CaptureOne(tagTAZU* lpTazu, const char* s, const char* lpszPrompt);

/// Milliseconds since Send last wrote to the line (UINT32_MAX before the first write).
uint32_t MsSinceLastSend();
/// Writes like Send, but without serving the host window's queue first.
int32_t SendUnflushed(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
