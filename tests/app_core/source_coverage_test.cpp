// SPDX-License-Identifier: GPL-3.0-or-later
// What the sources cover of the 86 built-in currencies, counted from the
// built-in table and the codes each source publishes.
#include "app/core/source_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "app/core/builtin_currencies.h"
#include "app/core/iso_codes.h"

namespace {

using namespace moneta;

// Checks which of the built-in currency flags the "ecb" and "nbp" sources cover. FlagsOf finds a
// source in BuiltInCoverage by its keyword and returns its flags; an unknown keyword fails the
// test and gives an empty list. A flag is an index into BuiltInCurrencies. The tests run set_union
// and binary_search over the lists, so each list has to be in ascending order for the results to
// mean anything.
std::vector<int> FlagsOf(std::string_view keyword) {
    for (const SourceCoverage& source : BuiltInCoverage())
        if (source.keyword == keyword) return source.flags;
    ADD_FAILURE() << "no source " << keyword;
    return {};
}

TEST(SourceCoverage, CountsOfTheBuiltInCurrencies) {
    const std::vector<int> ecb = FlagsOf("ecb");
    const std::vector<int> nbp = FlagsOf("nbp");
    std::vector<int> both;
    std::set_union(ecb.begin(), ecb.end(), nbp.begin(), nbp.end(), std::back_inserter(both));
    int withCode = 0;
    for (int flag = 0; flag < kFlagCount; ++flag) withCode += !IsoCodeOfFlag(flag).empty();
    std::cout << "of " << kFlagCount << " built-in rows (" << withCode
              << " with a currency code): ECB " << ecb.size() << ", NBP " << nbp.size()
              << ", both together " << both.size() << "\n";
    // 86 rows less 1, 4 and 1 leave 80.
    EXPECT_EQ(withCode, 80);  // less the user's own, the four commodities and the blank
    EXPECT_EQ(ecb.size(), 41u);
    EXPECT_EQ(nbp.size(), 78u);
    // The union is no larger than NBP's own 78, so each of the 41 ECB flags is among NBP's too.
    EXPECT_EQ(both.size(), 78u);
}

TEST(SourceCoverage, TheCurrenciesTheEuroReplacedComeThroughItsRate) {
    for (std::string_view keyword : {"ecb", "nbp"}) {
        const std::vector<int> flags = FlagsOf(keyword);
        for (int legacy : {3, 5, 14, 24, 29, 34, 53, 60, 78, 79, 80, 81})  // BEF ... DEM
            EXPECT_TRUE(std::binary_search(flags.begin(), flags.end(), legacy))
                << keyword << " " << BuiltInCurrencies[static_cast<size_t>(legacy)].szName;
    }
}

TEST(SourceCoverage, OnlyCurrenciesNoBankQuotesAreLeftOver) {
    std::vector<std::string> names;
    for (int flag : UncoveredBuiltIns())
        names.push_back(BuiltInCurrencies[static_cast<size_t>(flag)].szName);
    // The comparison is by order as well as by content, so the names must come in the order
    // UncoveredBuiltIns gives their flags.
    EXPECT_EQ(names, (std::vector<std::string>{"Russian Rubles", "Ecuador Sucre"}));
}

TEST(SourceCoverage, RowsWithoutACodeAreNeverCovered) {
    // These six flags are the difference between the 86 rows and the 80 with a code.
    for (const SourceCoverage& source : BuiltInCoverage())
        for (int flag : {0, 40, 41, 42, 43, 85})
            EXPECT_FALSE(std::binary_search(source.flags.begin(), source.flags.end(), flag))
                << source.keyword << " " << flag;
}

}  // namespace
