// SPDX-License-Identifier: GPL-3.0-or-later
// What the rate editor and the relative-currency dialog do with the table and the file.
#include "app/core/rate_editor.h"

#include <gtest/gtest.h>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/number_format.h"
#include "app/core/relative_currency.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;

// Drives the rate editor's operations on a currency table in memory and compares the result with
// the settings file. Typed rate texts are judged first; then the fixture's default table is
// rebased on another currency, saved, reloaded, reset and listed for changes. Rebasing alone
// touches memory, so several tests read the raw file values as well as the table to tell the two
// states apart.
struct RateTextCase {
    const char* name;
    const char* text;
    double rate;
    bool overLimit;
};

class RateTextTest : public ::testing::TestWithParam<RateTextCase> {};

TEST_P(RateTextTest, KeepsFourDecimalsAndTheLimit) {
    const RateEntry entry = JudgeRateText(GetParam().text, NumberSeparators{});
    EXPECT_EQ(entry.rate, GetParam().rate);
    EXPECT_EQ(entry.overLimit, GetParam().overLimit);
}

// Rounding comes before the limit is tested: 49999.9999 stays below it, while 49999.99995 rounds
// to 50000 and is over. A text that is no number gives 0 without the flag, but 1e999 gives 0 with
// it.
const RateTextCase kRateTexts[] = {
    {"FiveDecimalsRoundToFour", "1.23456", 1.2346, false},
    {"FourDecimalsStay", "0.6452", 0.6452, false},
    {"JustBelowTheLimit", "49999.9999", 49999.9999, false},
    {"TheLimit", "50000", 50000, true},
    {"RoundingUpToTheLimit", "49999.99995", 50000, true},
    {"NotANumberIsZero", "abc", 0, false},
    {"EmptyIsZero", "", 0, false},
    {"TrailingPoint", "12.", 12, false},
    {"BeyondTheRangeOfNumbers", "1e999", 0, true},
};
INSTANTIATE_TEST_SUITE_P(Texts, RateTextTest, ::testing::ValuesIn(kRateTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RateLimitMessage, NamesFiftyThousandAndTheRelativeCurrency) {
    EXPECT_EQ(RateLimitMessage("British Pounds"),
              "You cannot enter an exchange rate that is greater than 50,000 units per British "
              "Pounds.");
}

class RateTableTest : public moneta_test::CoreTest {
  protected:
    // Each test starts from the built-in rates against slot 13, US Dollars, with the table bound
    // to the test's own settings file.
    void SetUp() override {
        CoreTest::SetUp();
        CreateDefaultSettings(book);
        book.file = iniPath();
        book.relative = 13;
    }
};

TEST_F(RateTableTest, RebasingOnBritishPoundsDividesEveryRate) {
    // Every rate is divided by the pound's old rate of 0.65: the dollar becomes 1 / 0.65 = 1.5385,
    // the yen 107.01 / 0.65 = 164.6308 and the pound itself 1.
    ASSERT_EQ(RebaseRates(book, 1), RebaseResult::kDone);
    EXPECT_EQ(book.relative, 1);
    EXPECT_EQ(book[1].Rate, 1);
    EXPECT_EQ(Format(book[13].Rate, "#####0.0###", NumberSeparators{}), "1.5385");
    EXPECT_EQ(Format(book[8].Rate, "#####0.0###", NumberSeparators{}), "164.6308");
    EXPECT_DOUBLE_EQ(book[8].Rate / book[13].Rate, 107.01);               // ratios stay
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Relative Currency"), "13");  // memory only
}

TEST_F(RateTableTest, RebasingRefusals) {
    EXPECT_EQ(RebaseRates(book, 13), RebaseResult::kSameCurrency);
    // Slots run from 0 to 13, so 14 and -1 lie just outside at either end.
    EXPECT_EQ(RebaseRates(book, 14), RebaseResult::kBadSlot);
    EXPECT_EQ(RebaseRates(book, -1), RebaseResult::kBadSlot);
    book[12].Rate = 0;
    EXPECT_EQ(RebaseRates(book, 12), RebaseResult::kZeroRate);
    // A negative rate is refused with the same result as zero, since neither can serve as the
    // divisor.
    book[12].Rate = -2;
    EXPECT_EQ(RebaseRates(book, 12), RebaseResult::kZeroRate);
    // A refusal must leave both the rates and the relative index as they were.
    EXPECT_EQ(book[8].Rate, 107.01);
    EXPECT_EQ(book.relative, 13);
}

TEST_F(RateTableTest, SaveWritesRatesRoundedToFourDecimalsWithTheIndex) {
    // Taken before the rebasing, so that SaveRates receives the dollar-based table along with the
    // new one.
    const CurrencyBook before = book;
    ASSERT_EQ(RebaseRates(book, 1), RebaseResult::kDone);
    SaveRates(book, before);
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Relative Currency"), "1");
    EXPECT_EQ(RawValue(iniPath(), "Currency 13", "Rate"), "1.5385");  // 1.538461...: up
    EXPECT_EQ(RawValue(iniPath(), "Currency 6", "Rate"), "0.9692");   // 0.969230...: down
    EXPECT_EQ(RawValue(iniPath(), "Currency 1", "Rate"), "1.0");
    EXPECT_EQ(book[13].Rate, 1.5385);  // the table holds what the file holds
    // Table and file agree after the save, so the change list has nothing left to name.
    EXPECT_TRUE(EditorChangeList(book).empty());
}

TEST_F(RateTableTest, ReloadDropsARebasingThatWasNotSaved) {
    ASSERT_EQ(RebaseRates(book, 1), RebaseResult::kDone);
    // The file still holds index 13 and the old rates; reloading must bring back both, or the
    // rates would be read against the wrong currency.
    ReloadRates(book);
    EXPECT_EQ(book.relative, 13);
    EXPECT_EQ(book[13].Rate, 1);
    EXPECT_EQ(book[8].Rate, 107.01);
}

TEST_F(RateTableTest, ChangeListNamesARebasingThatChangedNoRate) {
    // Dividing by a rate of 1 leaves the numbers alone, so the list has to compare the relative
    // index as well as the rates.
    ASSERT_EQ(RebaseRates(book, 12), RebaseResult::kDone);  // Custom Currency's rate is 1
    EXPECT_EQ(EditorChangeList(book), "Relative Currency - from US Dollars to Custom Currency\n");
    book[8].Rate = 110;
    EXPECT_EQ(EditorChangeList(book),
              "Japanese Yen - from 107.01 to 110.0\nRelative Currency - from US Dollars to "
              "Custom Currency\n");
}

TEST_F(RateTableTest, ResetRestoresTheBuiltInTableAndKeepsTheOptions) {
    // Values that differ from the defaults are put straight into the file, so the reset has
    // something to undo there. The Options entry is the one that has to survive.
    WriteSetting("Options", "Format", "0.00", iniPath());
    WriteSetting("Currency 3", "Name", "Swiss Francs", iniPath());
    WriteSetting("Moneta", "Relative Currency", "1", iniPath());
    WriteSetting("Moneta", "Base Currency", "5", iniPath());
    WriteSetting("Moneta", "Last Rate Change", "1 May 2026", iniPath());
    LoadCurrencies(book);
    // Makes the table in memory agree with the index 1 in the file before the reset.
    book.relative = 1;
    ResetRates(book);
    EXPECT_EQ(book.relative, 13);
    EXPECT_EQ(book[3].Name, "French Francs");
    EXPECT_EQ(book[8].Rate, 107.01);
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Relative Currency"), "13");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Base Currency"), "13");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "4 April 96");
    EXPECT_EQ(RawValue(iniPath(), "Options", "Format"), "0.00");
}

