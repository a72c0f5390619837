// SPDX-License-Identifier: GPL-3.0-or-later
#include "host_steps.h"

#include "line_dialogue.h"

namespace plugin {

namespace {

constexpr int kRefused = 1;  // the second answer a step waits for is the host's refusal
// A host drops the call right after BYE; one that does not (it took BYE for
// something else, or the line went to the wrong place) is hung up on after
// this, not after the whole time-out.
constexpr uint32_t kSignOffSecs = 5;

// Sends `text` and waits for `taken` or `refused`: true when it was taken; a
// refusal ends the call with `refusal`.
bool Offer(tagTAZU* lpTazu, Session& session, const std::string& text, const char* taken,
           const char* refused, uint16_t refusal) {
    SendLine(lpTazu, text);
    int answer = Expect(lpTazu, {taken, refused});
    if (!Answered(lpTazu, session, answer, true)) return false;
    if (answer == kRefused) {
        Abandon(lpTazu, session, refusal);
        return false;
    }
    return true;
}

}  // namespace

bool GiveCredentials(tagTAZU* lpTazu, Session& session, const CredentialTexts& texts) {
    if (!Offer(lpTazu, session, session.user, texts.passwordPrompt, texts.badUser,
               TAZU_ERR_BADUSER))
        return false;
    if (!Offer(lpTazu, session, session.password, texts.mainPrompt, texts.badPassword,
               TAZU_ERR_BADPASSWORD))
        return false;
    session.place = Place::Top;
    return true;
}

bool AskServiceQuote(tagTAZU* lpTazu, Session& session, const QuoteService& service,
                     const std::string& symbol, QuoteFigures& figures) {
    SendLine(lpTazu, symbol);
    if (!Answered(lpTazu, session, Expect(lpTazu, {service.prompt}))) return false;
    std::string reply = CapturedText(lpTazu);
    if (service.isUnknownSymbol(reply)) {
        lpTazu->lUserError = TAZU_ERR_UNKNOWNSYMBOL;
        return false;
    }
    if (!service.read(reply, symbol, figures)) {
        lpTazu->lUserError = TAZU_ERR_BADREPLY;
        return false;
    }
    return true;
}

void SayBye(tagTAZU* lpTazu, Session& session) {
    SendLine(lpTazu, "BYE");
    uint32_t saved = 0;
    const bool known = GETTIMEOUT(lpTazu, &saved) != 0;
    if (known && saved > kSignOffSecs) SETTIMEOUT(lpTazu, kSignOffSecs);
    int answer = Expect(lpTazu, {});
    if (known) SETTIMEOUT(lpTazu, saved);
    if (answer == kLineLost) {
        CloseCall(lpTazu, session);
        lpTazu->lUserError = 0;
        return;
    }
    Answered(lpTazu, session, answer);
}

}  // namespace plugin
