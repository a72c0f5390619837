// SPDX-License-Identifier: GPL-3.0-or-later
// Reference rates against the euro, as a central bank publishes them once a
// working day, and their conversion into the table's rates.
//
// The file is read from outside (a download or a file the user picks), so
// every field is checked: a file that is not the rates file, is cut short,
// has no date, or holds a rate that is no positive number, or one currency
// twice, is refused whole with a message saying what is wrong.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/core/currency_book.h"

namespace moneta {

/// One day's reference rates: units of each currency per one euro.
struct ReferenceRates {
    std::string date;                       ///< the day they hold, "YYYY-MM-DD"
    std::map<std::string, double> perEuro;  ///< by ISO code; the euro itself is not listed
};

/// Reads the daily reference-rate file (an XML envelope whose Cube holds one
/// Cube with a time attribute, holding one Cube currency/rate per currency).
/// Where several days are held, the first (the newest) is taken. Returns the
/// rates, or a message for the user saying why the text is not a usable file.
std::variant<ReferenceRates, std::string> ParseReferenceRates(std::string_view xml);

/// Reads every day of a reference-rate file of the same layout with one Cube
/// time='YYYY-MM-DD' per day (the history files of the bank hold every day
/// since 1999, newest first), at most maxDays of them, in the file's order.
/// Returns the days, or a message for the user saying why the text is not a
/// usable file; a day without rates is refused like one with a bad rate.
std::variant<std::vector<ReferenceRates>, std::string> ParseReferenceRateDays(
    std::string_view xml, size_t maxDays = SIZE_MAX);

/// A currency the euro replaced: units of it per euro, fixed from since on.
struct LegacyEuroRate {
    std::string_view iso;
    double unitsPerEuro;
    std::chrono::year_month_day since;
};

/// The currencies the euro replaced, with their fixed conversion rates.
std::span<const LegacyEuroRate> LegacyEuroRates();

/// Units of the currency per one euro: 1 for the euro, the fixed conversion
/// rate for a currency the euro replaced, else the file's rate; nullopt when
/// neither knows it.
std::optional<double> UnitsPerEuro(const ReferenceRates& rates, std::string_view iso);

/// What the reference rates give for the table.
struct SlotUpdate {
    /// The new rate of each slot (units per relative unit), or nullopt where
    /// the slot keeps its rate.
    std::array<std::optional<double>, kCurrencyCount> rate;
    /// Slots with a currency code that the file does not hold, in slot order.
    std::vector<int> notHeld;
};

/// The rates of book's slots from the reference rates: units of X per relative unit =
/// UnitsPerEuro(X) / UnitsPerEuro(relative). Slots without a code (a currency
/// the user named, a commodity, the blank entry) keep their rates and are not
/// listed. Returns a message naming the relative currency when the file cannot
/// price it.
std::variant<SlotUpdate, std::string> RatesFromReference(const CurrencyBook& book,
                                                         const ReferenceRates& rates, int relative);

/// The names of the slots in notHeld, joined by ", " (empty when none).
std::string NotHeldNames(const CurrencyBook& book, const SlotUpdate& update);

}  // namespace moneta
