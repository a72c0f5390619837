// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of the test plug-in: every call the engine makes into it, and what
// each entry answers.
//
// The plug-in is loaded by the engine with dlopen and keeps nothing of its own;
// it records into this small shared library, which the test program links too,
// so both see one journal. Loading and unloading of a plug-in file are recorded
// as the entries "load" and "unload" with the file's name.
//
// A plug-in loaded by a host in another process journals there. For the tests
// that run the real host, the environment carries what they need across:
// TAZU_TEST_JOURNAL names a file each call is appended to as one line (a
// password's text as stars of its length, so no secret lands in the file), and
// TAZU_TEST_QUOTE gives the last price the stock entry answers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/types.h"

/// One call into the plug-in.
struct PluginCallRecord {
    std::string entry;    ///< entry name, or "load" / "unload"
    std::string library;  ///< file name of the plug-in that was called
    tagTAZU* tazu = nullptr;
    std::string text;   ///< text argument, if any
    int64_t value = 0;  ///< number argument, if any
    uint16_t wMem = 0;  ///< InitSvc / TermSvc
    uint16_t wHeap = 0;
    bool hadAddresses = false;  ///< every out-address it was given was not null
};

/// What the entries answer and store.
struct PluginScript {
    float quote[7] = {};                  ///< StockSymbol: last, close, open, hi, lo, bid, ask
    int32_t volume = 0;                   ///< StockSymbol
    std::optional<std::string> newsHead;  ///< NewsHead: text, or none (answers 0)
    std::optional<std::string> newsStory;
    std::optional<std::string> trendDate;
    uint16_t newsAvailable = 0;
    int16_t trendAvailable = 0;
    float trendHi = 0, trendLo = 0, trendClose = 0;
    int32_t trendVolume = 0;
    /// Called inside every entry after it was recorded (nested requests, say).
    std::function<void(const std::string& entry, tagTAZU* lpTazu)> onCall;
};

namespace plugin_journal {

/// Every call so far, in order.
std::vector<PluginCallRecord>& Calls();
/// The answers the entries give.
PluginScript& Script();
/// Forgets the calls and restores the default script.
void Reset();
/// Appends a call and runs the script's onCall for entries (not load/unload).
void Record(PluginCallRecord record);
/// The entry names of every call, in order.
std::vector<std::string> Entries();
/// How many calls named `entry` were made.
int Count(const std::string& entry);
/// The last call named `entry`; null when there was none.
const PluginCallRecord* Last(const std::string& entry);

/// The calls a plug-in in another process appended to the journal file at path,
/// in order (entry, library, text and value of each); empty when there is none.
std::vector<PluginCallRecord> ReadFile(const std::string& path);
/// The entry names of the calls in the journal file at path.
std::vector<std::string> EntriesInFile(const std::string& path);

}  // namespace plugin_journal
