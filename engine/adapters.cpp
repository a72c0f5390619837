// SPDX-License-Identifier: GPL-3.0-or-later
// The call adapters and the two operations the dispatcher calls with a text.
#include "engine/adapters.h"

#include <cstring>

#include "engine/binding.h"
#include "engine/reply.h"
#include "engine/toolkit.h"
#include "engine/transaction.h"

namespace {

void StageZero(tagTAZU* lpTazu) {
    ReturnLong(lpTazu->hCli, 0);
}

// Calls `call` with the locked record, then frees it.
template <typename Call>
uint16_t WithRecord(tagTAZU* lpTazu, uint32_t lp, bool entryPresent, Call call) {
    if (!entryPresent) {
        // Freed only as what it claims to be: a block too small for a record
        // (or none at all) is not the engine's to free.
        FreeRequest(lp, false);
        return 0;
    }
    tagTAZUTX* lpTx = nullptr;
    if (!LockTx(lp, &lpTx)) return 0;
    const int32_t lData = lpTx->lData;
    {
        PluginCall running;
        call(lData);
    }
    UnlockTx(lp);
    FreeTx(lp);
    StageZero(lpTazu);
    return 1;
}

// Calls `call` with the locked request string, then frees string and record.
template <typename Call>
uint16_t WithRecordString(tagTAZU* lpTazu, uint32_t lp, Call call) {
    tagTAZUTX* lpTx = nullptr;
    char* lpszText = nullptr;
    if (!LockTxString(lp, &lpTx, &lpszText)) {
        FreeRequest(lp, false);
        return 0;
    }
    const bool called = call(lpszText);
    FreeTxString(lp, lpTx);
    StageZero(lpTazu);
    return called ? 1 : 0;
}

}  // namespace

void FreeRequest(uint32_t lp, bool withString) {
    // The record is the engine's to free on every outcome; only a block it cannot
    // lock stays where it is.
    tagTAZUTX* lpTx = nullptr;
    char* lpszText = nullptr;
    if (withString && LockTxString(lp, &lpTx, &lpszText)) {
        FreeTxString(lp, lpTx);
    } else if (LockTx(lp, &lpTx)) {
        UnlockTx(lp);
        FreeTx(lp);
    }
}

uint16_t FnString(tagTAZU* lpTazu, uint32_t lp, TAZUFNTEXT lpfn) {
    if (!lpTazu) return 0;
    return WithRecordString(lpTazu, lp, [&](const char* lpszText) {
        if (lpfn) {
            PluginCall running;
            lpfn(lpTazu, lpszText);
        }
        return true;
    });
}

uint16_t FnLong(tagTAZU* lpTazu, uint32_t lp, TAZUFNLONG lpfn) {
    if (!lpTazu) return 0;
    return WithRecord(lpTazu, lp, lpfn != nullptr, [&](int32_t lData) { lpfn(lpTazu, lData); });
}

uint16_t FnWord(tagTAZU* lpTazu, uint32_t lp, TAZUFNWORD lpfn) {
    if (!lpTazu) return 0;
    return WithRecord(lpTazu, lp, lpfn != nullptr,
                      [&](int32_t lData) { lpfn(lpTazu, LOWORD(static_cast<uint32_t>(lData))); });
}

uint16_t FnVoid(tagTAZU* lpTazu, uint32_t lp, TAZUFNVOID lpfn) {
    if (!lpTazu) return 0;
    return WithRecord(lpTazu, lp, lpfn != nullptr, [&](int32_t) { lpfn(lpTazu); });
}

uint16_t FnStock(tagTAZU* lpTazu, uint32_t lp, TAZUFNSTOCK lpfn, const QuoteTargets& to) {
    if (!lpTazu) return 0;
    return WithRecordString(lpTazu, lp, [&](const char* lpszSymbol) {
        if (!lpfn) return false;
        PluginCall running;
        lpfn(lpTazu, lpszSymbol, to.pfLast, to.pfCloseBid, to.pfOpenAsk, to.pfHi, to.pfLo, to.pfBid,
             to.pfAsk, to.plVol);
        return true;
    });
}

int32_t TextProc(tagTAZU* lpTazu, HWND hCliWnd, uint16_t wProp, TAZUFNGETTEXT lpfn) {
    ClearReply();
    if (!lpTazu || !lpfn) return 0;
    const char* lpszText = nullptr;
    uint16_t given;
    {
        PluginCall running;
        given = lpfn(lpTazu, &lpszText);
    }
    // Nested requests served while the entry ran may have staged their own replies.
    ClearReply();
    if (!given || !lpszText) return 0;
    if (!ReturnString(lpTazu, hCliWnd, wProp, lpszText)) return 0;
    return static_cast<int32_t>(StagedReply());
}

int32_t SendStr(tagTAZU* lpTazu, const char* lpszSend) {
    if (lpTazu && lpszSend) SendText(lpTazu, lpszSend);
    return 0;
}
