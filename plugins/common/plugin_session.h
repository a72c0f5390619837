// SPDX-License-Identifier: GPL-3.0-or-later
// What a plug-in remembers about one server between the engine's calls: the
// log-on data it was handed and where the conversation with the host stands.
#pragma once

#include <string>
#include <vector>

#include "tazu.h"

namespace plugin {

/// Where the conversation with the host stands.
enum class Place {
    Offline,  ///< no session of ours (the line may still be open, e.g. after a scripted log-in)
    Top,      ///< logged in, at the host's main prompt
    Quotes,   ///< inside the quote service
    News,     ///< inside a news section, its headlines read
    Lost,     ///< the carrier was lost; only a log-out is left to do
};

struct Session {
    std::string user;
    std::string password;
    std::string phone;
    Place place = Place::Offline;
    std::vector<tagHEADLINE> headlines;  ///< of the news section entered last
    size_t current = 0;                  ///< the headline NewsHead and NewsStory give
    std::string story;                   ///< the story NewsStory gave last
};

/// The session of the server `lpTazu` (made on first use). It stays at its
/// address for the life of the library: entries are re-entered, and one that
/// waits may find the session ended underneath it, never gone.
Session& SessionOf(tagTAZU* lpTazu);
/// Forgets what the session of `lpTazu` knows, wiping the password first.
void EndSession(tagTAZU* lpTazu);

}  // namespace plugin
