// Hanging up: escape to command mode, confirm, issue the hang-up command and
// close the line, with short waits of its own.
//
// The hang-up command goes through ModemCommand, whose failure hangs up again.
// A modem that confirms the escape but never the hang-up command would so
// restart the sequence without end; a hang-up already in progress is therefore
// never restarted: the nested call does nothing and the outer one closes the line.
//
// A Hayes modem takes "+++" as the escape only after a guard time of silence
// from the computer (one second unless changed). The silence counts from the
// moment the last byte has left the port, not from the last write request, and
// it is checked once more right before "+++" goes out: the message loop runs
// while the escape waits, and a write served meanwhile starts the count again.
// Transactions that use the line are refused while a hang-up runs.
#include <cstring>

#include "engine/modem.h"
#include "platform/comm.h"
#include "platform/window.h"

namespace {

constexpr int kDrainBlock = 10;
constexpr long kMaxDrainBytes = 1L << 20;  // a line that never falls silent still ends
constexpr int kMaxHangupDepth = 1;
constexpr uint32_t kEscapeGuardMs = 1000;
constexpr uint32_t kDrainPollMs = 50;

char szOk[] = "OK";
int hangupDepth = 0;

struct HangupDepth {
    HangupDepth() { ++hangupDepth; }
    ~HangupDepth() { --hangupDepth; }
};

/// The port identifier from the host's terminal record (the first field of the
/// record named by the server window's first extra slot); false when there is none.
bool FindPortId(tagTAZU* lpTazu, int16_t* idComDev) {
    if (!lpTazu->hTTY) return false;
    auto* tty = reinterpret_cast<const int16_t*>(GetWindowLongPtr(lpTazu->hTTY, 0));
    if (!tty) return false;
    *idComDev = *tty;
    return true;
}

/// Reads and discards whatever waits at the port; it reaches neither the
/// capture buffer, nor the log, nor the screen.
void DrainPort(int idComDev) {
    char scrap[kDrainBlock];
    for (long drained = 0; drained < kMaxDrainBytes;) {
        int read = ReadComm(idComDev, scrap, sizeof scrap);
        if (read < 0) {
            read = -read;
            ClearCommErrors(idComDev);
        }
        if (read == 0) return;
        drained += read;
    }
}

/// A copy of a 20-byte modem field that is terminated even when the field is full.
void CopyModemField(const char* field, char* copy) {
    size_t len = strnlen(field, TAZU_FIELD_SIZE);
    memcpy(copy, field, len);
    copy[len] = '\0';
}

bool QuitPending() {
    MSG msg;
    return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) && msg.message == WM_QUIT;
}

/// Waits until nothing was written for the guard time and the port's transmit
/// queue has been empty all that time. The host window's queued messages are
/// served first on every round, so a write they bring is counted too. A program
/// that is ending does not wait (its line drops with the port anyway).
void KeepEscapeGuard(tagTAZU* lpTazu, int idComDev) {
    bool busy = false, drainSeen = false;
    DWORD drainedAt = 0;  // when the queue was first seen empty after output
    while (!QuitPending()) {
        ClearTTYMsgs(lpTazu);
        COMSTAT stat;
        GetCommError(idComDev, &stat);
        const DWORD now = GetTickCount();
        if (stat.cbOutQue > 0) {
            busy = true;
        } else if (busy) {
            busy = false;
            drainSeen = true;
            drainedAt = now;
        }
        uint32_t quiet = busy ? 0 : MsSinceLastSend();
        if (drainSeen && DWORD(now - drainedAt) < quiet) quiet = DWORD(now - drainedAt);
        if (quiet > kEscapeGuardMs) return;
        const uint32_t left = kEscapeGuardMs + 1 - quiet;
        Wait(lpTazu, left < kDrainPollMs ? left : kDrainPollMs);
    }
}

uint16_t CloseAndRestore(tagTAZU* lpTazu, uint32_t dwSavedSecs, uint16_t wResult) {
    Connect(lpTazu, 0);
    if (wResult) ClearCapture(lpTazu);
    SetTimeout(lpTazu, dwSavedSecs);
    return wResult;
}

}  // namespace

uint16_t Hangup(tagTAZU* lpTazu) {
    int16_t idComDev = 0;
    if (!lpTazu || !FindPortId(lpTazu, &idComDev)) return 0;
    if (hangupDepth >= kMaxHangupDepth) return 0;
    HangupDepth depth;

    uint32_t dwSavedSecs = 0;
    GetTimeout(lpTazu, &dwSavedSecs);
    SetTimeout(lpTazu, kHangupTimeoutSecs);
    KeepEscapeGuard(lpTazu, idComDev);
    DrainPort(idComDev);

    // Right after the guard's last look: serving the queue now could send more.
    char szTerm[TAZU_FIELD_SIZE + 1];
    CopyModemField(lpTazu->szModemTerm, szTerm);
    SendUnflushed(lpTazu, szTerm, static_cast<int16_t>(strlen(szTerm)));
    uint16_t wRet = CaptureOne(lpTazu, szOk, nullptr);
    ClearCapture(lpTazu);
    if (wRet == TAZU_ERR_TIMEOUT) return CloseAndRestore(lpTazu, dwSavedSecs, 0);

    char szHangUp[TAZU_FIELD_SIZE + 1];
    CopyModemField(lpTazu->szModemHangUp, szHangUp);
    if (!ModemCommand(lpTazu, szHangUp)) return CloseAndRestore(lpTazu, dwSavedSecs, 0);
    return CloseAndRestore(lpTazu, dwSavedSecs, 1);
}

bool HangupInProgress() {
    return hangupDepth > 0;
}
