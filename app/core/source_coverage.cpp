#include "app/core/source_coverage.h"

#include <algorithm>

#include "app/core/builtin_currencies.h"
#include "app/core/internet_update.h"
#include "app/core/iso_codes.h"
#include "app/core/nbp_update.h"
#include "app/core/reference_rates.h"

namespace moneta {

namespace {

bool Publishes(const std::vector<std::string_view>& codes, std::string_view iso) {
    return std::binary_search(codes.begin(), codes.end(), iso);
}

// A source prices its own codes, the currency it quotes against, and through
// the euro the currencies the euro replaced.
std::vector<int> Covered(const std::vector<std::string_view>& codes, std::string_view base) {
    static const ReferenceRates kNone;
    std::vector<int> flags;
    for (int flag = 0; flag < kFlagCount; ++flag) {
        const std::string_view iso = IsoCodeOfFlag(flag);
        if (iso.empty()) continue;
        const bool throughEuro = UnitsPerEuro(kNone, iso) && (base == "EUR" || Publishes(codes, "EUR"));
        if (iso == base || Publishes(codes, iso) || throughEuro) flags.push_back(flag);
    }
    return flags;
}

}  // namespace

const std::vector<std::string_view>& EcbPublishedCodes() {
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> all = {
            "USD", "JPY", "CZK", "DKK", "GBP", "HUF", "PLN", "RON", "SEK", "CHF",
            "ISK", "NOK", "TRY", "AUD", "BRL", "CAD", "CNY", "HKD", "IDR", "ILS",
            "INR", "KRW", "MXN", "MYR", "NZD", "PHP", "SGD", "THB", "ZAR",
        };
        std::sort(all.begin(), all.end());
        return all;
    }();
    return codes;
}

std::vector<SourceCoverage> BuiltInCoverage() {
    return {{"ecb", kEcbSourceName, Covered(EcbPublishedCodes(), "EUR")},
            {"nbp", kNbpSourceName, Covered(NbpPublishedCodes(), "PLN")}};
}

std::vector<int> UncoveredBuiltIns() {
    const std::vector<SourceCoverage> sources = BuiltInCoverage();
    std::vector<int> uncovered;
    for (int flag = 0; flag < kFlagCount; ++flag) {
        if (IsoCodeOfFlag(flag).empty()) continue;
        const bool covered = std::any_of(sources.begin(), sources.end(), [&](const SourceCoverage& s) {
            return std::binary_search(s.flags.begin(), s.flags.end(), flag);
        });
        if (!covered) uncovered.push_back(flag);
    }
    return uncovered;
}

}  // namespace moneta
