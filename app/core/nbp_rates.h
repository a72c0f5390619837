// SPDX-License-Identifier: GPL-3.0-or-later
// The National Bank of Poland's tables of average exchange rates, as its web
// service gives them in JSON, and their conversion into rates per euro.
//
// Table A (about 35 currencies) comes out every business day, table B (about
// 115 others) once a week. Each table is an array of one or more days:
//
//   [{"table":"A","no":"001/A/NBP/2027","effectiveDate":"2027-01-04",
//     "rates":[{"currency":"dolar amerykański","code":"USD","mid":3.9712}, ...]}]
//
// where mid is złoty (PLN) per one unit of code and currency is a Polish name
// that is not used. The text comes from outside, so every field is checked:
// a text that is no such table, is cut short, holds no rates, a mid that is no
// positive number or is absurd, or one code twice, is refused whole with a
// message saying what is wrong.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/core/reference_rates.h"

namespace moneta {

/// One day of one table.
struct NbpTable {
    char letter = 'A';                         ///< 'A' or 'B'
    std::string date;                          ///< effectiveDate, "YYYY-MM-DD"
    std::map<std::string, double> plnPerUnit;  ///< mid by ISO code; the złoty is not listed
};

/// Reads a table in the bank's JSON form. Where the array holds several days,
/// the newest is taken. Returns the table, or a message for the user.
std::variant<NbpTable, std::string> ParseNbpTable(std::string_view json);

/// Both tables as one set of rates.
struct NbpRates {
    std::map<std::string, double> plnPerUnit;   ///< mid by ISO code, from both tables
    std::map<std::string, std::string> dateOf;  ///< the day of the table each code came from
};

/// Joins the tables; a code that is in both is taken from the daily table A.
NbpRates JoinNbpTables(const std::vector<NbpTable>& tables);

/// Units of the currency per one złoty: 1 for the złoty, 1 / mid for a code
/// of the tables, and for a currency the euro replaced its fixed conversion
/// rate through the euro's mid; nullopt when the tables cannot price it.
std::optional<double> UnitsPerZloty(const NbpRates& rates, std::string_view iso);

/// The table's rates from the bank's: units of X per relative unit =
/// UnitsPerZloty(X) / UnitsPerZloty(relative), as RatesFromReference does for
/// the euro's; a message naming the relative currency when it is not priced.
std::variant<SlotUpdate, std::string> RatesFromNbp(const CurrencyBook& book, const NbpRates& rates,
                                                   int relative);

/// The oldest day of the tables that priced the slots of update (and the
/// relative currency), "YYYY-MM-DD"; "" when none did.
std::string OldestNbpDate(const CurrencyBook& book, const NbpRates& rates, const SlotUpdate& update,
                          int relative);
/// The day of the table that priced iso (the euro's for a currency it
/// replaced), "" for none.
std::string NbpDateOf(const NbpRates& rates, std::string_view iso);

/// The codes the bank publishes in its tables A and B, sorted: what the
/// source can price (the currencies the euro replaced come through the euro).
const std::vector<std::string_view>& NbpPublishedCodes();

}  // namespace moneta
