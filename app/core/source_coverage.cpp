// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/source_coverage.h"

#include <algorithm>

#include "app/core/builtin_currencies.h"
#include "app/core/iso_codes.h"
#include "app/core/rate_sources.h"
#include "app/core/reference_rates.h"

namespace moneta {

namespace {

// Works out which built-in currencies each rate source can price, and which of them none can.
// Covered tests the code of each flag against one source's list, BuiltInCoverage repeats that for
// the whole table, and UncoveredBuiltIns looks for flags missing from every result. The lookups
// are binary searches: a source's codes must be sorted, and the flag lists are because Covered
// adds flags in ascending order.
bool Publishes(const std::vector<std::string_view>& codes, std::string_view iso) {
    return std::binary_search(codes.begin(), codes.end(), iso);
}

// A source prices its own codes (the one it quotes against among them), and
// through the euro the currencies the euro replaced.
std::vector<int> Covered(const std::vector<std::string_view>& codes) {
    static const ReferenceRates kNone;
    std::vector<int> flags;
    for (int flag = 0; flag < kFlagCount; ++flag) {
        const std::string_view iso = IsoCodeOfFlag(flag);
        if (iso.empty()) continue;
        // A source that lists EUR covers a replaced currency even when it does not list that
        // currency's own code.
        const bool throughEuro = UnitsPerEuro(kNone, iso) && Publishes(codes, "EUR");
        if (Publishes(codes, iso) || throughEuro) flags.push_back(flag);
    }
    return flags;
}

}  // namespace

std::vector<SourceCoverage> BuiltInCoverage() {
    std::vector<SourceCoverage> coverage;
    for (const RateSource& source : RateSources())
        coverage.push_back({source.keyword, source.name, Covered(source.codes)});
    return coverage;
}

std::vector<int> UncoveredBuiltIns() {
    const std::vector<SourceCoverage> sources = BuiltInCoverage();
    std::vector<int> uncovered;
    for (int flag = 0; flag < kFlagCount; ++flag) {
        // A flag without a currency code is left out, not reported as uncovered.
        if (IsoCodeOfFlag(flag).empty()) continue;
        const bool covered =
            std::any_of(sources.begin(), sources.end(), [&](const SourceCoverage& s) {
                return std::binary_search(s.flags.begin(), s.flags.end(), flag);
            });
        if (!covered) uncovered.push_back(flag);
    }
    return uncovered;
}

}  // namespace moneta
