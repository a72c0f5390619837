// Hanging up: escape to command mode, confirm, issue the hang-up command and
// close the line, with short waits of its own.
//
// The hang-up command goes through ModemCommand, whose failure hangs up again.
// A modem that confirms the escape but never the hang-up command would so
// restart the sequence without end; a hang-up already in progress is therefore
// never restarted: the nested call does nothing and the outer one closes the line.
//
// A Hayes modem takes "+++" as the escape only after a guard time of silence
// from the computer (one second unless changed), so the escape waits, with the
// message loop running, until that much time has passed since the last write.
#include <cstring>

#include "engine/modem.h"
#include "platform/comm.h"
#include "platform/window.h"

namespace {

constexpr int kDrainBlock = 10;
constexpr long kMaxDrainBytes = 1L << 20;  // a line that never falls silent still ends
constexpr int kMaxHangupDepth = 1;
constexpr uint32_t kEscapeGuardMs = 1000;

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

void KeepEscapeGuard(tagTAZU* lpTazu) {
    uint32_t quiet = MsSinceLastSend();
    if (quiet <= kEscapeGuardMs) Wait(lpTazu, kEscapeGuardMs + 1 - quiet);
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
    KeepEscapeGuard(lpTazu);
    DrainPort(idComDev);

    char szTerm[TAZU_FIELD_SIZE + 1];
    CopyModemField(lpTazu->szModemTerm, szTerm);
    Send(lpTazu, szTerm, static_cast<int16_t>(strlen(szTerm)));
    uint16_t wRet = CaptureOne(lpTazu, szOk, nullptr);
    ClearCapture(lpTazu);
    if (wRet == TAZU_ERR_TIMEOUT) return CloseAndRestore(lpTazu, dwSavedSecs, 0);

    char szHangUp[TAZU_FIELD_SIZE + 1];
    CopyModemField(lpTazu->szModemHangUp, szHangUp);
    if (!ModemCommand(lpTazu, szHangUp)) return CloseAndRestore(lpTazu, dwSavedSecs, 0);
    return CloseAndRestore(lpTazu, dwSavedSecs, 1);
}
