// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/number_format.h"

#include <gtest/gtest.h>

#include "tests/app_core/core_test_support.h"
#include "tests/support/row_name.h"

namespace {

using moneta::Format;
using moneta::NumberSeparators;

// Checks the text made from a number and a format string, mostly through one parameterised test
// fed by several groups of rows. The separators are passed in there, so the expected texts do not
// depend on the user's settings; a separate fixture covers the form that reads them from the
// settings. The last test deals with percent formats, whose scaling can push a value out of range,
// and checks that the overflow query and the text agree.
struct FormatCase {
    double value;
    // In a format '0' always shows a digit and '#' only a digit that is needed, while the point
    // stays even with nothing after it: 0 gives "0." with "##0.####" but "." with "###.####".
    const char* format;
    // Halves round away from zero on the decimal digits, so 2.675 with "0.00" gives "2.68"
    // although the double lies slightly below 2.675. A negative value that rounds to zero loses
    // its minus sign: -0.001 gives "0.00".
    const char* expected;
};

// Shows the value and the format in a failure, since the rows carry no name of their own.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " with \"" << c.format << "\"";
}

// All the groups of rows below run through this one suite, so each needs a prefix of its own to
// keep the test names apart.
class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesTheOldPlatformsText) {
    const FormatCase& c = GetParam();
    // The separators are named here in the order decimal sign, then thousands sign.
    EXPECT_EQ(Format(c.value, c.format, NumberSeparators{'.', ','}), c.expected);
}

// The display format and its three variants (leading zero, trailing zeros).
INSTANTIATE_TEST_SUITE_P(
    DisplayFormats, FormatTable,
    ::testing::Values(FormatCase{10701, "#,###,###,##0.####", "10,701."},
                      FormatCase{10701.5, "#,###,###,##0.####", "10,701.5"},
                      FormatCase{0, "#,###,###,##0.####", "0."},
                      FormatCase{0.45, "#,###,###,##0.####", "0.45"},
                      FormatCase{0.45, "#,###,###,###.####", ".45"},
                      FormatCase{0.45, "#,###,###,##0.0000", "0.4500"},
                      FormatCase{0.45, "#,###,###,###.0000", ".4500"},
                      FormatCase{0, "#,###,###,###.####", "."},
                      FormatCase{1234567890.12345, "#,###,###,##0.####", "1,234,567,890.1235"},
                      FormatCase{999999999999, "#,###,###,##0.####", "999,999,999,999."},
                      FormatCase{123456789012345, "#,###,###,##0.####", "123,456,789,012,345."},
                      FormatCase{-10701, "#,###,###,##0.####", "-10,701."},
                      FormatCase{-0.45, "#,###,###,###.####", "-.45"},
                      FormatCase{0.00004, "#,###,###,##0.####", "0."},
                      FormatCase{0.00005, "#,###,###,##0.####", "0.0001"},
                      FormatCase{-0.00004, "#,###,###,##0.####", "0."},
                      FormatCase{99999.99995, "#,###,###,##0.####", "100,000."}),
    [](const auto& info) { return RowName(info.index, info.param.format); });

// Formats of the settings file, the editors, the messages and the about window.
INSTANTIATE_TEST_SUITE_P(
    OtherFormats, FormatTable,
    ::testing::Values(
        FormatCase{1558, "#####.####", "1558."}, FormatCase{1.28, "#####.####", "1.28"},
        FormatCase{240.48, "#####.####", "240.48"}, FormatCase{0.65, "#####.####", ".65"},
        FormatCase{1, "#####.####", "1."}, FormatCase{123456.5, "#####.####", "123456.5"},
        FormatCase{0.12345, "#####.####", ".1235"}, FormatCase{0, "####0.0###", "0.0"},
        FormatCase{1558, "####0.0###", "1558.0"}, FormatCase{0.6452, "####0.0###", "0.6452"},
        FormatCase{0.64516129, "####0.0###", "0.6452"}, FormatCase{107.01, "#####0.0###", "107.01"},
        FormatCase{1, "#####0.0###", "1.0"}, FormatCase{10701.5, "##,##0.0###", "10,701.5"},
        FormatCase{1, "##,##0.0###", "1.0"}, FormatCase{1558, "#,##0.####", "1,558."},
        FormatCase{0.65, "#,##0.####", "0.65"}, FormatCase{1558, "#,##0.0###", "1,558.0"},
        FormatCase{164.63847, "#,##0.00##", "164.6385"}, FormatCase{107.01, "#,##0.00##", "107.01"},
        FormatCase{107, "#,##0.00##", "107.00"}, FormatCase{1, "0.00", "1.00"},
        FormatCase{0.125, "0.00", "0.13"}, FormatCase{2.675, "0.00", "2.68"},
        FormatCase{-0.125, "0.00", "-0.13"}, FormatCase{-0.001, "0.00", "0.00"},
        FormatCase{0.995, "0.00", "1.00"}, FormatCase{0, "0.0", "0.0"},
        FormatCase{0.05, "0.0", "0.1"}, FormatCase{50000, "##,###", "50,000"},
        FormatCase{999, "##,###", "999"}, FormatCase{1234567, "##,###", "1,234,567"},
        FormatCase{4294967295.0, "#,# \\b\\y\\t\\e\\s", "4,294,967,295 bytes"},
        FormatCase{1024, "#,# \\b\\y\\t\\e\\s", "1,024 bytes"}),
    [](const auto& info) { return RowName(info.index, info.param.format); });

