// SPDX-License-Identifier: GPL-3.0-or-later
// Turning one quote of the quote service into a rate.
//
// Every currency quote is the value of one unit of that currency in US
// Dollars, scaled by a divisor the ticker's last character names. The guards
// here make sure a quote that is zero, negative, missing or not a number never
// becomes a rate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moneta {

/// The divisor a ticker's last character selects: '2' -> 100, '3' -> 1000,
/// '4' -> 10000, anything else (an empty ticker too) -> 100.
double QuoteDivisor(std::string_view ticker);
/// The symbol sent to the service: the first four characters of the ticker.
std::string QuoteSymbol(std::string_view ticker);

/// A quote as the control hands it over, read strictly: optional blanks, an
/// optional sign, digits with at most one '.', an optional exponent. Anything
/// else (empty text, "Not Available.", a second number, non-finite) gives nullopt.
std::optional<double> ParseQuoteText(std::string_view text);
/// True when a quote can become a rate: finite and greater than 0.
bool UsableQuote(double quote);

/// The US Dollar value of one unit of the relative currency from the quote of
/// the relative currency's ticker: 1 / (divisor / quote). nullopt for an
/// unusable quote or a result that is not finite and positive.
std::optional<double> CarrierRate(double quote, double divisor);
/// The rate of a currency (units per unit of the relative currency):
/// (divisor / quote) * carrierRate. nullopt for an unusable quote or a result
/// that is not finite and positive.
std::optional<double> RateFromQuote(double quote, double divisor, double carrierRate);

}  // namespace moneta
