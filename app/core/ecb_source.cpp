// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/ecb_source.h"

namespace moneta {

RateSource EcbSource() {
    RateSource source;
    source.keyword = "ecb";
    source.name = kEcbSourceName;
    source.addressSection = "Internet";
    source.addressKey = "URL";
    source.defaultAddress = kEcbDailyUrl;
    source.parser = EcbRates;
    source.covers =
        "the reference rates the European Central Bank publishes every working day (no account "
        "needed)";
    source.fileFilter = "Rates files (*.xml)";
    // What the daily file lists, and the euro it is quoted against.
    source.codes = {"AUD", "BRL", "CAD", "CHF", "CNY", "CZK", "DKK", "EUR", "GBP", "HKD",
                    "HUF", "IDR", "ILS", "INR", "ISK", "JPY", "KRW", "MXN", "MYR", "NOK",
                    "NZD", "PHP", "PLN", "RON", "SEK", "SGD", "THB", "TRY", "USD", "ZAR"};
    return source;
}

std::variant<SourceRates, std::string> EcbRates(const CurrencyBook& book, std::string_view text) {
    auto parsed = ParseReferenceRates(text);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const ReferenceRates& rates = std::get<ReferenceRates>(parsed);
    std::optional<Date> day = DateValue(rates.date);
    if (!day) return "The rates file is dated \"" + rates.date + "\", which is no date.";
    auto update = RatesFromReference(book, rates, book.relative);
    if (auto* error = std::get_if<std::string>(&update)) return *error;
    return SourceRates{*day, std::get<SlotUpdate>(update)};
}

}  // namespace moneta
