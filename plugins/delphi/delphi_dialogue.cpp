// SPDX-License-Identifier: GPL-3.0-or-later
// The Delphi host's dialogue: it greets with "Username:", then asks the
// password; "MAIN>" is the main prompt. QUOTES enters Business Quotes
// ("QUOTE>"), EXIT leaves it, BYE signs off and the host drops the carrier.
#include "delphi_quote.h"
#include "host_steps.h"
#include "line_dialogue.h"
#include "provider.h"

namespace plugin {

namespace {

const char kUserPrompt[] = "Username:";
const char kPasswordPrompt[] = "Password:";
const char kBadUser[] = "No such member";
const char kBadPassword[] = "Password incorrect";
const char kMainPrompt[] = "MAIN>";
const char kQuotePrompt[] = "QUOTE>";

const CredentialTexts kCredentials = {kPasswordPrompt, kBadUser, kMainPrompt, kBadPassword};
const QuoteService kBusinessQuotes = {kQuotePrompt, IsDelphiUnknownSymbol, ReadDelphiQuote};

}  // namespace

bool LogOn(tagTAZU* lpTazu, Session& session) {
    // The greeting may have come with CONNECT already: it is looked for in what
    // has arrived so far before anything is sent.
    if (!Answered(lpTazu, session, Expect(lpTazu, {kUserPrompt}), true)) return false;
    return GiveCredentials(lpTazu, session, kCredentials);
}

bool EnterQuotes(tagTAZU* lpTazu, Session& session) {
    SendLine(lpTazu, "QUOTES");
    if (!Answered(lpTazu, session, Expect(lpTazu, {kQuotePrompt}))) return false;
    session.place = Place::Quotes;
    return true;
}

bool AskQuote(tagTAZU* lpTazu, Session& session, const std::string& symbol, QuoteFigures& figures) {
    return AskServiceQuote(lpTazu, session, kBusinessQuotes, symbol, figures);
}

// DELPHI's news is not offered by this plug-in.
bool EnterNews(tagTAZU* lpTazu, Session&, NewsSection) {
    lpTazu->lUserError = TAZU_ERR_UNSUPPORTED;
    return false;
}

bool FetchStory(tagTAZU* lpTazu, Session&) {
    lpTazu->lUserError = TAZU_ERR_UNSUPPORTED;
    return false;
}

void SignOff(tagTAZU* lpTazu, Session& session) {
    if (session.place == Place::Quotes) {
        SendLine(lpTazu, "EXIT");
        if (!Answered(lpTazu, session, Expect(lpTazu, {kMainPrompt}))) {
            if (session.place == Place::Lost) CloseCall(lpTazu, session);
            return;
        }
        session.place = Place::Top;
    }
    SayBye(lpTazu, session);
}

}  // namespace plugin
