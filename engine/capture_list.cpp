// SPDX-License-Identifier: GPL-3.0-or-later
// The control's own capture: up to five expected strings kept in the 40-byte
// slots the host attached to the record, run as one capture on demand.
#include <cstring>

#include "engine/toolkit.h"

namespace {

uint16_t CaptureSlotsInUse(const tagTAZU* lpTazu) {
    // wCaptureIndex may hold an end code left by a failed capture; only the five
    // slots exist, so anything above five counts no string at all.
    return lpTazu->wCaptureIndex <= TAZU_CAPTURE_SLOTS ? lpTazu->wCaptureIndex : 0;
}

}  // namespace

int32_t Capture(tagTAZU* lpTazu) {
    if (!lpTazu) return 1;
    lpTazu->wCaptureIndex = StartCapture(lpTazu, lpTazu->alpszCapture, CaptureSlotsInUse(lpTazu));
    return 1;
}

int32_t CaptureStr(tagTAZU* lpTazu, const char* lpszString) {
    if (!lpTazu || lpTazu->wCaptureIndex >= TAZU_CAPTURE_SLOTS) return 0;
    char* slot = lpTazu->alpszCapture[lpTazu->wCaptureIndex];
    if (!slot) return 0;
    size_t len = lpszString ? strnlen(lpszString, TAZU_CAPTURE_SLOT_SIZE - 1) : 0;
    memcpy(slot, lpszString ? lpszString : "", len);
    slot[len] = '\0';
    ++lpTazu->wCaptureIndex;
    return 1;
}

int32_t CaptureBuffer(tagTAZU* lpTazu, char** plpszCaptureBuf) {
    if (lpTazu && plpszCaptureBuf) *plpszCaptureBuf = lpTazu->lpCapture;
    return 1;
}

int32_t SetCaptureIndex(tagTAZU* lpTazu, uint16_t wCaptureIdx) {
    if (lpTazu) lpTazu->wCaptureIndex = wCaptureIdx;
    return 1;
}

int32_t GetCaptureIndex(tagTAZU* lpTazu, uint16_t* pwCaptureIdx) {
    if (lpTazu && pwCaptureIdx) *pwCaptureIdx = lpTazu->wCaptureIndex;
    return 1;
}

int32_t ResetCapture(tagTAZU* lpTazu) {
    if (!lpTazu) return 1;
    if (lpTazu->wCaptureIndex != 0) {
        for (int i = 0; i < TAZU_CAPTURE_SLOTS; ++i)
            if (char* slot = lpTazu->alpszCapture[i]) memset(slot, 0, TAZU_CAPTURE_SLOT_SIZE);
        lpTazu->wCaptureIndex = 0;
    }
    ClearCapture(lpTazu);
    return 1;
}
