// SPDX-License-Identifier: GPL-3.0-or-later
// What each provider's plug-in supplies to the entries all plug-ins share
// (plugin_entries.cpp): its host's dialogue after CONNECT, its quote service
// and its sign-off. Each step leaves the session's place up to date; a step
// that fails has ended the call, or marked the session lost, and left its code
// in lUserError.
#pragma once

#include <string>

#include "plugin_session.h"
#include "quote_figures.h"
#include "tazu.h"

namespace plugin {

/// The log-in dialogue after CONNECT; true at the host's main prompt.
bool LogOn(tagTAZU* lpTazu, Session& session);
/// Enters the quote service from the main prompt; true at its prompt.
bool EnterQuotes(tagTAZU* lpTazu, Session& session);
/// Asks one symbol inside the quote service. True with `figures` filled; false
/// with lUserError TAZU_ERR_UNKNOWNSYMBOL, TAZU_ERR_BADREPLY or a line failure.
bool AskQuote(tagTAZU* lpTazu, Session& session, const std::string& symbol, QuoteFigures& figures);
/// The news sections, numbered as the Service property numbers them.
enum class NewsSection { National = 2, International = 3, Entertainment = 4, Business = 5 };
/// Enters a news section and reads its headlines into the session (place News,
/// current 0). False with lUserError when the service offers no news or it failed.
bool EnterNews(tagTAZU* lpTazu, Session& session, NewsSection section);
/// Fetches the story of the current headline into session.story.
bool FetchStory(tagTAZU* lpTazu, Session& session);
/// Leaves the service (the quote service first) and ends the call.
void SignOff(tagTAZU* lpTazu, Session& session);

}  // namespace plugin
