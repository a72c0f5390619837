// SPDX-License-Identifier: GPL-3.0-or-later
// The 42 entries the engine binds, shared by the provider plug-ins: log-on data
// and modem strings are kept; Login, Logout, Stock, StockSymbol and the news
// entries run the provider's dialogue (provider.h); what no plug-in offers
// (news by symbol, mail, price history) answers as an unsupported operation: no
// text, no item waiting, nothing stored, and TAZU_ERR_UNSUPPORTED in
// lUserError where the client is told that the operation ended.
#include <cstring>
#include <string>

#define TAZU_DECLARE_PLUGIN_ENTRIES
#include "line_dialogue.h"
#include "plugin_session.h"
#include "provider.h"
#include "tazu.h"

using namespace plugin;

namespace {

std::string TextOf(const char* lpszText) {
    return lpszText ? std::string(lpszText) : std::string();
}

// A modem string replaces the stored one only when it fits whole: a cut command
// would be another command.
uint16_t StoreModemString(char (&field)[TAZU_FIELD_SIZE], const char* lpszText) {
    if (!lpszText) return 0;
    size_t length = strnlen(lpszText, TAZU_FIELD_SIZE);
    if (length >= TAZU_FIELD_SIZE) return 0;
    memcpy(field, lpszText, length + 1);
    return 1;
}

void Store(float* target, float value) {
    if (target) *target = value;
}

uint16_t Unsupported(tagTAZU* lpTazu) {
    if (lpTazu) lpTazu->lUserError = TAZU_ERR_UNSUPPORTED;
    return 0;
}

// The line is open and nothing went wrong on it: a session can go on.
bool ReadyForService(tagTAZU* lpTazu, Session& session) {
    if (session.place == Place::Lost) {
        lpTazu->lUserError = TAZU_ERR_LINELOST;
        return false;
    }
    if (!lpTazu->bIsConnected) {
        session.place = Place::Offline;
        lpTazu->lUserError = TAZU_ERR_NOTONLINE;
        return false;
    }
    return true;
}

bool HeadlineWaits(const Session& session) {
    return session.place == Place::News && session.current < session.headlines.size();
}

uint16_t OpenSection(tagTAZU* lpTazu, NewsSection section) {
    if (!lpTazu) return 0;
    Session& session = SessionOf(lpTazu);
    if (!ReadyForService(lpTazu, session)) return 0;
    if (!EnterNews(lpTazu, session, section)) return 0;
    lpTazu->lUserError = 0;
    return 1;
}

}  // namespace

