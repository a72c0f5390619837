// SPDX-License-Identifier: GPL-3.0-or-later
// The server host's one server record and its starting state.
//
// The host keeps the record in its own static data and hands its address to
// every engine entry. InitTazu gives the record the state everything else starts
// from: a reply heap for the strings the engine answers with, an empty capture
// buffer, the five capture-string areas of the control's Capture property, the
// modem defaults and a 30-second time-out. When the reply heap cannot be made
// the record is left all zero and InitTazu answers null; the host goes on with
// it regardless.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// The host's server record and the pointer to it everybody is handed.
extern tagTAZU TazuGbl;
extern tagTAZU* lpTazuGbl;

/// The host's five capture-string areas, 40 bytes each (the Capture property's slots).
extern char szCaptureStr1[TAZU_CAPTURE_SLOT_SIZE];
extern char szCaptureStr2[TAZU_CAPTURE_SLOT_SIZE];
extern char szCaptureStr3[TAZU_CAPTURE_SLOT_SIZE];
extern char szCaptureStr4[TAZU_CAPTURE_SLOT_SIZE];
extern char szCaptureStr5[TAZU_CAPTURE_SLOT_SIZE];

/// Size of the reply heap InitTazu creates.
constexpr uint16_t kReplyHeapSize = 16384;

/// Zeroes the record, creates the reply heap into wMem/wHeap, points lpCur at
/// the empty buffer and alpszCapture at the five areas, sets the time-out to 30 s
/// and hCtlWnd to hTTYWnd; with a window also hTTY, lpfnOutProc (the engine's
/// OUTPROC) and the modem strings "AT&F", "+++", "ATH". Returns lpTazu; null
/// (record all zero) when lpTazu is null or the reply heap cannot be created.
tagTAZU* InitTazu(tagTAZU* lpTazu, HWND hTTYWnd);

/// How InitTazu makes the reply heap (IMEMINITHEAP's contract).
using ReplyHeapMaker = uint16_t (*)(uint16_t* pwMem, uint16_t* pwHeap, uint16_t wSize);
/// Replaces the heap maker (tests); null restores IMEMINITHEAP.
void SetReplyHeapMaker(ReplyHeapMaker maker);
