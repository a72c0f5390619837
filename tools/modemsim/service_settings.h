// SPDX-License-Identifier: GPL-3.0-or-later
// What an online service is told on the command line: its one account, the
// quotes it knows, and the faults it is to show.
#pragma once

#include <cstdint>
#include <string>

#include "tools/modemsim/quotes_file.h"

namespace modemsim {

/// Faults of the host on the far end of a call.
struct ServiceFaults {
    bool wrongPrompts = false;     ///< prompts other than the ones a login script expects
    bool silentHost = false;       ///< says nothing after CONNECT and ignores what it hears
    int64_t dropAfterQuotes = -1;  ///< the carrier is lost when quote N+1 is asked
    bool lineNoise = false;        ///< lines of junk bytes mixed into every reply
    uint32_t slowHostMs = 0;       ///< delay before each reply
    uint32_t seed = 1;             ///< seed of the junk, so runs repeat
};

/// Everything an online service needs to play its part.
struct ServiceSettings {
    std::string user;      ///< the account's user ID; empty: no account at all
    std::string password;  ///< the account's password
    std::string quotesPath;
    QuoteTable quotes;
    ServiceFaults faults;
};

}  // namespace modemsim