extern "C" {

TAZU_EXPORT uint16_t StockSymbol(tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast,
                                 float* pfCloseBid, float* pfOpenAsk, float* pfHi, float* pfLo,
                                 float* pfBid, float* pfAsk, int32_t* plVol) {
    if (!lpTazu) return 0;
    Session& session = SessionOf(lpTazu);
    const std::string symbol = ServiceSymbol(lpszSymbol);
    if (symbol.empty()) {
        lpTazu->lUserError = TAZU_ERR_UNKNOWNSYMBOL;  // no service lists such a symbol
        return 0;
    }
    if (!ReadyForService(lpTazu, session)) return 0;
    if (session.place != Place::Quotes && !EnterQuotes(lpTazu, session)) return 0;
    QuoteFigures figures;
    if (!AskQuote(lpTazu, session, symbol, figures)) return 0;
    float* targets[QuoteFigures::kPriceCount] = {pfLast, pfCloseBid, pfOpenAsk, pfHi,
                                                 pfLo,   pfBid,      pfAsk};
    for (int i = 0; i < QuoteFigures::kPriceCount; ++i) Store(targets[i], figures.price[i]);
    if (plVol) *plVol = figures.volume;
    lpTazu->lUserError = 0;
    return 1;
}

TAZU_EXPORT uint16_t Username(tagTAZU* lpTazu, const char* lpszText) {
    if (!lpTazu) return 0;
    SessionOf(lpTazu).user = TextOf(lpszText);
    return 1;
}

TAZU_EXPORT uint16_t Password(tagTAZU* lpTazu, const char* lpszText) {
    if (!lpTazu) return 0;
    SessionOf(lpTazu).password = TextOf(lpszText);
    return 1;
}

TAZU_EXPORT uint16_t PhoneNumber(tagTAZU* lpTazu, const char* lpszText) {
    if (!lpTazu) return 0;
    SessionOf(lpTazu).phone = TextOf(lpszText);
    return 1;
}

TAZU_EXPORT uint16_t Login(tagTAZU* lpTazu) {
    if (!lpTazu) return 0;
    Session& session = SessionOf(lpTazu);
    if (lpTazu->bIsConnected && (session.place == Place::Top || session.place == Place::Quotes)) {
        lpTazu->lUserError = 0;  // logged in already
        return 1;
    }
    session.place = Place::Offline;
    // Log-on data that cannot go to the host as one line is refused before any call.
    if (!IsLineText(session.user)) {
        lpTazu->lUserError = TAZU_ERR_BADUSER;
        return 0;
    }
    if (!IsLineText(session.password)) {
        lpTazu->lUserError = TAZU_ERR_BADPASSWORD;
        return 0;
    }
    if (!OpenCall(lpTazu, session)) return 0;
    if (!LogOn(lpTazu, session)) return 0;
    lpTazu->lUserError = 0;
    return 1;
}

TAZU_EXPORT uint16_t Logout(tagTAZU* lpTazu) {
    if (!lpTazu) return 0;
    Session& session = SessionOf(lpTazu);
    if (!lpTazu->bIsConnected) {
        session.place = Place::Offline;
        return 1;
    }
    if (session.place == Place::Lost) {
        CloseCall(lpTazu, session);
        lpTazu->lUserError = 0;
        return 1;
    }
    // A session of ours, or one the application logged in with a script of its
    // own: both stand at the host's main prompt or in the quote service.
    SignOff(lpTazu, session);
    return lpTazu->lUserError == 0;
}

TAZU_EXPORT uint16_t ModemInit(tagTAZU* lpTazu, const char* lpszText) {
    return lpTazu ? StoreModemString(lpTazu->szModemInit, lpszText) : 0;
}
TAZU_EXPORT uint16_t ModemTerm(tagTAZU* lpTazu, const char* lpszText) {
    return lpTazu ? StoreModemString(lpTazu->szModemTerm, lpszText) : 0;
}
TAZU_EXPORT uint16_t ModemHangUp(tagTAZU* lpTazu, const char* lpszText) {
    return lpTazu ? StoreModemString(lpTazu->szModemHangUp, lpszText) : 0;
}

TAZU_EXPORT uint16_t InitSvc(tagTAZU* lpTazu, uint16_t, uint16_t) {
    if (!lpTazu) return 0;
    EndSession(lpTazu);  // a new binding starts with no log-on data
    return 1;
}

TAZU_EXPORT uint16_t TermSvc(tagTAZU* lpTazu, uint16_t, uint16_t) {
    if (!lpTazu) return 0;
    EndSession(lpTazu);
    return 1;
}

// Entering the quote service is the service with number 0 of the Service
// property; 2 to 5 are the news sections.
TAZU_EXPORT uint16_t Stock(tagTAZU* lpTazu) {
    if (!lpTazu) return 0;
    Session& session = SessionOf(lpTazu);
    if (!ReadyForService(lpTazu, session)) return 0;
    if (session.place != Place::Quotes && !EnterQuotes(lpTazu, session)) return 0;
    lpTazu->lUserError = 0;
    return 1;
}

TAZU_EXPORT uint16_t NewsNatl(tagTAZU* lpTazu) {
    return OpenSection(lpTazu, NewsSection::National);
}
TAZU_EXPORT uint16_t NewsIntl(tagTAZU* lpTazu) {
    return OpenSection(lpTazu, NewsSection::International);
}
TAZU_EXPORT uint16_t NewsEntertain(tagTAZU* lpTazu) {
    return OpenSection(lpTazu, NewsSection::Entertainment);
}
TAZU_EXPORT uint16_t NewsBusiness(tagTAZU* lpTazu) {
    return OpenSection(lpTazu, NewsSection::Business);
}
TAZU_EXPORT uint16_t NewsSymbol(tagTAZU* lpTazu, const char*) {
    return Unsupported(lpTazu);
}
TAZU_EXPORT uint16_t NewsAvailable(tagTAZU* lpTazu) {
    return lpTazu && HeadlineWaits(SessionOf(lpTazu)) ? 1 : 0;
}
TAZU_EXPORT uint16_t NewsHead(tagTAZU* lpTazu, const char** lplpszText) {
    if (!lpTazu || !lplpszText) return 0;
    Session& session = SessionOf(lpTazu);
    if (!HeadlineWaits(session)) return 0;
    *lplpszText = session.headlines[session.current].szHeadline;
    return 1;
}
TAZU_EXPORT uint16_t NewsStory(tagTAZU* lpTazu, const char** lplpszText) {
    if (!lpTazu || !lplpszText) return 0;
    Session& session = SessionOf(lpTazu);
    if (!HeadlineWaits(session) || !ReadyForService(lpTazu, session)) return 0;
    if (!FetchStory(lpTazu, session)) return 0;
    lpTazu->lUserError = 0;
    *lplpszText = session.story.c_str();
    return 1;
}
TAZU_EXPORT uint16_t NewsNext(tagTAZU* lpTazu) {
    if (!lpTazu) return 0;
    Session& session = SessionOf(lpTazu);
    if (!HeadlineWaits(session)) return 0;
    ++session.current;
    return 1;
}
TAZU_EXPORT uint16_t NewsMore(tagTAZU*) {
    return 0;
}

TAZU_EXPORT uint16_t MailSendTo(tagTAZU*, const char*) {
    return 0;
}
TAZU_EXPORT uint16_t MailSendSubj(tagTAZU*, const char*) {
    return 0;
}
TAZU_EXPORT uint16_t MailSendBody(tagTAZU*, const char*) {
    return 0;
}
TAZU_EXPORT uint16_t MailSend(tagTAZU* lpTazu) {
    return Unsupported(lpTazu);
}
TAZU_EXPORT uint16_t MailAvailable(tagTAZU*) {
    return 0;
}
TAZU_EXPORT uint16_t MailSubj(tagTAZU*) {
    return 0;
}
TAZU_EXPORT uint16_t MailBody(tagTAZU*) {
    return 0;
}
TAZU_EXPORT uint16_t MailNext(tagTAZU*) {
    return 0;
}

TAZU_EXPORT uint16_t TrendSymbol(tagTAZU*, const char*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendPeriod(tagTAZU*, int32_t) {
    return 0;
}
TAZU_EXPORT uint16_t TrendStartDate(tagTAZU*, const char*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendEndDate(tagTAZU*, const char*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendDate(tagTAZU*, const char**) {
    return 0;
}
TAZU_EXPORT uint16_t TrendHi(tagTAZU*, float*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendLo(tagTAZU*, float*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendClose(tagTAZU*, float*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendVolume(tagTAZU*, int32_t*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendAvailable(tagTAZU*, int16_t* lpbFlag) {
    if (lpbFlag) *lpbFlag = 0;  // no price history waits
    return 0;
}
TAZU_EXPORT uint16_t TrendNext(tagTAZU*) {
    return 0;
}
TAZU_EXPORT uint16_t TrendFetch(tagTAZU* lpTazu) {
    return Unsupported(lpTazu);
}

}  // extern "C"
