// Call adapters: the dispatcher's way of calling a plug-in entry or a toolkit
// operation with the value a transaction record carries.
//
// Each takes the record's block reference, calls the entry (skipped when null)
// and frees the record, and for string properties the request string with it.
// The entry runs with the blocks still locked, so a text it receives is valid
// for the whole call and no longer. A record that cannot be locked is not
// touched. The adapters' results tell whether the entry was called; the
// dispatcher does not look at them.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// Calls lpfn(lpTazu, request string) and frees string and record. 1 when record
/// and string could be locked; 0 when not (a record whose string cannot be locked
/// is still freed, the string is not touched).
uint16_t FnString(tagTAZU* lpTazu, uint32_t lp, TAZUFNTEXT lpfn);
/// Calls lpfn(lpTazu, lData) and frees the record. 1 when called; 0 when lpfn is
/// null (the record is freed) or the record cannot be locked.
uint16_t FnLong(tagTAZU* lpTazu, uint32_t lp, TAZUFNLONG lpfn);
/// As FnLong with the low 16 bits of lData.
uint16_t FnWord(tagTAZU* lpTazu, uint32_t lp, TAZUFNWORD lpfn);
/// As FnLong without argument.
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

/// Calls lpfn(lpTazu, request string, the eight targets) and frees string and
/// record (both also when lpfn is null). 1 when called, else 0.
uint16_t FnStock(tagTAZU* lpTazu, uint32_t lp, TAZUFNSTOCK lpfn, const QuoteTargets& to);

/// Frees a request that is not served: the record, and with it the request string
/// when withString is set and the string can be locked.
void FreeRequest(uint32_t lp, bool withString);

/// Asks lpfn for a text and stages it as a reply string for hCliWnd. Answers the
/// staged block reference; 0 when lpfn is null, answers 0, gives no text, or the
/// reply string cannot be made.
int32_t TextProc(tagTAZU* lpTazu, HWND hCliWnd, uint16_t wProp, TAZUFNGETTEXT lpfn);

/// Writes the text to the line as it is (no line end) with Send. Always 0.
int32_t SendStr(tagTAZU* lpTazu, const char* lpszSend);