TEST_F(RateTableTest, StoredRelativeIndex) {
    EXPECT_EQ(StoredRelativeCurrency(iniPath()), 13);
    WriteSetting("Moneta", "Relative Currency", "40", iniPath());
    EXPECT_EQ(StoredRelativeCurrency(iniPath()), 13);  // names no slot
    WriteSetting("Moneta", "Relative Currency", "", iniPath());
    EXPECT_EQ(StoredRelativeCurrency(iniPath()), 0);  // absent: the key table's default
}

TEST_F(RateTableTest, StartUpTakesTheStoredRelativeCurrency) {
    WriteSetting("Moneta", "Relative Currency", "1", iniPath());
    // Starts from another index than the stored one, so a 1 afterwards can come only from the
    // file.
    book.relative = 13;
    StartUp(book);
    EXPECT_EQ(book.relative, 1);
}

TEST(RateEditorTexts, Questions) {
    // The change list brings its own line end; the one line feed added after it makes the blank
    // line before the question.
    EXPECT_EQ(SaveChangesQuestion("Japanese Yen - from 107.01 to 110.0\n"),
              "Japanese Yen - from 107.01 to 110.0\n\nSave these rate changes?");
    EXPECT_EQ(ResetQuestion(),
              "You are about to reset ALL the exchange\nrates to their original values that are "
              "stored\nin this program.  These values were current\nas of February 2, 1996.\n\n"
              "This action cannot be undone.\n\nARE YOU SURE YOU WANT TO DO THIS?");
}

}  // namespace
