// SPDX-License-Identifier: GPL-3.0-or-later
// The central bank's history of its reference rates, in the three shapes it
// publishes: every day since 1999 or the last ninety days as XML (the daily
// file's Cube layout, one Cube time='YYYY-MM-DD' per day), or every day as a
// CSV table (a "Date" column and one column per currency code, "N/A" where a
// currency was not quoted that day, every line ending in a comma).
//
// The files come from outside, so they are read whole and checked whole: a
// file with one bad field, a day given twice or no day at all is refused with
// a message saying what is wrong, and nothing of it is used.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/reference_rates.h"

namespace moneta {

/// A history read: its currency codes once, and per day the rates by their index.
struct ReferenceRateTable {
    struct Day {
        std::string date;                                ///< "YYYY-MM-DD"
        std::vector<std::pair<unsigned, double>> rates;  ///< index into codes -> units per euro
    };
    std::vector<std::string> codes;
    std::vector<Day> days;  ///< in the file's order, each with at least one rate, none twice
};

/// Reads either shape (as ParseReferenceHistory) into a table, for an import
/// of many days.
std::variant<ReferenceRateTable, std::string> ParseReferenceHistoryTable(std::string_view text);

/// Reads the CSV shape: a header "Date,USD,JPY,..." (a trailing comma allowed),
/// then one line per day, "YYYY-MM-DD" and one field per header column, each a
/// positive decimal rate, "N/A" or empty; blank lines and CR LF endings are
/// taken. Returns the days in the file's order (each with at least one rate;
/// a line of only "N/A" is no day), or a message for the user naming the line.
std::variant<std::vector<ReferenceRates>, std::string> ParseReferenceHistoryCsv(
    std::string_view text);

/// Reads either shape (XML when the text starts with '<' after blanks and a
/// byte-order mark, else CSV) and checks what both must hold: at least one day,
/// no day twice. Returns the days in the file's order, or a message.
std::variant<std::vector<ReferenceRates>, std::string> ParseReferenceHistory(std::string_view text);

}  // namespace moneta
