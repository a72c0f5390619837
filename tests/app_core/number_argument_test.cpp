// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/number_argument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using moneta_cli::DecimalArgument;
using moneta_cli::Sign;
using moneta_cli::WholeArgument;

// Checks how number arguments are taken from text, with one table for decimals and one for whole
// numbers. A decimal comes back as plain text with a point as its sign, whatever sign the settings
// use, while a whole number comes back as an int within given bounds. Text that breaks the rule
// gives an empty optional, so each row states either the expected result or a refusal.
struct DecimalRow {
    const char* name;
    const char* text;
    char decimal;  ///< the settings' decimal sign
    Sign sign;
    std::optional<std::string> plain;  ///< nullopt: refused
};

// Prints the row's name in a failure, which GoogleTest would otherwise show as raw bytes.
void PrintTo(const DecimalRow& row, std::ostream* out) {
    *out << row.name;
}

// Only the decimal sign is rewritten: "12,5" becomes "12.5", while ".5" and "1558." stay as they
// are. The point is taken under any settings, the comma only where the settings use it, and so
// "1,234" is refused under a point instead of being read as thousands. The 58-digit number passes
// because the result is text, with no numeric type to overflow.
const DecimalRow kDecimalRows[] = {
    {"Digits", "100", '.', Sign::kNone, "100"},
    {"Point", "12.5", '.', Sign::kNone, "12.5"},
    {"PointWhereTheSettingsUseAComma", "12.5", ',', Sign::kNone, "12.5"},
    {"CommaWhereTheSettingsUseIt", "12,5", ',', Sign::kNone, "12.5"},
    {"CommaWhereTheSettingsUseAPoint", "12,5", '.', Sign::kNone, std::nullopt},
    {"OtherSignOfTheSettings", "12'5", '\'', Sign::kNone, "12.5"},
    {"LeadingPoint", ".5", '.', Sign::kNone, ".5"},
    {"TrailingPoint", "1558.", '.', Sign::kNone, "1558."},
    {"PointAndCommaBoth", "1,234.5", ',', Sign::kNone, std::nullopt},
    {"TwoPoints", "1.2.3", '.', Sign::kNone, std::nullopt},
    {"GroupedThousands", "1,234", '.', Sign::kNone, std::nullopt},
    {"Exponent", "1e5", '.', Sign::kNone, std::nullopt},
    {"ExponentUpperCase", "1.5E+3", '.', Sign::kNone, std::nullopt},
    {"BlankInside", "12 5", '.', Sign::kNone, std::nullopt},
    {"LeadingBlank", " 12", '.', Sign::kNone, std::nullopt},
    {"TrailingBlank", "12 ", '.', Sign::kNone, std::nullopt},
    {"Empty", "", '.', Sign::kNone, std::nullopt},
    {"PointAlone", ".", '.', Sign::kNone, std::nullopt},
    {"MinusForARate", "-2", '.', Sign::kNone, std::nullopt},
    {"MinusForAnAmount", "-2.5", '.', Sign::kMinusAllowed, "-2.5"},
    {"MinusAlone", "-", '.', Sign::kMinusAllowed, std::nullopt},
    {"TwoMinuses", "--2", '.', Sign::kMinusAllowed, std::nullopt},
    {"PlusSign", "+2", '.', Sign::kMinusAllowed, std::nullopt},
    {"Infinity", "inf", '.', Sign::kMinusAllowed, std::nullopt},
    {"HexNumber", "0x10", '.', Sign::kNone, std::nullopt},
    {"BeyondTheRangeIsStillANumber", "1797693134862320000000000000000000000000000000000000000000",
     '.', Sign::kNone, "1797693134862320000000000000000000000000000000000000000000"},
};

class DecimalArgumentRows : public ::testing::TestWithParam<DecimalRow> {};

TEST_P(DecimalArgumentRows, FollowsTheOneRule) {
    const DecimalRow& row = GetParam();
    // An empty optional equals only another empty one, so this single comparison covers both
    // refusals and accepted text.
    EXPECT_EQ(DecimalArgument(row.text, row.decimal, row.sign), row.plain);
}

INSTANTIATE_TEST_SUITE_P(Numbers, DecimalArgumentRows, ::testing::ValuesIn(kDecimalRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct WholeRow {
    const char* name;
    const char* text;
    std::optional<int> value;  ///< in 0..13
};

void PrintTo(const WholeRow& row, std::ostream* out) {
    *out << row.name;
}

// Both ends of the range belong to it, and a leading zero does not change the value: "07" is 7.
// The 23-digit row is far too large for an int and must be refused, not wrapped into the range.
const WholeRow kWholeRows[] = {
    {"Lowest", "0", 0},
    {"Highest", "13", 13},
    {"LeadingZero", "07", 7},
    {"AboveTheRange", "14", std::nullopt},
    {"FarAboveTheRange", "99999999999999999999999", std::nullopt},
    {"Point", "3.0", std::nullopt},
    {"Exponent", "1e1", std::nullopt},
    {"Minus", "-1", std::nullopt},
    {"Plus", "+1", std::nullopt},
    {"Blank", " 1", std::nullopt},
    {"Empty", "", std::nullopt},
};

class WholeArgumentRows : public ::testing::TestWithParam<WholeRow> {};

TEST_P(WholeArgumentRows, IsDigitsAloneInTheRange) {
    EXPECT_EQ(WholeArgument(GetParam().text, 0, 13), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Numbers, WholeArgumentRows, ::testing::ValuesIn(kWholeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above starts at 0, where a minus sign is refused anyway, so a lower bound of 1 is
// needed to see plain digits refused for being too small.
TEST(WholeArgument, TheLowerBoundHolds) {
    EXPECT_EQ(WholeArgument("0", 1, 3600), std::nullopt);
    EXPECT_EQ(WholeArgument("1", 1, 3600), 1);
    EXPECT_EQ(WholeArgument("3600", 1, 3600), 3600);
    EXPECT_EQ(WholeArgument("3601", 1, 3600), std::nullopt);
}

TEST(DecimalRuleText, NamesTheSignsTaken) {
    EXPECT_EQ(moneta_cli::DecimalRuleText('.'), "digits with at most one decimal point");
    // The comma is named only when the settings use it, which matches what the decimal rows
    // accept.
    EXPECT_EQ(moneta_cli::DecimalRuleText(','),
              "digits with at most one decimal sign ('.' or ',')");
}

}  // namespace