// The report's fixed-width formats line the points up.
INSTANTIATE_TEST_SUITE_P(ReportFormats, FormatTable,
                         ::testing::Values(FormatCase{0.65, "     0.0000", "     0.6500"},
                                           FormatCase{9.99999, "     0.0000", "     10.0000"},
                                           FormatCase{12.5, "    00.0000", "    12.5000"},
                                           FormatCase{5, "    00.0000", "    05.0000"},
                                           FormatCase{240.48, "   000.0000", "   240.4800"},
                                           FormatCase{1558, " 0,000.0000", " 1,558.0000"},
                                           FormatCase{24048, "00,000.0000", "24,048.0000"},
                                           FormatCase{123456, "00,000.0000", "123,456.0000"},
                                           FormatCase{-5, "     0.0000", "-     5.0000"}),
                         [](const auto& info) { return RowName(info.index, info.param.format); });

// Less common parts of the format language.
INSTANTIATE_TEST_SUITE_P(
    FormatLanguage, FormatTable,
    ::testing::Values(FormatCase{5, "\\$0", "$5"}, FormatCase{5, "\"USD \"0.00", "USD 5.00"},
                      FormatCase{0.5, "0%", "50%"}, FormatCase{1234567, "#,##0,", "1,235"},
                      FormatCase{3, "0;(0)", "3"}, FormatCase{-3, "0;(0)", "(3)"},
                      FormatCase{0, "0.0;(0.0);\\z\\e\\r\\o", "zero"}, FormatCase{12.5, "", "12.5"},
                      FormatCase{42, "abc", "abc"}, FormatCase{5.5, ".00", "5.50"}),
    [](const auto& info) { return RowName(info.index, info.param.format); });

// Scientific formats: the mantissa's places, the exponent's sign and least digits.
INSTANTIATE_TEST_SUITE_P(
    ScientificFormats, FormatTable,
    ::testing::Values(
        FormatCase{0.6345, "0.00E+00", "6.35E-01"}, FormatCase{1558, "0.00E+00", "1.56E+03"},
        FormatCase{1558, "0.00E-00", "1.56E03"}, FormatCase{0.6345, "0.00e-0", "6.35e-1"},
        FormatCase{0, "0.00E+00", "0.00E+00"}, FormatCase{9.995, "0.00E+00", "1.00E+01"},
        FormatCase{-240.48, "0.0E+00", "-2.4E+02"}, FormatCase{123456789, "0.###E+0", "1.235E+8"},
        FormatCase{100, "0.###E+0", "1.E+2"}, FormatCase{1e-300, "0.0E+0", "1.0E-300"},
        FormatCase{0.6345, "0.00E+00 \\u\\n\\i\\t\\s", "6.35E-01 units"},
        FormatCase{5, "0.0\\E+0", "5.0E+0"}));

