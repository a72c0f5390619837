// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in server host for the protocol tests: one window whose procedure serves
// property writes and queries with the engine's transaction and reply operations,
// and a reply heap of its own. It prints "<server window> <reply heap selector>"
// on its first line, then serves until it is told to shut down.
#include <sys/prctl.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/reply.h"
#include "engine/transaction.h"
#include "include/tazu.h"
#include "platform/types.h"
#include "platform/window.h"
#include "tests/e2e/tx_properties.h"

namespace {

using namespace txprops;

// Answers one client's property requests from a single window, with all values in one global
// record. main makes the reply heap and the window, prints their handles and runs the loop;
// ServerProc passes writes to ServeWrite and queries to ServeQuery. A write's record is read under
// lock, stored and freed; a query's record is freed first, then a reply is staged and returned as
// the message result. The client registers first, since replies and markers are addressed to its
// window.
struct ServerState {
    tagTAZU tazu{};
    int32_t lValue = 0;
    uint16_t wValue = 0;
    bool bFlag = false;
    int32_t lHundredths = 0;
    bool hasText = false;
    std::string text;
    std::string history;
};
ServerState state;

// Tells which writes carry text that needs LockTxString. kHistoryAll is absent because it is only
// queried.
bool IsStringProperty(uint16_t wProp) {
    return wProp == kText || wProp == kGuarded || wProp == kHistoryText;
}

void Remember(const std::string& entry) {
    // The space goes in front of every entry but the first: writing 5 and then "E" gives "5 E".
    if (!state.history.empty()) state.history += ' ';
    state.history += entry;
}

void StoreText(uint16_t wProp, const char* lpszText) {
    if (wProp == kHistoryText) return Remember(lpszText);
    // A refusal is silent and leaves the old text. kText and kGuarded share state.text, so an
    // accepted guarded write also changes what kText answers.
    if (wProp == kGuarded && !state.bFlag) return;  // refused
    // Copies the characters, as ServeWrite frees the transaction right after this returns.
    state.text = lpszText;
    state.hasText = true;
}

void StoreNumber(uint16_t wProp, int32_t lData) {
    switch (wProp) {
        case kLong:
            state.lValue = lData;
            break;
        case kShort:
            // Keeps the low word only: 65541 is stored as 5, and -1 as 65535.
            state.wValue = LOWORD(lData);
            break;
        case kFlag:
            state.bFlag = lData != 0;
            break;
        case kReal:
            state.lHundredths = lData;
            break;
        case kHistory:
            Remember(std::to_string(lData));
            break;
        case kMarker:
            // Before a client has registered there is no window to post to, and the marker is
            // dropped.
            if (state.tazu.hCli) PostMessage(state.tazu.hCli, WM_SVRCOMPLETE, 0, lData);
            break;
        default:
            break;  // not served: the record is freed all the same
    }
}

LRESULT ServeWrite(uint32_t lp) {
    tagTAZUTX* lpTx = nullptr;
    if (!LockTx(lp, &lpTx)) return 0;
    // Both fields are copied while the record is locked; lpTx must not be used after UnlockTx.
    const uint16_t wProp = lpTx->wProp;
    const int32_t lData = lpTx->lData;
    UnlockTx(lp);
    if (!IsStringProperty(wProp)) {
        StoreNumber(wProp, lData);
        FreeTx(lp);
        return 0;
    }
    char* lpszText = nullptr;
    if (!LockTxString(lp, &lpTx, &lpszText)) {
        FreeTx(lp);
        return 0;
    }
    StoreText(wProp, lpszText);
    // Reached for refused text too, so the transaction is released whether or not it was stored.
    FreeTxString(lp, lpTx);
    return 0;
}

void StageQuery(uint16_t wProp) {
    tagTAZU* lpTazu = &state.tazu;
    const HWND hCli = lpTazu->hCli;
    switch (wProp) {
        case kLong:
            ReturnLong(hCli, state.lValue);
            break;
        case kShort:
            ReturnLong(hCli, state.wValue);
            break;
        case kFlag:
            ReturnLong(hCli, state.bFlag ? -1 : 0);
            break;
        case kReal: {
            // Written as 125, the value becomes 1.25f and travels as the bits 0x3FA00000. memcpy
            // keeps the bit pattern, where a cast to int32_t would give 1.
            const float fValue = float(state.lHundredths) / 100.0f;
            int32_t bits;
            std::memcpy(&bits, &fValue, sizeof bits);
            ReturnLong(hCli, bits);
            break;
        }
        case kGuarded:
            if (!state.bFlag) {
                ReturnErr(hCli);
                break;
            }
            [[fallthrough]];
        case kText:
            // hasText tells a text never written, answered 0, from one written as empty, answered
            // as a string.
            if (state.hasText)
                ReturnString(lpTazu, hCli, wProp, state.text.c_str());
            else
                ReturnLong(hCli, 0);
            break;
        case kHistoryAll:
            ReturnString(lpTazu, hCli, wProp, state.history.c_str());
            break;
        // Queries of kHistory, kHistoryText and kMarker end here as well, since those are only
        // written.
        default:
            ReturnErr(hCli);
            break;
    }
}

LRESULT ServeQuery(uint32_t lp) {
    tagTAZUTX* lpTx = nullptr;
    if (!LockTx(lp, &lpTx)) return 0;
    const uint16_t wProp = lpTx->wProp;
    UnlockTx(lp);
    FreeTx(lp);  // nothing more is read from the record
    // Without this, a reply staged for an earlier query could be taken for this one's.
    ClearReply();
    StageQuery(wProp);
    // Going through int32_t extends the sign, so the -1 of a true kFlag stays -1 in a wider
    // LRESULT.
    return LRESULT(int32_t(StagedReply()));
}

LRESULT ServerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_SVRREQUEST) return DefWindowProc(hwnd, msg, wParam, lParam);
    const uint32_t lp = uint32_t(lParam);
    switch (wParam) {
        case SVRREQ_REGISTER:
            state.tazu.hCli = LOWORD(lp);
            return 0;
        case SVRREQ_SHUTDOWN:
            // Makes GetMessage in main return 0, which ends the loop; main then destroys the
            // window.
            PostQuitMessage(0);
            return 0;
        case SVRREQ_SETPROP:
            return ServeWrite(lp);
        case SVRREQ_GETPROP:
            return ServeQuery(lp);
        default:
            return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test that started it
    QCoreApplication app(argc, argv);
    uint16_t wMem = 0, wHeap = 0;
    // Each failing step has its own exit code, from 2 to 4, so the parent can tell which one it
    // was.
    if (!IMEMINITHEAP(&wMem, &wHeap, 16384)) return 2;
    state.tazu.wMem = wMem;
    state.tazu.wHeap = wHeap;
    if (!RegisterClass("TXSERVER", ServerProc, 0)) return 3;
    const HWND hwnd = CreateWindow("TXSERVER", "protocol server");
    if (!hwnd) return 4;
    state.tazu.hTTY = hwnd;
    std::printf("%u %u\n", unsigned(hwnd), unsigned(wHeap));
    // Output to a pipe is held back until the buffer fills, so a parent waiting for this line
    // would hang without the flush.
    std::fflush(stdout);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DestroyWindow(hwnd);
    return 0;
}
