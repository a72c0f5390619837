// SPDX-License-Identifier: GPL-3.0-or-later
// What a save of rates adds to the rate history, and the seam through which
// it is added.
//
// A currency is kept in the history under its ISO code, or under its slot's
// name when it has none (a currency the user named, a commodity). A save adds
// the rates it saved, quoted against the relative currency, under the day the
// settings file then names and the keyword of the source that brought them.
// The history itself (SQLite) is reached through the seam only: the core and
// the conversions of today never load it; whoever can reach it (the window,
// the update libraries, the program through its history library) installs
// the saver.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/currency_book.h"

namespace moneta {

/// The rates of one day from one source, quoted against one currency.
struct DayRates {
    std::string day;     ///< "YYYY-MM-DD"
    std::string source;  ///< the keyword of the source: "ecb", "modem", "hand", ...
    std::string quote;   ///< the currency they are quoted against (ISO code, or a slot's name)
    std::vector<std::pair<std::string, double>> rates;  ///< code -> units per one unit of quote
};

/// Source keyword of rates typed by hand (and of the settings file's own rates
/// when no source is known for them).
inline constexpr const char* kHandSource = "hand";
/// Source keyword of rates fetched by modem.
inline constexpr const char* kModemSource = "modem";
/// The currency the bank quotes its rates against.
inline constexpr const char* kEuroCode = "EUR";

/// The name slot i of book is kept under in the history: its ISO code, else its name.
std::string SlotHistoryCode(const CurrencyBook& book, int i);

/// The day "YYYY-MM-DD" of a stored date's text ("4 April 96"); "" when it is none.
std::string HistoryDay(const std::string& dateText);

/// What the settings file holds, as a day of the history under source: the
/// day it names ("Moneta" / "Last Rate Change"), the stored rate above 0 of
/// every slot in slots (all slots when empty) but the stored relative
/// currency's, quoted against that one. std::nullopt when the day is no date.
std::optional<DayRates> StoredRates(const std::string& file, const std::string& source,
                                    const std::vector<int>& slots = {});
/// StoredRates with the slots of stored, the book just read from its file
/// (stored.file), so the file's currencies are not read again.
std::optional<DayRates> StoredRates(const CurrencyBook& stored, const std::string& source,
                                    const std::vector<int>& slots = {});

/// The rows a save adds: StoredRates of file (as the save left it) for the
/// slots it saved new rates of; none when there are none.
std::vector<DayRates> SavedRows(const std::string& file, const std::vector<int>& slots,
                                const std::string& source);

/// Writes the settings file and answers the rows that save adds to the history.
using SettingsSave = std::function<std::vector<DayRates>()>;
/// Runs a save of file together with adding its rows to the history, in one step.
using HistorySaver = std::function<void(const std::string& file, const SettingsSave& save)>;
/// Installs saver (an empty function: saves run without the history).
void SetHistorySaver(HistorySaver saver);
/// Runs save through the installed saver, or alone when none is installed.
void SaveWithHistoryRows(const std::string& file, const SettingsSave& save);

}  // namespace moneta
