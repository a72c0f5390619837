// SPDX-License-Identifier: GPL-3.0-or-later
/* A service plug-in in plain C, written as a third party would: against the
 * public header alone, built with hidden visibility. Its Login reports the
 * answer of a helper of its own that is named like an engine function (Send),
 * which must stay the plug-in's own. Every other entry does nothing. */
#define TAZU_DECLARE_PLUGIN_ENTRIES
#include "tazu.h"

/* Not exported, and not the engine's Send either. */
uint16_t Send(tagTAZU* lpTazu) {
    (void)lpTazu;
    return 42;
}

uint16_t Login(tagTAZU* lpTazu) {
    lpTazu->lUserError = Send(lpTazu);
    return 1;
}

uint16_t StockSymbol(tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast, float* pfCloseBid,
                     float* pfOpenAsk, float* pfHi, float* pfLo, float* pfBid, float* pfAsk,
                     int32_t* plVol) {
    (void)lpTazu;
    (void)lpszSymbol;
    *pfLast = 1.5f;
    *pfCloseBid = *pfOpenAsk = *pfHi = *pfLo = *pfBid = *pfAsk = 0.0f;
    *plVol = 0;
    return 1;
}

#define NOTHING_VOID(name)      \
    uint16_t name(tagTAZU* t) { \
        (void)t;                \
        return 1;               \
    }
#define NOTHING_TEXT(name)                     \
    uint16_t name(tagTAZU* t, const char* s) { \
        (void)t;                               \
        (void)s;                               \
        return 1;                              \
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

uint16_t InitSvc(tagTAZU* t, uint16_t wMem, uint16_t wHeap) {
    (void)t;
    (void)wMem;
    (void)wHeap;
    return 1;
}
uint16_t TermSvc(tagTAZU* t, uint16_t wMem, uint16_t wHeap) {
    (void)t;
    (void)wMem;
    (void)wHeap;
    return 1;
}
uint16_t TrendPeriod(tagTAZU* t, int32_t l) {
    (void)t;
    (void)l;
    return 1;
}
uint16_t NewsHead(tagTAZU* t, const char** p) {
    (void)t;
    (void)p;
    return 0;
}
uint16_t NewsStory(tagTAZU* t, const char** p) {
    (void)t;
    (void)p;
    return 0;
}
uint16_t TrendDate(tagTAZU* t, const char** p) {
    (void)t;
    (void)p;
    return 0;
}
uint16_t TrendHi(tagTAZU* t, float* p) {
    (void)t;
    *p = 0.0f;
    return 1;
}
uint16_t TrendLo(tagTAZU* t, float* p) {
    (void)t;
    *p = 0.0f;
    return 1;
}
uint16_t TrendClose(tagTAZU* t, float* p) {
    (void)t;
    *p = 0.0f;
    return 1;
}
uint16_t TrendVolume(tagTAZU* t, int32_t* p) {
    (void)t;
    *p = 0;
    return 1;
}
uint16_t TrendAvailable(tagTAZU* t, int16_t* p) {
    (void)t;
    *p = 0;
    return 1;
}
