// SPDX-License-Identifier: GPL-3.0-or-later
// Property queries: one row per property number the engine answers.
#include <cstddef>
#include <cstring>

#include "engine/adapters.h"
#include "engine/binding.h"
#include "engine/dispatcher.h"
#include "engine/reply.h"
#include "engine/toolkit.h"
#include "engine/transaction.h"

namespace {

// All 32 bits are set, so the cast to int32_t in Answer passes -1 to ReturnLong.
constexpr uint32_t kTrue = 0xFFFFFFFF;  // booleans answer -1 or 0

using QueryAnswer = int32_t (*)(tagTAZU* lpTazu, uint16_t wProp);

struct QueryRow {
    uint16_t wProp;
    bool needsLine;  // refused unless the line is available
    QueryAnswer answer;
};

// Stages a number as the reply (nothing before a client has registered). A query
// served nested inside the plug-in's answer may have left its own reply or its
// refusal staged; neither belongs to this one.
int32_t Answer(tagTAZU* lpTazu, uint32_t value) {
    // The clearing in ServeQuery came before the plug-in entry ran, so it cannot cover what a
    // nested query staged since; hence this second one directly before staging.
    ClearReply();
    ReturnLong(lpTazu->hCli, static_cast<int32_t>(value));
    return static_cast<int32_t>(StagedReply());
}

uint32_t RealBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The field is a template argument, so each quote property gets its own function with the plain
// QueryAnswer signature. No plug-in is asked: the value is what the last StockSymbol write left,
// shared by all hosts of the library, and 0 before the first one.
template <float LastQuote::*Field>
int32_t QuoteReal(tagTAZU* lpTazu, uint16_t) {
    return Answer(lpTazu, RealBits(TheLastQuote().*Field));
}

int32_t QuoteVolume(tagTAZU* lpTazu, uint16_t) {
    return Answer(lpTazu, static_cast<uint32_t>(TheLastQuote().lVol));
}

int32_t NewsAvailableAnswer(tagTAZU* lpTazu, uint16_t) {
    auto entry = EntryAt<TAZUFNVOID>(lpTazu, offsetof(tagTAZU, lpfnNewsAvailable));
    if (!entry) return Answer(lpTazu, 0);
    // Declared outside the block so that the PluginCall ends before the answer is staged. If the
    // entry led to the plug-in's release, the library is unloaded at that brace when this was the
    // outermost call.
    uint16_t waiting;
    {
        PluginCall running;
        waiting = entry(lpTazu);
    }
    return Answer(lpTazu, waiting ? kTrue : 0);
}

// The slot's offset is fixed at compile time, but the entry is read from the record at each query.
// After DynLinkErr has emptied the slots, TextProc gets null and answers 0.
template <size_t Slot>
int32_t PluginTextAnswer(tagTAZU* lpTazu, uint16_t wProp) {
    return TextProc(lpTazu, lpTazu->hCli, wProp, EntryAt<TAZUFNGETTEXT>(lpTazu, Slot));
}

int32_t LastErrorAnswer(tagTAZU* lpTazu, uint16_t) {
    uint32_t error = 0;
    LastError(lpTazu, &error);
    return Answer(lpTazu, error);
}

// The index counts the strings set by CaptureStr until Capture runs; then it holds that capture's
// result, the number of the string found or a failure code.
int32_t CaptureIndexAnswer(tagTAZU* lpTazu, uint16_t) {
    return Answer(lpTazu, lpTazu->wCaptureIndex);
}

int32_t CaptureBufferAnswer(tagTAZU* lpTazu, uint16_t wProp) {
    // The buffer always ends in a zero; one that does not is no text to hand out.
    if (!std::memchr(lpTazu->lpCapture, 0, sizeof lpTazu->lpCapture)) return 0;
    if (!ReturnString(lpTazu, lpTazu->hCli, wProp, lpTazu->lpCapture)) return 0;
    return static_cast<int32_t>(StagedReply());
}

int32_t StateAnswer(tagTAZU* lpTazu, uint16_t) {
    return Answer(lpTazu, lpTazu->wState);
}

int32_t TimeoutAnswer(tagTAZU* lpTazu, uint16_t) {
    return Answer(lpTazu, lpTazu->dwMaxTime);
}

// Asks the plug-in entry in `slot` for one value; 0 when the slot is empty.
template <typename Value, typename Fn>
Value AskPlugin(tagTAZU* lpTazu, size_t slot) {
    // Starting from 0 also covers an entry that returns without storing a value; the entry's own
    // result is not looked at.
    Value value = 0;
    if (auto entry = EntryAt<Fn>(lpTazu, slot)) {
        PluginCall running;
        entry(lpTazu, &value);
    }
    return value;
}

int32_t PriceAvailableAnswer(tagTAZU* lpTazu, uint16_t) {
    const auto waiting =
        AskPlugin<int16_t, TAZUFNGETFLAG>(lpTazu, offsetof(tagTAZU, lpfnTrendAvailable));
    return Answer(lpTazu, waiting ? kTrue : 0);
}

int32_t PriceVolumeAnswer(tagTAZU* lpTazu, uint16_t) {
    const auto volume =
        AskPlugin<int32_t, TAZUFNGETLONG>(lpTazu, offsetof(tagTAZU, lpfnTrendVolume));
    return Answer(lpTazu, static_cast<uint32_t>(volume));
}

template <size_t Slot>
int32_t PriceRealAnswer(tagTAZU* lpTazu, uint16_t) {
    return Answer(lpTazu, RealBits(AskPlugin<float, TAZUFNGETREAL>(lpTazu, Slot)));
}

#define SLOT(name) offsetof(tagTAZU, lpfn##name)

// Only the four rows marked true depend on the line; the others are also served while disconnected
// or during a capture.
const QueryRow kQueryRows[] = {
    {TAZU_PROP_STOCKQUOTE, false, &QuoteReal<&LastQuote::fLast>},
    {TAZU_PROP_STOCKCLOSE, false, &QuoteReal<&LastQuote::fCloseBid>},
    {TAZU_PROP_STOCKOPEN, false, &QuoteReal<&LastQuote::fOpenAsk>},
    {TAZU_PROP_STOCKHI, false, &QuoteReal<&LastQuote::fHi>},
    {TAZU_PROP_STOCKLO, false, &QuoteReal<&LastQuote::fLo>},
    {TAZU_PROP_STOCKVOLUME, false, &QuoteVolume},
    {TAZU_PROP_NEWSAVAILABLE, false, &NewsAvailableAnswer},
    {TAZU_PROP_NEWSHEADLINE, false, &PluginTextAnswer<SLOT(NewsHead)>},
    {TAZU_PROP_NEWSSTORY, false, &PluginTextAnswer<SLOT(NewsStory)>},
    {TAZU_PROP_LASTERROR, false, &LastErrorAnswer},
    {TAZU_PROP_CAPTUREINDEX, false, &CaptureIndexAnswer},
    {TAZU_PROP_CAPTUREBUFFER, false, &CaptureBufferAnswer},
    {TAZU_PROP_STOCKBID, false, &QuoteReal<&LastQuote::fBid>},
    {TAZU_PROP_STOCKASK, false, &QuoteReal<&LastQuote::fAsk>},
    {TAZU_PROP_STATE, false, &StateAnswer},
    {TAZU_PROP_TIMEOUT, false, &TimeoutAnswer},
    {TAZU_PROP_PRICEAVAILABLE, false, &PriceAvailableAnswer},
    {TAZU_PROP_PRICEDATE, false, &PluginTextAnswer<SLOT(TrendDate)>},
    {TAZU_PROP_PRICEVOLUME, true, &PriceVolumeAnswer},
    {TAZU_PROP_PRICEHI, true, &PriceRealAnswer<SLOT(TrendHi)>},
    {TAZU_PROP_PRICELO, true, &PriceRealAnswer<SLOT(TrendLo)>},
    {TAZU_PROP_PRICECLOSE, true, &PriceRealAnswer<SLOT(TrendClose)>},
};

#undef SLOT

const QueryRow* FindQueryRow(uint16_t wProp) {
    for (const QueryRow& row : kQueryRows)
        if (row.wProp == wProp) return &row;
    return nullptr;
}

}  // namespace

// The record is needed only for its property number, which is copied out before FreeTx, so no
// answer function touches the record. When it cannot be locked, the query ends before ClearReply
// and an earlier staged reply is left alone.
int32_t ServeQuery(tagTAZU* lpTazu, uint32_t lp) {
    uint16_t wProp = 0;
    {
        ServedRequest request(lp);
        if (!request.record()) return 0;
        wProp = request.record()->wProp;
        FreeTx(lp);
    }

    ClearReply();
    const QueryRow* row = FindQueryRow(wProp);
    if (!row) return 0;
    // A query nested inside a running capture finds bIsCapturing set and is refused here, before
    // its plug-in entry is called.
    if (row->needsLine && !SvrAvailable(lpTazu)) return 0;
    return row->answer(lpTazu, wProp);
}
