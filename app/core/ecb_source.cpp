#include "app/core/ecb_source.h"

namespace moneta {

RateSource EcbSource() {
    return {"ecb",
            kEcbSourceName,
            "Internet",
            "URL",
            kEcbDailyUrl,
            EcbRates,
            "the reference rates the European Central Bank publishes every working day (no account "
            "needed)",
            "Rates files (*.xml)"};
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
