// SPDX-License-Identifier: GPL-3.0-or-later
// The transaction dispatcher: the engine's window procedure.
//
// The host passes every message it does not handle itself. Property writes and
// queries of the client control arrive as WM_SVRREQUEST with SVRREQ_SETPROP or
// SVRREQ_GETPROP and the block reference of a transaction record; each property
// number has one row in the write table and at most one in the query table,
// which says when it may be served (its guard), what serving it does and whether
// a completion notice follows. Guards are judged on the state of the moment: a
// request that arrives nested inside a waiting action meets the line busy.
//
// Library-wide state: the last quote a StockSymbol write brought (shared by every
// host that uses the library) and the staged reply (engine/reply.h).
//
// The functions exported under their upper-case names carry their contracts in
// include/tazu.h, once; they are declared here without a second copy.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// The quote values the last StockSymbol write left; 0 before the first one.
struct LastQuote {
    float fLast = 0;
    float fCloseBid = 0;
    float fOpenAsk = 0;
    float fHi = 0;
    float fLo = 0;
    float fBid = 0;
    float fAsk = 0;
    int32_t lVol = 0;
};

/// The library's last quote.
LastQuote& TheLastQuote();

int32_t TazuWindowProc(tagTAZU* lpTazu, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/// Serves the property write named by the record lp. The record (and its string)
/// is freed on every outcome but a record that cannot be locked.
void ServeWrite(tagTAZU* lpTazu, uint32_t lp);

/// Serves the property query named by the record lp (freed at once) and answers
/// its reply value; 0 when refused, unknown, or no client has registered.
int32_t ServeQuery(tagTAZU* lpTazu, uint32_t lp);

/// True for the property numbers whose write carries a request string.
bool IsStringProperty(uint16_t wProp);
