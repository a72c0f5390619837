// SPDX-License-Identifier: GPL-3.0-or-later
// The same plug-in in C++, built with default visibility: the header's
// declarations give the entries C linkage. Its own helper has exactly the name
// and signature of the engine's internal Send; were the engine to export that,
// the dynamic linker would bind this plug-in's calls to the engine's instead.
#define TAZU_DECLARE_PLUGIN_ENTRIES
#include "tazu.h"

namespace {
uint16_t Nothing() {
    return 1;
}
}  // namespace

int32_t Send(tagTAZU*, const char*, int16_t) {
    return 43;
}

extern "C" {

uint16_t Login(tagTAZU* lpTazu) {
    lpTazu->lUserError = uint16_t(Send(lpTazu, "ATZ", 3));
    return 1;
}

uint16_t StockSymbol(tagTAZU*, const char*, float* pfLast, float* pfCloseBid, float* pfOpenAsk,
                     float* pfHi, float* pfLo, float* pfBid, float* pfAsk, int32_t* plVol) {
    *pfLast = 2.5f;
    *pfCloseBid = *pfOpenAsk = *pfHi = *pfLo = *pfBid = *pfAsk = 0.0f;
    *plVol = 0;
    return 1;
}

#define NOTHING_VOID(name)    \
    uint16_t name(tagTAZU*) { \
        return Nothing();     \
    }
#define NOTHING_TEXT(name)                 \
    uint16_t name(tagTAZU*, const char*) { \
        return Nothing();                  \
    }
#define NOTHING_HEAP(name)                        \
    uint16_t name(tagTAZU*, uint16_t, uint16_t) { \
        return Nothing();                         \
    }
#define NO_TEXT(name)                       \
    uint16_t name(tagTAZU*, const char**) { \
        return 0;                           \
    }
#define ZERO(name, type)               \
    uint16_t name(tagTAZU*, type* p) { \
        *p = 0;                        \
        return 1;                      \
    }

NOTHING_VOID(Logout)
NOTHING_VOID(Stock)
NOTHING_VOID(NewsNatl)
NOTHING_VOID(NewsIntl)
NOTHING_VOID(NewsAvailable)
NOTHING_VOID(NewsMore)
NOTHING_VOID(NewsNext)
NOTHING_VOID(MailSend)
NOTHING_VOID(MailAvailable)
NOTHING_VOID(MailSubj)
NOTHING_VOID(MailBody)
NOTHING_VOID(MailNext)
NOTHING_VOID(NewsEntertain)
NOTHING_VOID(NewsBusiness)
NOTHING_VOID(TrendNext)
NOTHING_VOID(TrendFetch)
NOTHING_TEXT(Username)
NOTHING_TEXT(Password)
NOTHING_TEXT(PhoneNumber)
NOTHING_TEXT(ModemInit)
NOTHING_TEXT(ModemTerm)
NOTHING_TEXT(ModemHangUp)
NOTHING_TEXT(MailSendTo)
NOTHING_TEXT(MailSendSubj)
NOTHING_TEXT(MailSendBody)
NOTHING_TEXT(NewsSymbol)
NOTHING_TEXT(TrendSymbol)
NOTHING_TEXT(TrendStartDate)
NOTHING_TEXT(TrendEndDate)
NOTHING_HEAP(InitSvc)
NOTHING_HEAP(TermSvc)
NO_TEXT(NewsHead)
NO_TEXT(NewsStory)
NO_TEXT(TrendDate)
ZERO(TrendHi, float)
ZERO(TrendLo, float)
ZERO(TrendClose, float)
ZERO(TrendVolume, int32_t)
ZERO(TrendAvailable, int16_t)

uint16_t TrendPeriod(tagTAZU*, int32_t) {
    return Nothing();
}

}  // extern "C"
