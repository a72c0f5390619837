// SPDX-License-Identifier: GPL-3.0-or-later
// Call adapters: the dispatcher's way of calling a plug-in entry or a toolkit
// operation with the value a transaction record carries.
//
// Each takes the record's block reference, calls the entry (skipped when null)
// and frees the record, and for string properties the request string with it.
// The entry runs with the blocks still locked, so a text it receives is valid
// for the whole call and no longer. A record that cannot be locked is not
// touched. The adapters' results tell whether the entry was called; the
// dispatcher does not look at them.
//
// The functions exported under their upper-case names carry their contracts in
// include/tazu.h, once; they are declared here without a second copy.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

uint16_t FnString(tagTAZU* lpTazu, uint32_t lp, TAZUFNTEXT lpfn);
uint16_t FnLong(tagTAZU* lpTazu, uint32_t lp, TAZUFNLONG lpfn);
uint16_t FnWord(tagTAZU* lpTazu, uint32_t lp, TAZUFNWORD lpfn);
uint16_t FnVoid(tagTAZU* lpTazu, uint32_t lp, TAZUFNVOID lpfn);

/// Where StockSymbol stores a quote, in argument order.
struct QuoteTargets {
    float* pfLast;
    float* pfCloseBid;
    float* pfOpenAsk;
    float* pfHi;
    float* pfLo;
    float* pfBid;
    float* pfAsk;
    int32_t* plVol;
};

uint16_t FnStock(tagTAZU* lpTazu, uint32_t lp, TAZUFNSTOCK lpfn, const QuoteTargets& to);

/// Frees a request that is not served: the record, and with it the request string
/// when withString is set and the string can be locked.
void FreeRequest(uint32_t lp, bool withString);

int32_t TextProc(tagTAZU* lpTazu, HWND hCliWnd, uint16_t wProp, TAZUFNGETTEXT lpfn);

int32_t SendStr(tagTAZU* lpTazu, const char* lpszSend);
