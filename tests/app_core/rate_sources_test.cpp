// SPDX-License-Identifier: GPL-3.0-or-later
// The table of rate sources: the bank's row, and a source added from one row
// that the command line, the file reader and the displayed name all take.
#include "app/core/rate_sources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/cli/reference_update_mode.h"
#include "app/core/currency_settings.h"
#include "app/core/internet_update.h"
#include "app/core/iso_codes.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;

// A source of the test's own: a first line "DAY YYYY-MM-DD", then "ISO units"
// lines, units per US Dollar.
std::variant<SourceRates, std::string> PerDollarLines(const CurrencyBook& book,
                                                      std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string word, day;
    if (!(in >> word >> day) || word != "DAY") return std::string("Not a per-dollar list.");
    const std::optional<Date> date = DateValue(day);
    if (!date) return std::string("No day.");
    SourceRates rates{*date, {}};
    std::string iso;
    double units = 0;
    while (in >> iso >> units)
        for (int i = 0; i < kCurrencyCount; ++i)
            if (SlotIsoCode(book, i) == iso) rates.update.rate[static_cast<size_t>(i)] = units;
    return rates;
}

class RateSourcesTest : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp(book));
        listPath = winDir() + "/per-dollar.txt";
        std::ofstream(listPath) << "DAY 2026-12-21\nGBP 0.7891\n";
        if (!FindRateSource("perdollar"))
            AddRateSource({"perdollar",
                           "Per-Dollar Bank",
                           "PerDollar",
                           "Address",
                           listPath,
                           PerDollarLines,
                           "a list of rates per US Dollar",
                           "Lists (*.txt)",
                           {},
                           nullptr,
                           {},
                           nullptr});
    }
    std::string listPath;
};

TEST_F(RateSourcesTest, TheBanksRowIsTheDefault) {
    EXPECT_EQ(DefaultRateSource().keyword, "ecb");
    EXPECT_EQ(FindRateSource("ecb"), &DefaultRateSource());
    EXPECT_EQ(FindRateSource("nosuch"), nullptr);
    EXPECT_EQ(SourceAddress(DefaultRateSource(), book.file), kEcbDailyUrl);
}

TEST_F(RateSourcesTest, ASourceFromOneRowIsOfferedReadNamedAndSaved) {
    const RateSource* row = FindRateSource("perdollar");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(SourceKeywords().find("ecb|"), std::string::npos);
    EXPECT_NE(SourceKeywords().find("perdollar"), std::string::npos);
    EXPECT_EQ(SourceAddress(*row, book.file), listPath);
    EXPECT_EQ(SourceDisplayName(listPath), "Per-Dollar Bank");
    // A file of its format is read by its parser, though the bank's is first.
    auto plan = PlanFileUpdate(book, "DAY 2026-12-21\nGBP 0.7891\n");
    ASSERT_TRUE(std::holds_alternative<ReferencePlan>(plan));
    EXPECT_EQ(std::get<ReferencePlan>(plan).from, row);
    // The command line takes its keyword; its address comes from its settings key.
    WriteSetting("PerDollar", "Address", listPath, book.file);
    ReferenceUpdateOptions options;
    options.source = "perdollar";
    options.asked = std::vector<int>{1};
    EXPECT_EQ(RunReferenceUpdate(options), 0);
    std::fflush(stdout);
    EXPECT_EQ(RawValue(book.file, "Currency 1", "Rate"), ".7891");
    EXPECT_EQ(RawValue(book.file, "Moneta", "Last Rate Change"), "21 December 2026");
    EXPECT_EQ(RawValue(book.file, "Moneta", "Rate Source"), listPath);
}

}  // namespace