// Only the first fifteen significant digits of a double are shown.
INSTANTIATE_TEST_SUITE_P(
    FifteenDigits, FormatTable,
    ::testing::Values(
        FormatCase{999999999999.0 * 1.36, "#,###,###,##0.####", "1,359,999,999,998.64"},
        FormatCase{5000000000.37 * 240.48, "#,###,###,##0.####", "1,202,400,000,088.98"},
        FormatCase{0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
        FormatCase{123456789012345678.0, "0", "123456789012346000"}));

TEST(Format, HugeNumbersShowEveryDigit) {
    std::string text = Format(1e300, "0", NumberSeparators{});
    // 1e300 is a 1 followed by 300 zeros, which makes 301 characters. The text must be written out
    // in full, with no exponent and no cut at a fixed buffer length.
    EXPECT_EQ(text.size(), 301u);
    EXPECT_EQ(text.substr(0, 2), "10");
    // Default separators group with a comma, and grouping goes on past the range of a 64-bit
    // integer: 1e20 has 21 digits in seven groups.
    EXPECT_EQ(Format(1e20, "#,##0", NumberSeparators{}), "100,000,000,000,000,000,000");
}

// The format itself always uses '.' and ',' for the decimal and thousands places; the given
// characters appear only in the result.
TEST(Format, GivenSeparatorsReplacePointAndComma) {
    EXPECT_EQ(Format(10701.5, "#,###,###,##0.####", NumberSeparators{',', '.'}), "10.701,5");
    // The decimal sign is replaced even when no places follow it. The blank for thousands does not
    // appear, because this format has no comma to ask for grouping.
    EXPECT_EQ(Format(1558, "#####.####", NumberSeparators{',', ' '}), "1558,");
    EXPECT_EQ(Format(1024, "#,# \\b\\y\\t\\e\\s", NumberSeparators{',', '.'}), "1.024 bytes");
}

// A fixture under its own name, because GoogleTest does not let TEST and TEST_F share one suite
// name.
class FormatWithUserSeparators : public moneta_test::CoreTest {};

TEST_F(FormatWithUserSeparators, TakesThemFromIntlOfWinIni) {
    // With no separators passed, Format takes the user's. They are set twice in this test, so a
    // pair remembered from the first call would show up in the second result.
    setSeparators(',', '.');
    EXPECT_EQ(Format(1234567.25, "#,###,###,##0.####"), "1.234.567,25");
    EXPECT_EQ(moneta::UserSeparators().cDecimal, ',');
    setSeparators('.', '\'');
    EXPECT_EQ(Format(1234567.25, "#,###,###,##0.####"), "1'234'567.25");
}

// '%' can take a value beyond the range of numbers: that is an overflow the
// callers report, and the text is never made of stray letters.
TEST(Format, PercentBeyondTheRangeIsAnOverflow) {
    using moneta::FormatOverflows;
    const NumberSeparators dot{'.', ','};
    // A '%' multiplies by 100, so 1e307 becomes 1e309, above the largest double of about 1.8e308,
    // while 1e300 becomes 1e302 and fits. The many-percent rows have a factor that is itself out
    // of range although the result is not: 1e-300 with 160 signs is 1e-300 * 1e320 = 1e20. In the
    // row with two sections only the negative one has a '%', so the overflow depends on the
    // section the value selects.
    struct Case {
        const char* name;
        double value;
        std::string format;
        bool overflows;
        // nullptr where no overflow is expected; the text is then only searched for stray letters.
        const char* expected;
    } cases[] = {
        {"huge percent", 1e307, "0%", true, "Infinity"},
        {"huge negative percent", -1e307, "0%", true, "-Infinity"},
        {"negative section", -1e307, "0;(0%)", true, "-Infinity"},
        {"percent that fits", 1e300, "0%", false, nullptr},
        {"zero with many percents", 0, "0" + std::string(200, '%'), false, nullptr},
        {"tiny with many percents", 1e-300, "0" + std::string(160, '%'), false, nullptr},
        {"percent then scaling commas", 1e307, "0,,%", false, nullptr},
        {"no percent", 1e308, "0", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The query must give the same verdict as the text below, as callers rely on it to report
        // the overflow.
        EXPECT_EQ(FormatOverflows(c.value, c.format), c.overflows);
        std::string text = Format(c.value, c.format, dot);
        if (c.expected) {
            EXPECT_EQ(text, c.expected);
        } else {
            // These letters would show that an infinity or a not-a-number had been printed as if
            // it were digits.
            EXPECT_EQ(text.find_first_of("abcdfghijklmnopqrstuvwxyzI"), std::string::npos) << text;
        }
    }
    // Zero stays zero however often it is scaled, and each '%' of the format is still printed, so
    // the text equals the format.
    EXPECT_EQ(Format(0, "0" + std::string(200, '%'), dot), "0" + std::string(200, '%'));
    EXPECT_EQ(Format(1e-300, "0" + std::string(160, '%'), dot).substr(0, 2), "10");
    std::string scaled = Format(1e307, "0,,%", dot);  // 1e303: no overflow on the way
    // Two scaling commas divide by 1e6 and the '%' multiplies by 100, so 1e307 ends as 1e303: 304
    // digits and the percent sign make 305 characters.
    EXPECT_EQ(scaled.size(), 305u);
    EXPECT_EQ(scaled.substr(0, 6), "100000");
    EXPECT_EQ(scaled.back(), '%');
}

}  // namespace
