// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/recalculate.h"

#include <gtest/gtest.h>

#include "app/core/currency_settings.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Checks how an amount in one currency becomes a text for each slot of the table. SetUp fills the
// inherited book with the default rates, a test may then change single rates, and run hands book
// and captions to Recalculate. The tests that call run look at the RecalcResult that comes back
// and at the texts left in captions. As captions lives in the fixture, a second run in one test
// starts from the texts of the first, which shows whether a refused run wrote anything.
class RecalculateTest : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The expected texts below rest on the rates of this table, such as 0.65 for slot 1 and
        // 107.01 for slot 8.
        CreateDefaultSettings(book);
    }
    RecalcResult run(std::string_view amount, int base,
                     std::string_view format = kDefaultDisplayFormat,
                     NumberSeparators seps = {'.', ','}) {
        return Recalculate(book, amount, base, format, seps, captions);
    }
    OutputCaptions captions;
};

// A caption is the amount times the slot's rate over the base's rate. With dollars at 1, the first
// text, 128., stands for a rate of 1.28. The '#' places drop out but the decimal point stays, and
// two spaces end the text.
TEST_F(RecalculateTest, HundredDollarsInTheDefaultTable) {
    ASSERT_EQ(run("100", kUsDollarSlot), RecalcResult::kDone);
    const char* expected[kCurrencyCount] = {
        "128.  ",     "65.  ",     "136.  ", "504.  ", "148.  ", "24,048.  ", "63.  ",
        "155,800.  ", "10,701.  ", "751.  ", "640.  ", "141.  ", "100.  ",    "100.  ",
    };
    for (int i = 0; i < kCurrencyCount; ++i) EXPECT_EQ(captions[i], expected[i]) << i;
    EXPECT_TRUE(messages.empty());
}

// With 0.65 as the base's rate, slot 13 gets 1 / 0.65 = 1.5385 and slot 8 gets 107.01 / 0.65 =
// 164.6308.
TEST_F(RecalculateTest, FromAnotherBaseCurrency) {
    ASSERT_EQ(run("1", 1), RecalcResult::kDone);  // one British Pound
    EXPECT_EQ(captions[13], "1.5385  ");
    EXPECT_EQ(captions[1], "1.  ");
    EXPECT_EQ(captions[8], "164.6308  ");
}

TEST_F(RecalculateTest, TextThatIsNoNumberCountsAsZero) {
    for (const char* amount : {"", "abc", "-"}) {
        ASSERT_EQ(run(amount, kUsDollarSlot), RecalcResult::kDone);
        for (const std::string& caption : captions) EXPECT_EQ(caption, "0.  ") << amount;
    }
}

// Slots run from 0 to 13, so 14 and -1 are no base at all, while slot 4 is a valid base whose rate
// cannot be divided by. Both cases are decided before a caption is written.
TEST_F(RecalculateTest, ZeroOrNegativeBaseRateLeavesTheCaptionsAlone) {
    ASSERT_EQ(run("100", kUsDollarSlot), RecalcResult::kDone);
    OutputCaptions before = captions;
    book[4].Rate = 0;
    EXPECT_EQ(run("5", 4), RecalcResult::kZeroBaseRate);
    book[4].Rate = -1.48;
    EXPECT_EQ(run("5", 4), RecalcResult::kZeroBaseRate);
    EXPECT_EQ(run("5", 14), RecalcResult::kBadBase);
    EXPECT_EQ(run("5", -1), RecalcResult::kBadBase);
    EXPECT_EQ(captions, before);
    EXPECT_TRUE(messages.empty());
}

// Amounts beyond the range of doubles are an overflow, not "Infinity" in a row.
TEST_F(RecalculateTest, RowBeyondTheRangeOfNumbersKeepsItsCaption) {
    ASSERT_EQ(run("1", kUsDollarSlot), RecalcResult::kDone);
    const std::string before = captions[7];
    book[7].Rate = 1e305;  // 100 of it lies beyond the range, 1 only once scaled by 10000
    EXPECT_EQ(run("100", kUsDollarSlot), RecalcResult::kRowOverflow);
    EXPECT_EQ(captions[7], before);
    EXPECT_EQ(captions[8], "10,701.  ");  // the other rows are converted
    EXPECT_EQ(captions[13], "100.  ");
    EXPECT_EQ(run("1", kUsDollarSlot), RecalcResult::kRowOverflow);
    EXPECT_EQ(RecalcErrorText(RecalcResult::kRowOverflow),
              "Invalid numberic format\rError #: 6: Overflow\r\ron line: 5");
    EXPECT_TRUE(messages.empty());
}

