// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/builtin_currencies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using moneta::BuiltInCurrencies;

TEST(BuiltInCurrencies, EveryRowSitsAtItsFlagIndex) {
    // With 86 rows the flags run from 0 to 85, and indexing by flag, as the last test does, finds
    // the right row.
    ASSERT_EQ(BuiltInCurrencies.size(), 86u);
    for (size_t i = 0; i < BuiltInCurrencies.size(); ++i) {
        EXPECT_EQ(BuiltInCurrencies[i].iFlag, static_cast<int>(i));
    }
}

TEST(BuiltInCurrencies, TickersAreFourCharactersAndAScaleDigit) {
    for (const auto& row : BuiltInCurrencies) {
        std::string ticker = row.szTicker;
        // A row without a ticker must have a zero rate, and has no characters for the checks below
        // to look at.
        if (ticker.empty()) {
            EXPECT_EQ(row.fRate, 0) << row.szName;
            continue;
        }
        // This ends the test on a wrong length, because the next line reads the fifth character.
        ASSERT_EQ(ticker.size(), 5u) << row.szName;
        EXPECT_TRUE(ticker[4] == '2' || ticker[4] == '3' || ticker[4] == '4') << row.szName;
        EXPECT_GT(row.fRate, 0) << row.szName;
    }
}

TEST(BuiltInCurrencies, TrickyRowsAreExactlyAsUsersKnowThem) {
    struct {
        int flag;
        const char* name;
        double rate;
        const char* ticker;
    } rows[] = {
        {1, "Argentine Pesos", 1.0, "XRAA2"},
        {2, "Australian Dollars", 1.28, "EDA 2"},
        {4, "Brazilian Reals", 0.9865, "XBZR2"},
        {11, "E.C.U.", 0.7956, "ECU 2"},
        {14, "Finish Markkaa", 4.63, "XFMK2"},
        {27, "Philippine Pesos", 26.15, "PPSX4"},
        {31, "Saudi Arabian Riyals", 3.7504, "XSAR2"},
        {38, "U.A.E. Dirhams", 3.671, "XRUA2"},
        {39, "Vietnamese Dongs", 10830, "XRVT4"},
        {40, "Oil", 0, ""},
        {43, "Sugar", 0, ""},
        {46, "Venezuelan Bolivar", 465.0, "VPSX4"},
        {50, "Lebanonese Pounds", 1582, "XRLB4"},
        {55, "Turkish Lira", 71255, "XTUR4"},
        {56, "Uruguanan Peso", 7.53, "XRUR2"},
        {62, "Paraguanian Guarani", 1992, "XRPR4"},
        {73, "Sudanian Pounds", 84.25, "XRSN4"},
        {75, "Tunisian Dinar", 0.9453, "XRTU2"},
        {76, "Japanese Yen", 107.01, "XJY 4"},
        {77, "British Pounds", 0.65, "XRBP2"},
        {79, "Italian Lire", 1558, "XRIL4"},
        {83, "Canadian Dollars", 1.36, "XRCD2"},
        {84, "Mexican Pesos", 7.51, "XRNM2"},
        {85, "", 0, ""},
        {0, "", 0, ""},
    };
    for (const auto& r : rows) {
        const auto& row = BuiltInCurrencies[r.flag];
        EXPECT_STREQ(row.szName, r.name) << r.flag;
        // Rates are compared exactly, with no tolerance, so an edited figure must be changed here
        // as well.
        EXPECT_EQ(row.fRate, r.rate) << r.flag;
        EXPECT_STREQ(row.szTicker, r.ticker) << r.flag;
    }
}

}  // namespace
