// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/nbp_source.h"

#include <algorithm>

#include "app/core/iso_codes.h"
#include "app/core/nbp_rates.h"

namespace moneta {

namespace {

// Fits a single text to NbpSourceRates, which takes a list, so one table on its own goes through
// the same checks and conversion as both together.
std::variant<SourceRates, std::string> NbpFile(const CurrencyBook& book, std::string_view text) {
    return NbpSourceRates(book, {std::string(text)});
}

// The bank's JSON starts with its array of days (or an object); nothing else
// the sources read does.
bool LooksLikeJson(std::string_view text) {
    // Empty or blank text has no first character to test and is not recognised.
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

// The bank quotes in złoty and so does not list it, yet UnitsPerZloty prices it as 1, so it is
// added here. The published codes are sorted, as lower_bound requires, and inserting at the
// position it finds keeps them sorted.
std::vector<std::string_view> CodesWithTheZloty() {
    std::vector<std::string_view> codes = NbpPublishedCodes();
    codes.insert(std::lower_bound(codes.begin(), codes.end(), "PLN"), "PLN");
    return codes;
}

}  // namespace

RateSource NbpSource() {
    RateSource source;
    source.keyword = "nbp";
    source.name = kNbpSourceName;
    source.addressSection = "Internet";
    source.addressKey = "NBP Table A URL";
    source.defaultAddress = kNbpTableAUrl;
    source.parser = NbpFile;
    source.covers =
        "the mid rates the National Bank of Poland publishes in its table A (every business "
        "day) and table B (every Wednesday)";
    source.fileFilter = "Rates tables (*.json)";
    source.moreAddresses = {{"Internet", "NBP Table B URL", kNbpTableBUrl}};
    source.tablesParser = NbpSourceRates;
    source.codes = CodesWithTheZloty();
    source.recognises = LooksLikeJson;
    return source;
}

std::variant<SourceRates, std::string> NbpSourceRates(const CurrencyBook& book,
                                                      const std::vector<std::string>& texts) {
    std::vector<NbpTable> tables;
    for (const std::string& text : texts) {
        auto table = ParseNbpTable(text);
        // The first text that is no table refuses the whole set, so a result never rests on only
        // some of the texts.
        if (auto* error = std::get_if<std::string>(&table)) return *error;
        tables.push_back(std::get<NbpTable>(std::move(table)));
    }
    const NbpRates rates = JoinNbpTables(tables);
    auto update = RatesFromNbp(book, rates, book.relative);
    if (auto* error = std::get_if<std::string>(&update)) return *error;
    SourceRates result;
    result.update = std::get<SlotUpdate>(update);
    // Must follow the filling of result.update: only tables that priced one of its slots or the
    // relative currency count towards the date.
    const std::optional<Date> oldest =
        DateValue(OldestNbpDate(book, rates, result.update, book.relative));
    if (!oldest) return std::string("The rates tables price none of the currencies.");
    result.date = *oldest;
    // Slots without a rate are left without a day.
    for (int i = 0; i < kCurrencyCount; ++i)
        if (result.update.rate[static_cast<size_t>(i)])
            result.dayOf[static_cast<size_t>(i)] =
                DateValue(NbpDateOf(rates, SlotIsoCode(book, i)));
    return result;
}

}  // namespace moneta
