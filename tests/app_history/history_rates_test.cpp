// SPDX-License-Identifier: GPL-3.0-or-later
// Rates on a past day and over time, from a real history file holding the
// bank's days against the euro and Moneta's own saves against US Dollars.
#include "app/history/history_rates.h"

#include <gtest/gtest.h>

#include "tests/app_history/history_test_support.h"
#include "tests/support/row_name.h"

namespace {

using moneta::HistoricRate;

// Fixture with one open store that SetUp fills for each test. The tests read it through RatesOn or
// RateHistory, and a test may add days of its own without disturbing the others.
class HistoryRates : public moneta_test::HistoryTest {
  protected:
    void SetUp() override {
        HistoryTest::SetUp();
        store = OpenStore();
        ASSERT_TRUE(store);
        // Each entry is day, source, quote currency and the units of each code for one unit of
        // that quote. The gaps carry the cases: GBP is missing on 2017-03-10, Oil is quoted only
        // in USD, and GRD has a market rate of 336.5 in 2000 but none in 2017.
        auto added = store->Add({
            {"1996-04-04",
             "hand",
             "USD",
             {{"JPY", 107.01}, {"DEM", 1.48}, {"GRD", 240.48}, {"Oil", 20}}},
            {"2000-06-01", "ecb", "EUR", {{"USD", 0.9}, {"JPY", 100}, {"GRD", 336.5}}},
            {"2017-03-08", "ecb", "EUR", {{"USD", 1.0556}, {"JPY", 120.65}, {"GBP", 0.86753}}},
            {"2017-03-09", "ecb", "EUR", {{"USD", 1.0545}, {"JPY", 121.0}, {"GBP", 0.8668}}},
            {"2017-03-10", "ecb", "EUR", {{"USD", 1.0606}, {"JPY", 121.7}}},
            {"2017-03-10", "hand", "USD", {{"Oil", 48.5}}},
        });
        ASSERT_TRUE(std::holds_alternative<moneta::AddedCount>(added));
    }
    std::map<std::string, HistoricRate> RatesOn(const std::string& day, const std::string& anchor,
                                                const std::vector<std::string>& codes) {
        auto rates = moneta::RatesOnDay(*store, day, anchor, codes);
        // The extra parentheses are needed: the comma between the template arguments would
        // otherwise split the macro's argument.
        EXPECT_TRUE((std::holds_alternative<std::map<std::string, HistoricRate>>(rates)));
        // After a failed lookup std::get throws, so the test ends here instead of going on with an
        // empty map.
        return std::get<std::map<std::string, HistoricRate>>(rates);
    }
    std::unique_ptr<moneta::HistoryStore> store;
};

struct DatedCase {
    const char* name;
    const char* day;
    const char* code;  // per one unit of the anchor
    const char* anchor;
    double value;  // 0: no rate by then
    // The day of the older of the two rates used. GBP of 2017-03-09 over USD of 2017-03-10 is
    // reported as 2017-03-09.
    const char* usedDay;
    const char* source;
};

// Expected values are written as the sums that lead to them. JPY per USD is JPY per EUR over USD
// per EUR, 120.65 / 1.0556 = about 114.2952; Oil per EUR multiplies instead, 48.5 * 1.0606 =
// 51.4391. FRF per DEM needs no stored rate, 6.55957 / 1.95583 = about 3.3539, and so reports the
// day asked for and the source "fixed".
const DatedCase kDatedCases[] = {
    {"day with rates, both against the euro", "2017-03-08", "JPY", "USD", 120.65 / 1.0556,
     "2017-03-08", "ecb"},
    {"weekend takes the Friday", "2017-03-11", "JPY", "USD", 121.7 / 1.0606, "2017-03-10", "ecb"},
    {"currency missing on the newest day takes its own latest", "2017-03-10", "GBP", "USD",
     0.8668 / 1.0606, "2017-03-09", "ecb"},
    {"before the bank's days the hand-typed rates", "1998-12-31", "JPY", "USD", 107.01,
     "1996-04-04", "hand"},
    {"day before the first observation", "1996-04-03", "JPY", "USD", 0, "", ""},
    {"German DEM through the euro's fixed rate", "2017-03-08", "DEM", "USD", 1.95583 / 1.0556,
     "2017-03-08", "ecb"},
    {"German DEM before the euro", "1998-01-01", "DEM", "USD", 1.48, "1996-04-04", "hand"},
    {"Greek drachma before it was fixed has its market rate", "2000-06-01", "GRD", "USD",
     336.5 / 0.9, "2000-06-01", "ecb"},
    {"Greek drachma after it was fixed", "2017-03-08", "GRD", "USD", 340.750 / 1.0556, "2017-03-08",
     "ecb"},
    {"two legacy currencies rest on the fixed rates alone", "2017-03-08", "FRF", "DEM",
     6.55957 / 1.95583, "2017-03-08", "fixed"},
    {"a name typed by hand, against the euro through US Dollars", "2017-03-10", "Oil", "EUR",
     48.5 * 1.0606, "2017-03-10", "hand"},
    {"the anchor itself", "1900-01-01", "USD", "USD", 1, "1900-01-01", ""},
};

class DatedRate : public HistoryRates, public ::testing::WithParamInterface<DatedCase> {};

TEST_P(DatedRate, LatestObservationOnOrBeforeTheDay) {
    const DatedCase& c = GetParam();
    auto rates = RatesOn(c.day, c.anchor, {c.code});
    auto found = rates.find(c.code);
    // With no rate by that day the code is left out of the map; it does not come back with the
    // value 0. The day and source of the row are not looked at.
    if (c.value == 0) {
        EXPECT_EQ(found, rates.end());
        return;
    }
    ASSERT_NE(found, rates.end());
    // The tolerance is relative, so that small and large rates are held to the same precision; for
    // 114.3 it is about 1.1e-10.
    EXPECT_NEAR(found->second.value, c.value, c.value * 1e-12);
    EXPECT_EQ(found->second.day, c.usedDay);
    EXPECT_EQ(found->second.source, c.source);
}

INSTANTIATE_TEST_SUITE_P(Cases, DatedRate, ::testing::ValuesIn(kDatedCases),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

TEST_F(HistoryRates, NewerChainWinsOverAnOlderDirectOne) {
    // Oil against US Dollars directly of 1996, or through the euro of 2017: the 2017 one.
    ASSERT_TRUE(std::holds_alternative<moneta::AddedCount>(
        store->Add({{"2017-03-09", "ecb", "EUR", {{"Oil", 50.0}}}})));
    // Three Oil rates compete: 20 by hand in 1996, 48.5 by hand on 2017-03-10, which is after the
    // day asked for, and the one just added. The last wins, 50 / 1.0545 = about 47.416.
    auto rates = RatesOn("2017-03-09", "USD", {"Oil"});
    // Checked before the map is indexed, since operator[] would insert a default entry for a
    // missing code.
    ASSERT_EQ(rates.count("Oil"), 1u);
    EXPECT_NEAR(rates["Oil"].value, 50.0 / 1.0545, 1e-9);
    EXPECT_EQ(rates["Oil"].day, "2017-03-09");
}

TEST_F(HistoryRates, HistoryHasAPointOnEveryDayItWasObserved) {
    auto history = moneta::RateHistory(*store, {"JPY", "Oil"}, "USD", "", "");
    ASSERT_TRUE((
        std::holds_alternative<std::map<std::string, std::vector<moneta::HistoryPoint>>>(history)));
    auto& points = std::get<std::map<std::string, std::vector<moneta::HistoryPoint>>>(history);
    std::vector<std::string> jpyDays;
    for (const auto& p : points["JPY"]) jpyDays.push_back(p.day + " " + p.source);
    EXPECT_EQ(jpyDays,
              (std::vector<std::string>{"1996-04-04 hand", "2000-06-01 ecb", "2017-03-08 ecb",
                                        "2017-03-09 ecb", "2017-03-10 ecb"}));
    // Points come oldest first, so index 2 is 2017-03-08. USD is read from the same day's euro
    // rates.
    EXPECT_NEAR(points["JPY"][2].value, 120.65 / 1.0556, 1e-9);
    std::vector<std::string> oilDays;
    for (const auto& p : points["Oil"]) oilDays.push_back(p.day);
    // Oil gets no point on days when only USD or JPY was observed, although the anchor moved
    // against the euro on them.
    EXPECT_EQ(oilDays, (std::vector<std::string>{"1996-04-04", "2017-03-10"}));
}

TEST_F(HistoryRates, HistoryBetweenTwoDaysStartsWithWhatWasLatestBefore) {
    // The window is a single day with an observation of its own, so neither 2017-03-08 nor
    // 2017-03-10 adds a point: 121.0 / 1.0545 = about 114.746.
    auto history = moneta::RateHistory(*store, {"JPY"}, "USD", "2017-03-09", "2017-03-09");
    auto& points = std::get<std::map<std::string, std::vector<moneta::HistoryPoint>>>(history);
    // Has to stop the test on a wrong size, because the lines below index the first point.
    ASSERT_EQ(points["JPY"].size(), 1u);
    EXPECT_EQ(points["JPY"][0].day, "2017-03-09");
    EXPECT_NEAR(points["JPY"][0].value, 121.0 / 1.0545, 1e-9);
}

}  // namespace
