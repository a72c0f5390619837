// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/server_state.h"

#include <cstring>

// Holds the host's server record and the capture text areas it points at, and brings a record to
// its starting state. The areas are static, so the pointers InitTazu stores stay valid while the
// program runs; every record initialised here shares them.
tagTAZU TazuGbl;
tagTAZU* lpTazuGbl = &TazuGbl;

char szCaptureStr1[TAZU_CAPTURE_SLOT_SIZE];
char szCaptureStr2[TAZU_CAPTURE_SLOT_SIZE];
char szCaptureStr3[TAZU_CAPTURE_SLOT_SIZE];
char szCaptureStr4[TAZU_CAPTURE_SLOT_SIZE];
char szCaptureStr5[TAZU_CAPTURE_SLOT_SIZE];

namespace {

ReplyHeapMaker heapMaker = nullptr;

uint16_t MakeReplyHeap(tagTAZU* lpTazu) {
    ReplyHeapMaker make = heapMaker ? heapMaker : &IMEMINITHEAP;
    return make(&lpTazu->wMem, &lpTazu->wHeap, kReplyHeapSize);
}

void CopyText(char (&field)[TAZU_FIELD_SIZE], const char* text) {
    // strncpy adds no terminator when the text fills the count, so the last byte is set by hand.
    std::strncpy(field, text, TAZU_FIELD_SIZE - 1);
    field[TAZU_FIELD_SIZE - 1] = '\0';
}

}  // namespace

void SetReplyHeapMaker(ReplyHeapMaker maker) {
    heapMaker = maker;
}

tagTAZU* InitTazu(tagTAZU* lpTazu, HWND hTTYWnd) {
    if (!lpTazu) return nullptr;
    std::memset(lpTazu, 0, sizeof *lpTazu);
    // Runs after the memset: the maker writes wMem and wHeap, which a later clear would lose.
    if (!MakeReplyHeap(lpTazu)) {
        // Whatever a failed attempt left behind names no heap.
        std::memset(lpTazu, 0, sizeof *lpTazu);
        return nullptr;
    }
    lpTazu->lpCur = lpTazu->lpCapture;
    char* const areas[TAZU_CAPTURE_SLOTS] = {szCaptureStr1, szCaptureStr2, szCaptureStr3,
                                             szCaptureStr4, szCaptureStr5};
    for (int i = 0; i < TAZU_CAPTURE_SLOTS; ++i) lpTazu->alpszCapture[i] = areas[i];
    // Without a window, lpfnOutProc and the modem strings keep the zeros of the memset.
    if (hTTYWnd != 0) {
        lpTazu->hTTY = hTTYWnd;
        lpTazu->lpfnOutProc = &OUTPROC;
        CopyText(lpTazu->szModemInit, "AT&F");
        CopyText(lpTazu->szModemTerm, "+++");
        CopyText(lpTazu->szModemHangUp, "ATH");
    }
    lpTazu->dwMaxTime = 30;
    lpTazu->hCtlWnd = hTTYWnd;
    return lpTazu;
}
