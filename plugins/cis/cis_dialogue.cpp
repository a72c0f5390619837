// SPDX-License-Identifier: GPL-3.0-or-later
// The CompuServe host's dialogue: a line wakes it, "Host Name:" is answered
// CIS, then the user ID and the password; the "!" prompt is the main prompt.
// GO QUOTES enters MicroQuote ("Enter symbol:"), /EXIT leaves it, BYE signs off
// and the host drops the carrier.
#include "cis_host.h"
#include "cis_quote.h"
#include "host_steps.h"
#include "line_dialogue.h"
#include "news_reader.h"
#include "provider.h"

namespace plugin {

namespace {

const char kHostPrompt[] = CIS_HOST_PROMPT;
const char kUserPrompt[] = CIS_USER_PROMPT;
const char kPasswordPrompt[] = CIS_PASSWORD_PROMPT;
const char kBadUser[] = CIS_BAD_USER;
const char kMainPrompt[] = CIS_MAIN_PROMPT;
const char kSymbolPrompt[] = "Enter symbol:";
const char kChoicePrompt[] = "Enter choice:";

// A wrong password is answered with a new password prompt.
const CredentialTexts kCredentials = {kPasswordPrompt, kBadUser, kMainPrompt, kPasswordPrompt};
const QuoteService kMicroQuote = {kSymbolPrompt, IsCisUnknownSymbol, ReadCisQuote};

// The commands of the news sections, by the section's number.
const char* NewsCommand(NewsSection section) {
    switch (section) {
        case NewsSection::National:
            return "GO NEWS NATIONAL";
        case NewsSection::International:
            return "GO NEWS INTERNATIONAL";
        case NewsSection::Entertainment:
            return "GO NEWS ENTERTAINMENT";
        case NewsSection::Business:
            return "GO NEWS BUSINESS";
    }
    return "GO NEWS NATIONAL";
}

// From the quote service or a news section back to the "!" prompt.
bool BackToTop(tagTAZU* lpTazu, Session& session) {
    if (session.place == Place::Quotes)
        SendLine(lpTazu, "/EXIT");
    else if (session.place == Place::News)
        SendLine(lpTazu, "");
    else
        return true;
    if (!Answered(lpTazu, session, Expect(lpTazu, {kMainPrompt}))) return false;
    session.place = Place::Top;
    return true;
}

}  // namespace

bool LogOn(tagTAZU* lpTazu, Session& session) {
    SendLine(lpTazu, "");
    if (!Answered(lpTazu, session, Expect(lpTazu, {kHostPrompt}), true)) return false;
    SendLine(lpTazu, CIS_HOST_NAME);
    if (!Answered(lpTazu, session, Expect(lpTazu, {kUserPrompt}), true)) return false;
    return GiveCredentials(lpTazu, session, kCredentials);
}

bool EnterQuotes(tagTAZU* lpTazu, Session& session) {
    if (!BackToTop(lpTazu, session)) return false;
    SendLine(lpTazu, "GO QUOTES");
    if (!Answered(lpTazu, session, Expect(lpTazu, {kSymbolPrompt}))) return false;
    session.place = Place::Quotes;
    return true;
}

bool AskQuote(tagTAZU* lpTazu, Session& session, const std::string& symbol, QuoteFigures& figures) {
    return AskServiceQuote(lpTazu, session, kMicroQuote, symbol, figures);
}

bool EnterNews(tagTAZU* lpTazu, Session& session, NewsSection section) {
    if (!BackToTop(lpTazu, session)) return false;
    SendLine(lpTazu, NewsCommand(section));
    if (!Answered(lpTazu, session, Expect(lpTazu, {kChoicePrompt}))) return false;
    std::string reply = CapturedText(lpTazu);
    session.headlines = ReadHeadlines(reply, kChoicePrompt);
    session.current = 0;
    session.place = Place::News;
    return true;
}

bool FetchStory(tagTAZU* lpTazu, Session& session) {
    SendLine(lpTazu, std::to_string(session.headlines[session.current].wIndex));
    if (!Answered(lpTazu, session, Expect(lpTazu, {kChoicePrompt}))) return false;
    session.story = ReadStory(CapturedText(lpTazu), kChoicePrompt);
    return true;
}

void SignOff(tagTAZU* lpTazu, Session& session) {
    if (!BackToTop(lpTazu, session)) {
        if (session.place == Place::Lost) CloseCall(lpTazu, session);
        return;
    }
    SayBye(lpTazu, session);
}

}  // namespace plugin