TEST_F(RecalculateTest, FactorBeyondTheRangeOfNumbersLeavesEveryCaption) {
    ASSERT_EQ(run("100", kUsDollarSlot), RecalcResult::kDone);
    const OutputCaptions before = captions;
    // 1e10 / 1e-300 is 1e310, past the largest double of about 1.8e308. The factor is shared by
    // the rows, so this overflow stops the run before the first of them.
    book[4].Rate = 1e-300;
    EXPECT_EQ(run("1e10", 4), RecalcResult::kFactorOverflow);
    EXPECT_EQ(captions, before);
    EXPECT_EQ(RecalcErrorText(RecalcResult::kFactorOverflow),
              "Invalid numberic format\rError #: 6: Overflow\r\ron line: 4");
    for (RecalcResult other :
         {RecalcResult::kDone, RecalcResult::kZeroBaseRate, RecalcResult::kBadBase})
        EXPECT_EQ(RecalcErrorText(other), "");
}

// An amount whose text lies beyond the range of numbers, too large or too small,
// is an overflow, not an amount of 0.
TEST_F(RecalculateTest, AmountBeyondTheRangeOfNumbersLeavesEveryCaption) {
    ASSERT_EQ(run("100", kUsDollarSlot), RecalcResult::kDone);
    const OutputCaptions before = captions;
    // 1e-400 lies below the smallest double, and 1e309xyz shows that letters after the number do
    // not hide its overflow.
    for (const char* amount : {"1e309", "-1e309", "1e-400", "1e309xyz"}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(run(amount, kUsDollarSlot), RecalcResult::kFactorOverflow);
        EXPECT_EQ(captions, before);
    }
    // Unlike the amounts above, this one is expected to get as far as the rows, so the result
    // names a row and not the factor.
    EXPECT_EQ(run("1.79769313486232E+308", kUsDollarSlot, "0.E+00"), RecalcResult::kRowOverflow);
}

// A display format with '%' that takes a converted amount beyond the range of
// numbers overflows that row; the row never shows letters.
TEST_F(RecalculateTest, PercentFormatBeyondTheRangeOverflowsTheRow) {
    book[12].Rate = 1e-6;
    // Each '%' multiplies the shown value by 100, so three of them turn 1 into 1000000.
    ASSERT_EQ(run("1", kUsDollarSlot, "0%%%"), RecalcResult::kDone);
    EXPECT_EQ(captions[13], "1000000%%%  ");
    const OutputCaptions before = captions;
    // Dollars: 1e303 fits, 1e303 * 100^3 does not; the custom slot's 1e297 still does.
    EXPECT_EQ(run("1e303", kUsDollarSlot, "0%%%"), RecalcResult::kRowOverflow);
    EXPECT_EQ(captions[13], before[13]);
    EXPECT_NE(captions[12], before[12]);
    // Would catch a text such as inf, nan or Infinity in a caption.
    for (const std::string& caption : captions)
        EXPECT_EQ(caption.find_first_of("abcdefghijklmnopqrstuvwxyzI"), std::string::npos)
            << caption;
}

TEST_F(RecalculateTest, OtherSlotsWithRateZeroShowZero) {
    // A zero rate is refused for the base alone; in another row it is a plain factor, and 100 * 0
    // is 0.
    book[12].Rate = 0;
    ASSERT_EQ(run("100", kUsDollarSlot), RecalcResult::kDone);
    EXPECT_EQ(captions[12], "0.  ");
}

TEST_F(RecalculateTest, DisplayFormatVariants) {
    ASSERT_EQ(run("0.45", kUsDollarSlot, "#,###,###,###.####"), RecalcResult::kDone);
    EXPECT_EQ(captions[13], ".45  ");
    ASSERT_EQ(run("0.45", kUsDollarSlot, "#,###,###,##0.0000"), RecalcResult::kDone);
    EXPECT_EQ(captions[13], "0.4500  ");
}

TEST_F(RecalculateTest, UserDecimalCharacterInAmountAndCaptions) {
    // The amount is read with the user's characters: 12,5 is 12.5, and 12.5 * 1558 = 19475 is
    // shown as 19.475, in slot 7. The display format itself keeps '.' and ',' in their fixed
    // roles.
    ASSERT_EQ(run("12,5", kUsDollarSlot, kDefaultDisplayFormat, {',', '.'}), RecalcResult::kDone);
    EXPECT_EQ(captions[13], "12,5  ");
    EXPECT_EQ(captions[7], "19.475,  ");
}

TEST_F(RecalculateTest, DisplayFormatComesFromTheOptions) {
    EXPECT_EQ(ReadDisplayFormat(iniPath()), "#,###,###,##0.####");
    // The second read must see this new value, so the format may not be remembered from the first.
    WriteSetting("Options", "Format", "#,###,###,##0.0000", iniPath());
    EXPECT_EQ(ReadDisplayFormat(iniPath()), "#,###,###,##0.0000");
}

TEST_F(RecalculateTest, IntlCharactersOfWinIni) {
    setSeparators(',', '.');
    EXPECT_EQ(GetIntlChar("Comma"), '.');
    EXPECT_EQ(GetIntlChar("Decimal"), ',');
    EXPECT_EQ(GetIntlChar(""), ',');
}

}  // namespace
