// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/quote_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace moneta;

// Checks how quote text becomes a number and how that number becomes an exchange rate. A table of
// texts goes through ParseQuoteText one case at a time; the other tests take the scale from the
// ticker's last character and combine quote, scale and carrier rate. Input that cannot be used
// must give an empty optional, not a zero or an infinity.
struct TextCase {
    const char* name;
    const char* text;
    std::optional<double> value;
};

class QuoteText : public ::testing::TestWithParam<TextCase> {};

TEST_P(QuoteText, ReadsOnlyAWholeNumber) {
    const TextCase& c = GetParam();
    EXPECT_EQ(ParseQuoteText(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuoteText,
    ::testing::Values(
        TextCase{"decimal", "155.00", 155.0}, TextCase{"whole", "93", 93.0},
        TextCase{"blanks_around", "  1.5 ", 1.5}, TextCase{"leading_point", ".65", 0.65},
        TextCase{"trailing_point", "1558.", 1558.0}, TextCase{"exponent", "6.4516E-01", 0.64516},
        TextCase{"plus_sign", "+2", 2.0}, TextCase{"negative", "-3", -3.0},
        TextCase{"empty", "", std::nullopt}, TextCase{"blank", "   ", std::nullopt},
        TextCase{"not_available", "Not Available.", std::nullopt},
        TextCase{"fraction", "154 7/8", std::nullopt},
        TextCase{"comma_decimal", "1,5", std::nullopt},
        TextCase{"two_points", "1.2.3", std::nullopt}, TextCase{"two_signs", "+-1", std::nullopt},
        TextCase{"bare_exponent", "1E", std::nullopt}, TextCase{"overflow", "1E999", std::nullopt},
        TextCase{"nan_word", "nan", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteDivisorTest, LastCharacterOfTheTickerSelectsTheScale) {
    EXPECT_EQ(QuoteDivisor("XRBP2"), 100);
    EXPECT_EQ(QuoteDivisor("XRIL3"), 1000);
    EXPECT_EQ(QuoteDivisor("XJY 4"), 10000);
    // The digit 9 selects no scale of its own and an empty ticker has no last character; both fall
    // back to 100.
    EXPECT_EQ(QuoteDivisor("EDA 9"), 100);
    EXPECT_EQ(QuoteDivisor(""), 100);
    // Just the scale digit is cut off. The blank before it belongs to the symbol and must stay.
    EXPECT_EQ(QuoteSymbol("XJY 4"), "XJY ");
    EXPECT_EQ(QuoteSymbol("EDA"), "EDA");
}

TEST(QuoteToRate, UsableQuotesGiveRatesAndNothingElseDoes) {
    // The rate is divisor / quote * carrier rate: 100 / 155 = 0.645161, and 10000 / 93 * 1.6 =
    // 172.043.
    EXPECT_NEAR(*RateFromQuote(155, 100, 1), 0.645161, 1e-6);
    EXPECT_NEAR(*RateFromQuote(93, 10000, 1.6), 172.043, 1e-3);
    EXPECT_NEAR(*CarrierRate(160, 100), 1.6, 1e-9);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -0.0, -155.0, nan, inf}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(RateFromQuote(bad, 100, 1));
        EXPECT_FALSE(CarrierRate(bad, 100));
    }
    // 10000 / 1e-320 is about 1e324, beyond the range of a double, although the quote itself is
    // positive and finite.
    EXPECT_FALSE(RateFromQuote(1e-320, 10000, 1)) << "a quote so small the rate overflows";
    EXPECT_FALSE(RateFromQuote(155, 100, 0)) << "no carrier rate";
}

}  // namespace
