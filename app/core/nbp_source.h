// SPDX-License-Identifier: GPL-3.0-or-later
// The National Bank of Poland's tables A and B as a source of rates.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/core/rate_sources.h"

namespace moneta {

/// The bank's table A of mid rates (every business day), in JSON.
inline constexpr const char* kNbpTableAUrl =
    "https://api.nbp.pl/api/exchangerates/tables/A/?format=json";
/// The bank's table B of mid rates (every Wednesday), in JSON.
inline constexpr const char* kNbpTableBUrl =
    "https://api.nbp.pl/api/exchangerates/tables/B/?format=json";
/// How the bank is named where the date of the rates is shown.
inline constexpr const char* kNbpSourceName = "National Bank of Poland";

/// The bank's row of the table of sources: keyword "nbp", the two tables'
/// addresses in "Internet" / "NBP Table A URL" and "NBP Table B URL".
RateSource NbpSource();

/// The book's rates from the texts of the bank's tables (one or both, in any
/// order), against book.relative: cross rates through the złoty, the
/// currencies the euro replaced through the euro's mid. The date is the oldest
/// day of a table that gave a rate. A message when a text is no table or the
/// relative currency is not priced.
std::variant<SourceRates, std::string> NbpSourceRates(const CurrencyBook& book,
                                                      const std::vector<std::string>& texts);

}  // namespace moneta
