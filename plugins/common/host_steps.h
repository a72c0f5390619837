// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a host's dialogue that every provider takes the same way, told
// apart only by the host's texts: the user ID and password of the log-on, one
// quote inside the quote service, and the final BYE. Each leaves the session's
// place up to date; a step that fails has ended the call, or marked the
// session lost, and left its code in lUserError.
#pragma once

#include <string>

#include "plugin_session.h"
#include "quote_figures.h"
#include "tazu.h"

namespace plugin {

/// The host's texts around the user ID and the password.
struct CredentialTexts {
    const char* passwordPrompt;  ///< asks the password: the user ID was taken
    const char* badUser;         ///< the user ID was refused
    const char* mainPrompt;      ///< the password was taken: logged in
    const char* badPassword;     ///< the password was refused
};

/// Sends the session's user ID (the host has just asked for it), then its
/// password. True at the main prompt (place Top); a refusal ends the call with
/// TAZU_ERR_BADUSER or TAZU_ERR_BADPASSWORD.
bool GiveCredentials(tagTAZU* lpTazu, Session& session, const CredentialTexts& texts);

/// How a provider's quote service answers one symbol.
struct QuoteService {
    const char* prompt;                                 ///< ends every answer
    bool (*isUnknownSymbol)(const std::string& reply);  ///< the answer for a symbol it lacks
    bool (*read)(std::string& reply, const std::string& symbol, QuoteFigures& figures);
};

/// Asks `symbol` at the service's prompt. True with `figures` filled; false with
/// lUserError TAZU_ERR_UNKNOWNSYMBOL, TAZU_ERR_BADREPLY or a line failure.
bool AskServiceQuote(tagTAZU* lpTazu, Session& session, const QuoteService& service,
                     const std::string& symbol, QuoteFigures& figures);

/// Says BYE at the main prompt; the host answers by dropping the carrier,
/// which closes the call without an error.
void SayBye(tagTAZU* lpTazu, Session& session);

}  // namespace plugin
