// The CompuServe host's dialogue: a line wakes it, "Host Name:" is answered
// CIS, then the user ID and the password; the "!" prompt is the main prompt.
// GO QUOTES enters MicroQuote ("Enter symbol:"), /EXIT leaves it, BYE signs off
// and the host drops the carrier.
#include "cis_quote.h"
#include "line_dialogue.h"
#include "plugin_errors.h"
#include "provider.h"

namespace plugin {

namespace {

const char kHostPrompt[] = "Host Name:";
const char kUserPrompt[] = "User ID:";
const char kPasswordPrompt[] = "Password:";
const char kBadUser[] = "?? LOGISX";
const char kMainPrompt[] = "!";
const char kSymbolPrompt[] = "Enter symbol:";

}  // namespace

bool LogOn(tagTAZU* lpTazu, Session& session) {
    if (!IsLineText(session.user)) {
        Abandon(lpTazu, session, PLUGIN_ERR_BADUSER);
        return false;
    }
    if (!IsLineText(session.password)) {
        Abandon(lpTazu, session, PLUGIN_ERR_BADPASSWORD);
        return false;
    }
    SendLine(lpTazu, "");
    if (!Answered(lpTazu, session, Expect(lpTazu, {kHostPrompt}), true)) return false;
    SendLine(lpTazu, "CIS");
    if (!Answered(lpTazu, session, Expect(lpTazu, {kUserPrompt}), true)) return false;
    SendLine(lpTazu, session.user);
    int answer = Expect(lpTazu, {kPasswordPrompt, kBadUser});
    if (!Answered(lpTazu, session, answer, true)) return false;
    if (answer == 1) {
        Abandon(lpTazu, session, PLUGIN_ERR_BADUSER);
        return false;
    }
    SendLine(lpTazu, session.password);
    answer = Expect(lpTazu, {kMainPrompt, kPasswordPrompt});
    if (!Answered(lpTazu, session, answer, true)) return false;
    if (answer == 1) {
        Abandon(lpTazu, session, PLUGIN_ERR_BADPASSWORD);
        return false;
    }
    session.place = Place::Top;
    return true;
}

bool EnterQuotes(tagTAZU* lpTazu, Session& session) {
    SendLine(lpTazu, "GO QUOTES");
    if (!Answered(lpTazu, session, Expect(lpTazu, {kSymbolPrompt}))) return false;
    session.place = Place::Quotes;
    return true;
}

bool AskQuote(tagTAZU* lpTazu, Session& session, const std::string& symbol, QuoteFigures& figures) {
    SendLine(lpTazu, symbol);
    if (!Answered(lpTazu, session, Expect(lpTazu, {kSymbolPrompt}))) return false;
    std::string reply = CapturedText(lpTazu);
    if (IsCisUnknownSymbol(reply)) {
        lpTazu->lUserError = PLUGIN_ERR_UNKNOWNSYMBOL;
        return false;
    }
    if (!ReadCisQuote(reply, symbol, figures)) {
        lpTazu->lUserError = PLUGIN_ERR_BADREPLY;
        return false;
    }
    return true;
}

void SignOff(tagTAZU* lpTazu, Session& session) {
    if (session.place == Place::Quotes) {
        SendLine(lpTazu, "/EXIT");
        if (!Answered(lpTazu, session, Expect(lpTazu, {kMainPrompt}))) {
            if (session.place == Place::Lost) CloseCall(lpTazu, session);
            return;
        }
        session.place = Place::Top;
    }
    SendLine(lpTazu, "BYE");
    // The host says goodbye and drops the carrier: NO CARRIER is the answer here.
    int answer = Expect(lpTazu, {});
    if (answer == kLineLost) {
        CloseCall(lpTazu, session);
        lpTazu->lUserError = 0;
        return;
    }
    Answered(lpTazu, session, answer);
}

}  // namespace plugin
