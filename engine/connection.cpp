// SPDX-License-Identifier: GPL-3.0-or-later
// Port settings and connection: everything goes through the host window, which
// owns the port; the engine keeps no copy of the settings that takes effect.
#include "engine/sent_log.h"
#include "engine/toolkit.h"
#include "platform/window.h"

// The plug-in release belongs to the binding; the toolkit only sequences it.
void FreeLink(tagTAZU* lpTazu);
uint16_t DynLinkErr(tagTAZU* lpTazu);

namespace {

uint16_t SendSetting(tagTAZU* lpTazu, WPARAM wSubCode, uint16_t wValue) {
    if (!lpTazu || !lpTazu->hTTY) return 0;
    SendMessage(lpTazu->hTTY, WM_SVRREQUEST, wSubCode, static_cast<LPARAM>(wValue));
    return 1;
}

uint16_t OpenLine(tagTAZU* lpTazu) {
    LRESULT answer = SendMessage(lpTazu->hTTY, WM_COMMAND, TAZU_CMD_CONNECT, 0);
    if (answer != 0) {
        lpTazu->lUserError = TAZU_ERR_NOCONNECT;
        return 0;
    }
    lpTazu->bIsConnected = 1;
    lpTazu->wState = 1;
    NoteLineOpened();
    // Whatever the host queued while the port opened is handled before the caller
    // goes on, so the first capture sees it.
    ClearTTYMsgs(lpTazu);
    return 1;
}

uint16_t CloseLine(tagTAZU* lpTazu) {
    SendMessage(lpTazu->hTTY, WM_COMMAND, TAZU_CMD_DISCONNECT, 0);
    lpTazu->bIsConnected = 0;
    lpTazu->wState = 1;
    return 1;
}

}  // namespace

uint16_t Connect(tagTAZU* lpTazu, uint16_t bConnect) {
    if (!lpTazu) return 0;
    if (bConnect && lpTazu->bIsConnected) return 1;
    if (!lpTazu->hTTY) return 0;
    NoteLineOpenedOrClosed();
    return bConnect ? OpenLine(lpTazu) : CloseLine(lpTazu);
}

uint16_t BaudRate(tagTAZU* lpTazu, uint16_t wBaudRate) {
    return SendSetting(lpTazu, SVRREQ_BAUDRATE, wBaudRate);
}
uint16_t Port(tagTAZU* lpTazu, uint16_t wPort) {
    return SendSetting(lpTazu, SVRREQ_PORT, wPort);
}
uint16_t Parity(tagTAZU* lpTazu, uint16_t wParity) {
    return SendSetting(lpTazu, SVRREQ_PARITY, wParity);
}
uint16_t StopBits(tagTAZU* lpTazu, uint16_t wStopBits) {
    return SendSetting(lpTazu, SVRREQ_STOPBITS, wStopBits);
}
uint16_t ByteSize(tagTAZU* lpTazu, uint16_t wByteSize) {
    return SendSetting(lpTazu, SVRREQ_BYTESIZE, wByteSize);
}

uint16_t FreeConnector(tagTAZU* lpTazu) {
    if (!lpTazu) return 1;
    FreeLink(lpTazu);
    DynLinkErr(lpTazu);
    return 1;
}

uint16_t ClearTTYMsgs(tagTAZU* lpTazu) {
    if (!lpTazu || !lpTazu->hTTY) return 1;
    MSG msg;
    while (PeekMessage(&msg, lpTazu->hTTY, 0, 0, PM_REMOVE)) {
        if (LeaveQuitForMainLoop(msg)) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 1;
}

uint16_t SvrAvailable(tagTAZU* lpTazu) {
    return lpTazu && lpTazu->bIsConnected && !lpTazu->bIsCapturing && !HangupInProgress() ? 1 : 0;
}

uint16_t Complete(tagTAZU* lpTazu, int32_t lRtc) {
    // Window 0 would post to our own queue; before a client registers there is
    // nobody to tell.
    if (!lpTazu || !lpTazu->hCli) return 0;
    return PostMessage(lpTazu->hCli, WM_SVRCOMPLETE, 0, static_cast<LPARAM>(lRtc)) ? 1 : 0;
}

uint16_t SafeStrMoveBack(char* D, const char* S) {
    if (!D || !S) return 0;
    size_t moved = 0;
    while (S[moved]) {
        D[moved] = S[moved];
        ++moved;
    }
    D[moved] = '\0';
    return static_cast<uint16_t>(moved);
}
