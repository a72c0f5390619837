// SPDX-License-Identifier: GPL-3.0-or-later
// Hanging up: escape to command mode, issue the hang-up command, and when the
// modem confirmed neither, drop DTR (the hang-up every modem obeys) before the
// line is closed. Each wait is short, so a modem that ignores "+++" or ATH
// holds the hang-up up for a few seconds, never for the caller's time-out; such
// a modem is reported on standard error and in the log.
//
// The hang-up command goes out even when the escape was not confirmed: a modem
// that takes no escape may be in command mode already (the far end dropped the
// call), and one still online only passes the line on as data.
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
//
// A modem that last said it is offline (BUSY, NO CARRIER, NO DIALTONE, NO
// ANSWER), or confirmed a command with no call up (OK), with nothing sent
// since, is in command mode: it never answers an escape, so neither the
// guard nor the escape is spent on it and the hang-up command goes out alone
// (DTR still drops when that is not confirmed).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/modem.h"
#include "engine/sent_log.h"
#include "platform/comm.h"
#include "platform/window.h"

namespace {

constexpr int kDrainBlock = 10;
constexpr long kMaxDrainBytes = 1L << 20;  // a line that never falls silent still ends
constexpr int kMaxHangupDepth = 1;
constexpr uint32_t kEscapeGuardMs = 1000;
constexpr uint32_t kDrainPollMs = 50;
constexpr uint32_t kDtrDropMs = 500;  // long enough for any modem to see DTR fall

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

void Report(tagTAZU* lpTazu, const char* text) {
    std::fprintf(stderr, "tazu: %s\n", text);
    if (lpTazu->hLogFile) {
        const std::string line = std::string("\r\n*** ") + text + "\r\n";
        [[maybe_unused]] ssize_t n = ::write(lpTazu->hLogFile, line.data(), line.size());
    }
}

/// The hang-up no modem ignores: DTR low for a moment. The port's close that
/// follows drops it as well (a pseudo-terminal has no DTR of its own: there the
/// close is what the far end sees).
void DropDtr(tagTAZU* lpTazu, int idComDev, const char* why) {
    Report(lpTazu, why);
    EscapeCommFunction(idComDev, CLRDTR);
    if (!QuitPending()) Wait(lpTazu, kDtrDropMs);
}

/// Sends the escape right after the guard's last look (serving the queue now
/// could send more); true when the modem confirmed it.
bool Escape(tagTAZU* lpTazu) {
    char szTerm[TAZU_FIELD_SIZE + 1];
    CopyModemField(lpTazu->szModemTerm, szTerm);
    SendUnflushed(lpTazu, szTerm, static_cast<int16_t>(strlen(szTerm)));
    const bool escaped = CaptureOne(lpTazu, szOk, nullptr) == 0;
    ClearCapture(lpTazu);
    return escaped;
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
    // A closed line has no call to end, and nothing sent to it arrives: the
    // waits for the escape and the hang-up command would only run out.
    if (!lpTazu || !lpTazu->bIsConnected || !FindPortId(lpTazu, &idComDev)) return 0;
    if (hangupDepth >= kMaxHangupDepth) return 0;
    HangupDepth depth;

    // The hang-up's own waits do not change how the wait that failed ended.
    const uint16_t wFailedCatch = lpTazu->wCatchNum;
    struct KeepCatch {
        tagTAZU* lpTazu;
        uint16_t wCatch;
        ~KeepCatch() { lpTazu->wCatchNum = wCatch; }
    } keepCatch{lpTazu, wFailedCatch};
    uint32_t dwSavedSecs = 0;
    GetTimeout(lpTazu, &dwSavedSecs);
    SetTimeout(lpTazu, kHangupTimeoutSecs);
    const bool inCommandMode = ModemSaidOffline();
    if (!inCommandMode) KeepEscapeGuard(lpTazu, idComDev);
    DrainPort(idComDev);
    const bool escaped = !inCommandMode && Escape(lpTazu);

    char szHangUp[TAZU_FIELD_SIZE + 1];
    CopyModemField(lpTazu->szModemHangUp, szHangUp);
    if (ModemCommand(lpTazu, szHangUp)) return CloseAndRestore(lpTazu, dwSavedSecs, 1);
    DropDtr(lpTazu, idComDev,
            escaped || inCommandMode
                ? "the modem did not confirm the hang-up command; dropping DTR"
                : "the modem confirmed neither the escape nor the hang-up command; dropping DTR");
    return CloseAndRestore(lpTazu, dwSavedSecs, 0);
}

bool HangupInProgress() {
    return hangupDepth > 0;
}
