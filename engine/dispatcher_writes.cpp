// SPDX-License-Identifier: GPL-3.0-or-later
// Property writes: one row per property number, saying when the write may be
// served, what serving it does and whether the client hears of its end.
#include <cstddef>

#include "engine/adapters.h"
#include "engine/binding.h"
#include "engine/dispatcher.h"
#include "engine/logfile.h"
#include "engine/toolkit.h"
#include "engine/transaction.h"

namespace {

enum class Guard : uint8_t {
    kNone,
    kConnected,      // the line is open
    kLineAvailable,  // open, and no capture is looking for its strings
    kEntryBound,     // the row's plug-in entry is bound
    kConnectChange,  // the write would change the connection
    kLineNotFree,    // the line is not available (closed, or busy capturing)
};

using WriteAction = void (*)(tagTAZU* lpTazu, uint32_t lp, int32_t lData);

struct WriteRow {
    uint16_t wProp;
    Guard guard;
    WriteAction action;  // called on every row whose guard passes
    bool notice;         // post WM_SVRCOMPLETE with lUserError afterwards
    size_t slot;         // the entry a kEntryBound guard looks at
};

// ---- Plug-in entries, called through the adapters ----

template <size_t Slot>
void PluginText(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnString(lpTazu, lp, EntryAt<TAZUFNTEXT>(lpTazu, Slot));
}
template <size_t Slot>
void PluginVoid(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnVoid(lpTazu, lp, EntryAt<TAZUFNVOID>(lpTazu, Slot));
}
template <size_t Slot>
void PluginLong(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnLong(lpTazu, lp, EntryAt<TAZUFNLONG>(lpTazu, Slot));
}

// ---- Toolkit operations, called through the adapters ----

template <TAZUFNTEXT Fn>
void ToolText(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnString(lpTazu, lp, Fn);
}
template <TAZUFNWORD Fn>
void ToolWord(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnWord(lpTazu, lp, Fn);
}
template <TAZUFNLONG Fn>
void ToolLong(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnLong(lpTazu, lp, Fn);
}
template <TAZUFNVOID Fn>
void ToolVoid(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnVoid(lpTazu, lp, Fn);
}

// The toolkit's own signatures, brought to the adapters' entry types.
uint16_t CaptureOp(tagTAZU* lpTazu) {
    return static_cast<uint16_t>(Capture(lpTazu));
}
uint16_t CaptureStrOp(tagTAZU* lpTazu, const char* lpszText) {
    return static_cast<uint16_t>(CaptureStr(lpTazu, lpszText));
}
uint16_t CaptureIndexOp(tagTAZU* lpTazu, uint16_t wIndex) {
    return static_cast<uint16_t>(SetCaptureIndex(lpTazu, wIndex));
}
uint16_t ResetCaptureOp(tagTAZU* lpTazu) {
    return static_cast<uint16_t>(ResetCapture(lpTazu));
}
uint16_t ResetErrorOp(tagTAZU* lpTazu) {
    return static_cast<uint16_t>(ResetError(lpTazu));
}
uint16_t SendStrOp(tagTAZU* lpTazu, const char* lpszText) {
    SendStr(lpTazu, lpszText);
    return 1;
}
uint16_t LogFileOp(tagTAZU* lpTazu, const char* lpszFile) {
    LogFile(lpTazu, lpszFile);
    return 1;
}
uint16_t StateOp(tagTAZU* lpTazu, uint16_t wState) {
    lpTazu->wState = wState;
    return 1;
}
uint16_t TimeoutOp(tagTAZU* lpTazu, int32_t lSecs) {
    SetTimeout(lpTazu, static_cast<uint32_t>(lSecs));
    return 1;
}
uint16_t WaitOp(tagTAZU* lpTazu, int32_t lMsec) {
    // A negative count of milliseconds would otherwise become a wait of weeks.
    Wait(lpTazu, lMsec > 0 ? static_cast<uint32_t>(lMsec) : 0);
    return 1;
}

// ---- Rows with more to do than one call ----

bool OpensLine(int32_t lData) {
    return LOWORD(static_cast<uint32_t>(lData)) != 0;
}

void ConnectWrite(tagTAZU* lpTazu, uint32_t lp, int32_t lData) {
    FnWord(lpTazu, lp, &Connect);
    // A closed line ends the conversation with the provider: its plug-in goes too.
    if (!OpensLine(lData)) FreeConnector(lpTazu);
}

void LogoutWrite(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    FnVoid(lpTazu, lp, EntryAt<TAZUFNVOID>(lpTazu, offsetof(tagTAZU, lpfnLogout)));
    FreeConnector(lpTazu);
}

void ServiceWrite(tagTAZU* lpTazu, uint32_t lp, int32_t lData) {
    size_t slot = 0;
    switch (LOWORD(static_cast<uint32_t>(lData))) {
        case 0:
            slot = offsetof(tagTAZU, lpfnStock);
            break;
        case 2:
            slot = offsetof(tagTAZU, lpfnNewsNatl);
            break;
        case 3:
            slot = offsetof(tagTAZU, lpfnNewsIntl);
            break;
        case 4:
            slot = offsetof(tagTAZU, lpfnNewsEntertain);
            break;
        case 5:
            slot = offsetof(tagTAZU, lpfnNewsBusiness);
            break;
        default:
            FreeRequest(lp, false);
            return;  // no such service; the notice still follows
    }
    FnVoid(lpTazu, lp, EntryAt<TAZUFNVOID>(lpTazu, slot));
}

void StockSymbolWrite(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    LastQuote& q = TheLastQuote();
    FnStock(lpTazu, lp, EntryAt<TAZUFNSTOCK>(lpTazu, offsetof(tagTAZU, lpfnStockSymbol)),
            {&q.fLast, &q.fCloseBid, &q.fOpenAsk, &q.fHi, &q.fLo, &q.fBid, &q.fAsk, &q.lVol});
}

void ProviderWrite(tagTAZU* lpTazu, uint32_t lp, int32_t) {
    if (lpTazu->iComm != -1) Connect(lpTazu, 0);
    lpTazu->lUserError = 0;
    FnString(lpTazu, lp, &DynLink);
}

#define SLOT(name) offsetof(tagTAZU, lpfn##name)

const WriteRow kWriteRows[] = {
    {TAZU_PROP_CONNECT, Guard::kConnectChange, &ConnectWrite, false, 0},
    {TAZU_PROP_MODEMCOMMAND, Guard::kNone, &ToolText<&ModemCommand>, true, 0},
    {TAZU_PROP_PASSTHRU, Guard::kConnected, &ToolText<&SendStrOp>, false, 0},
    {TAZU_PROP_USERNAME, Guard::kEntryBound, &PluginText<SLOT(Username)>, false, SLOT(Username)},
    {TAZU_PROP_PASSWORD, Guard::kNone, &PluginText<SLOT(Password)>, false, 0},
    {TAZU_PROP_PHONENUMBER, Guard::kNone, &PluginText<SLOT(PhoneNumber)>, false, 0},
    {TAZU_PROP_LOGIN, Guard::kNone, &PluginVoid<SLOT(Login)>, true, 0},
    {TAZU_PROP_LOGOUT, Guard::kNone, &LogoutWrite, true, 0},
    {TAZU_PROP_MODEMINIT, Guard::kNone, &PluginText<SLOT(ModemInit)>, false, 0},
    {TAZU_PROP_MODEMTERM, Guard::kNone, &PluginText<SLOT(ModemTerm)>, false, 0},
    {TAZU_PROP_MODEMHANGUP, Guard::kNone, &PluginText<SLOT(ModemHangUp)>, false, 0},
    {TAZU_PROP_CAPTURE, Guard::kLineAvailable, &ToolVoid<&CaptureOp>, true, 0},
    {TAZU_PROP_CAPTURESTRING, Guard::kLineAvailable, &ToolText<&CaptureStrOp>, false, 0},
    {TAZU_PROP_BAUDRATE, Guard::kNone, &ToolWord<&BaudRate>, false, 0},
    {TAZU_PROP_SERVICE, Guard::kConnected, &ServiceWrite, true, 0},
    {TAZU_PROP_STOCKSYMBOL, Guard::kLineAvailable, &StockSymbolWrite, true, 0},
    {TAZU_PROP_NEWSNEXT, Guard::kLineAvailable, &PluginVoid<SLOT(NewsNext)>, false, 0},
    {TAZU_PROP_PORT, Guard::kNone, &ToolWord<&Port>, false, 0},
    {TAZU_PROP_PARITY, Guard::kNone, &ToolWord<&Parity>, false, 0},
    {TAZU_PROP_STOPBITS, Guard::kNone, &ToolWord<&StopBits>, false, 0},
    {TAZU_PROP_BYTESIZE, Guard::kNone, &ToolWord<&ByteSize>, false, 0},
    {TAZU_PROP_PROVIDER, Guard::kLineNotFree, &ProviderWrite, false, 0},
    {TAZU_PROP_MAILSENDTO, Guard::kLineAvailable, &PluginText<SLOT(MailSendTo)>, false, 0},
    {TAZU_PROP_MAILSENDSUBJ, Guard::kLineAvailable, &PluginText<SLOT(MailSendSubj)>, false, 0},
    {TAZU_PROP_MAILSENDMSG, Guard::kLineAvailable, &PluginText<SLOT(MailSendBody)>, false, 0},
    {TAZU_PROP_MAILSEND, Guard::kLineAvailable, &PluginVoid<SLOT(MailSend)>, true, 0},
    {TAZU_PROP_CAPTUREINDEX, Guard::kLineAvailable, &ToolWord<&CaptureIndexOp>, false, 0},
    {TAZU_PROP_RESETCAPTURE, Guard::kNone, &ToolVoid<&ResetCaptureOp>, false, 0},
    {TAZU_PROP_RESETERROR, Guard::kNone, &ToolVoid<&ResetErrorOp>, false, 0},
    {TAZU_PROP_STATE, Guard::kNone, &ToolWord<&StateOp>, false, 0},
    {TAZU_PROP_TIMEOUT, Guard::kNone, &ToolLong<&TimeoutOp>, false, 0},
    {TAZU_PROP_LOGFILE, Guard::kNone, &ToolText<&LogFileOp>, false, 0},
    {TAZU_PROP_WAIT, Guard::kNone, &ToolLong<&WaitOp>, true, 0},
    {TAZU_PROP_NEWSSYMBOL, Guard::kNone, &PluginText<SLOT(NewsSymbol)>, true, 0},
    {TAZU_PROP_PRICESYMBOL, Guard::kLineAvailable, &PluginText<SLOT(TrendSymbol)>, false, 0},
    {TAZU_PROP_PRICEDATESTART, Guard::kLineAvailable, &PluginText<SLOT(TrendStartDate)>, false, 0},
    {TAZU_PROP_PRICEDATEEND, Guard::kLineAvailable, &PluginText<SLOT(TrendEndDate)>, false, 0},
    {TAZU_PROP_PRICEPERIOD, Guard::kNone, &PluginLong<SLOT(TrendPeriod)>, false, 0},
    {TAZU_PROP_PRICENEXT, Guard::kLineAvailable, &PluginVoid<SLOT(TrendNext)>, false, 0},
    {TAZU_PROP_PRICEFETCH, Guard::kLineAvailable, &PluginVoid<SLOT(TrendFetch)>, true, 0},
    // Every other number from 8 to 73 (quote values, news and mail reads, the
    // error, the buffer, the price reads, ErrorHangup, NewsStory) has no row: its
    // record is freed and nothing else happens.
};

#undef SLOT

const WriteRow* FindWriteRow(uint16_t wProp) {
    for (const WriteRow& row : kWriteRows)
        if (row.wProp == wProp) return &row;
    return nullptr;
}

/// Rows without a line guard whose action still talks to the modem: a running
/// hang-up owns the line, so they wait for it as the guarded rows do.
bool TalksOnLine(uint16_t wProp) {
    return wProp == TAZU_PROP_MODEMCOMMAND || wProp == TAZU_PROP_LOGIN;
}

bool GuardPasses(const tagTAZU* lpTazu, const WriteRow& row, int32_t lData) {
    const bool connected = lpTazu->bIsConnected != 0;
    const bool available = SvrAvailable(const_cast<tagTAZU*>(lpTazu)) != 0;
    switch (row.guard) {
        case Guard::kNone:
            return true;
        case Guard::kConnected:
            return connected && !HangupInProgress();
        case Guard::kLineAvailable:
            return available;
        case Guard::kEntryBound:
            return ReadSlot(lpTazu, row.slot) != nullptr;
        case Guard::kConnectChange:
            return OpensLine(lData) != connected;
        case Guard::kLineNotFree:
            return !available;
    }
    return false;
}

}  // namespace

void ServeWrite(tagTAZU* lpTazu, uint32_t lp) {
    ServedRequest request(lp);  // every lock and free below uses this one lookup
    const tagTAZUTX* lpTx = request.record();
    if (!lpTx) return;  // not ours to free: we cannot even read it
    const uint16_t wProp = lpTx->wProp;
    const int32_t lData = lpTx->lData;

    const WriteRow* row = FindWriteRow(wProp);
    if (!row || !GuardPasses(lpTazu, *row, lData) || (HangupInProgress() && TalksOnLine(wProp))) {
        FreeRequest(lp, IsStringProperty(wProp));
        return;
    }
    row->action(lpTazu, lp, lData);
    if (row->notice) Complete(lpTazu, static_cast<int32_t>(lpTazu->lUserError));
}
