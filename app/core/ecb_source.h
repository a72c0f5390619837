// SPDX-License-Identifier: GPL-3.0-or-later
// The European Central Bank's daily euro reference rates as a source of rates.
#pragma once

#include "app/core/rate_sources.h"

namespace moneta {

/// The bank's daily reference rates.
inline constexpr const char* kEcbDailyUrl =
    "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
/// How the bank is named where the date of the rates is shown.
inline constexpr const char* kEcbSourceName = "European Central Bank";

/// The bank's row of the table of sources: keyword "ecb", address in
/// "Internet" / "URL", the daily XML file read by ParseReferenceRates.
RateSource EcbSource();

/// The book's rates from the text of a daily reference-rate file, against
/// book.relative; a message when it is no usable file or cannot price the
/// relative currency.
std::variant<SourceRates, std::string> EcbRates(const CurrencyBook& book, std::string_view text);

}  // namespace moneta
