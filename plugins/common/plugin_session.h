// What a plug-in remembers about one server between the engine's calls: the
// log-on data it was handed and where the conversation with the host stands.
#pragma once

#include <string>

#include "tazu.h"

namespace plugin {

/// Where the conversation with the host stands.
enum class Place {
    Offline,  ///< no session of ours (the line may still be open, e.g. after a scripted log-in)
    Top,      ///< logged in, at the host's main prompt
    Quotes,   ///< inside the quote service
    Lost,     ///< the carrier was lost; only a log-out is left to do
};

struct Session {
    std::string user;
    std::string password;
    std::string phone;
    Place place = Place::Offline;
};

/// The session of the server `lpTazu` (made on first use).
Session& SessionOf(tagTAZU* lpTazu);
/// Forgets the session of `lpTazu`, wiping the password first.
void EndSession(tagTAZU* lpTazu);

}  // namespace plugin
