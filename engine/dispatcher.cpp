// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's window procedure: transactions, and the end of the server window.
#include "engine/dispatcher.h"

#include "engine/binding.h"
#include "engine/toolkit.h"
#include "platform/window.h"

namespace {

// The window is going away: a capture still waiting ends with -2, and the
// plug-in is ended and its binding emptied, so a second close or destruction
// finds nothing left to end.
void EndServer(tagTAZU* lpTazu) {
    if (lpTazu->bIsConnected) {
        lpTazu->wCatchNum = TAZU_ERR_CLOSED;
        lpTazu->bIsCapturing = 0;
    }
    FreeLink(lpTazu);
    DynLinkErr(lpTazu);
}

int32_t ServeRequest(tagTAZU* lpTazu, WPARAM wp, LPARAM lp) {
    const uint32_t lpRecord = static_cast<uint32_t>(lp);
    switch (wp) {
        case SVRREQ_SETPROP:
            ServeWrite(lpTazu, lpRecord);
            return 0;
        case SVRREQ_GETPROP:
            return ServeQuery(lpTazu, lpRecord);
        default:
            return 0;
    }
}

}  // namespace

bool IsStringProperty(uint16_t wProp) {
    // The control's text properties; a write of any other number carries no
    // request string, whatever its lData looks like.
#define TAZU_CARRIES_TEXT(number, name, type, carriesText) \
    if (wProp == (number)) return (carriesText) != 0;
    TAZU_PROPERTY_TABLE(TAZU_CARRIES_TEXT)
#undef TAZU_CARRIES_TEXT
    return false;
}

LastQuote& TheLastQuote() {
    static LastQuote quote;
    return quote;
}

int32_t TazuWindowProc(tagTAZU* lpTazu, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SVRREQUEST) return lpTazu ? ServeRequest(lpTazu, wp, lp) : 0;
    if ((msg == WM_CLOSE || msg == WM_DESTROY) && lpTazu) EndServer(lpTazu);
    return static_cast<int32_t>(DefWindowProc(hwnd, msg, wp, lp));
}
