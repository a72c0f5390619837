// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Pins down how doubles become text and text becomes doubles under a chosen decimal character.
// NumberText and Str are checked against fixed tables. LeadingNumber, LeadingInteger and
// ReadLeadingNumber take a number from the start of a text, while StrictNumber and
// ReadStrictNumber need the whole text to be one. StoredNumber takes no separators as arguments,
// so its fixture sets them first, and it accepts a point or a comma. The last test feeds printed
// text back to the readers.
TEST(NumberText, PlainConversion) {
    struct {
        double value;
        const char* plain;
        const char* withBlank;
    } cases[] = {
        {2, "2", " 2"},
        {-2, "-2", "-2"},
        {0, "0", " 0"},
        {-0.0, "0", " 0"},
        {0.5, "0.5", " .5"},
        {-0.5, "-0.5", "-.5"},
        {12.5, "12.5", " 12.5"},
        {0.1 + 0.2, "0.3", " .3"},
        {999999999999, "999999999999", " 999999999999"},
        {123456789012345, "123456789012345", " 123456789012345"},
        {1e15, "1E+15", " 1E+15"},
        {1.5e-7, "1.5E-07", " 1.5E-07"},
        {0.00001, "0.00001", " .00001"},
        {11, "11", " 11"},
    };
    // The table holds the printers to fifteen significant digits. 0.1 + 0.2 is 0.30000000000000004
    // as a double yet prints 0.3, and the fifteen digits of 123456789012345 stay plain while 1e15,
    // which needs sixteen, turns into 1E+15.
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value, '.'), c.plain) << c.value;
        // Str puts a blank where a minus sign would stand and drops the zero before the point, so
        // 0.5 gives " .5" and -0.5 gives "-.5". Zero keeps its digit, and negative zero loses its
        // sign.
        EXPECT_EQ(Str(c.value), c.withBlank) << c.value;
    }
    EXPECT_EQ(NumberText(12.5, ','), "12,5");
}

// The reader stops at the first character that cannot continue the number: "12.5.3" ends before
// the second point, and "1e" gives 1 because an exponent without digits is left out. A text that
// starts with no number gives 0, the same result as a real zero.
TEST(LeadingNumber, ReadsTheNumberAtTheStartAndZeroOtherwise) {
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"100", 100},
        {"12.5", 12.5},
        {" 12.5", 12.5},
        {"12.5.3", 12.5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {".5", 0.5},
        {"-3", -3},
        {"1e3", 1000},
        {"1e", 1},
        {"-", 0},
        {"12,5", 12},
        // Beyond the range of numbers: an infinity the conversion reports, not a silent 0.
        {"1e999", HUGE_VAL},
        {"-1e999", -HUGE_VAL},
        {"1e-999", 0},
        {"0.000e999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text, '.'), c.value) << c.text;
    // The same text gave 12 in the table, where '.' was the decimal character and the comma ended
    // the number.
    EXPECT_EQ(LeadingNumber("12,5", ','), 12.5);
    // Overflow needs no exponent: 400 digits are about 1e400, past the largest double of about
    // 1.8e308.
    EXPECT_EQ(LeadingNumber(std::string(400, '9'), '.'), HUGE_VAL);  // 400 nines pasted
    // The point still counts as a decimal character when ',' is the user's, so the result is not
    // cut to 12.
    EXPECT_EQ(LeadingNumber("12.5", ','), 12.5);
}

TEST(LeadingInteger, ReadsLikeTheProfileNumber) {
    EXPECT_EQ(LeadingInteger(" 2"), 2);
    EXPECT_EQ(LeadingInteger("77"), 77);
    EXPECT_EQ(LeadingInteger("-1"), -1);
    EXPECT_EQ(LeadingInteger("12abc"), 12);
    EXPECT_EQ(LeadingInteger("x1"), 0);
    EXPECT_EQ(LeadingInteger(""), 0);
    // Values past the 32-bit range stop at its nearest end instead of wrapping round.
    EXPECT_EQ(LeadingInteger("99999999999999999999"), 2147483647);
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int, so its
    // negated literal would have a wider type.
    EXPECT_EQ(LeadingInteger("-99999999999999999999"), -2147483647 - 1);
}

// Blanks around the number are accepted, but other leftover text is not. A digit is required, so
// "1558." and ".5" pass while "." fails. "1e999" gives no value here, where LeadingNumber gives
// infinity.
TEST(StrictNumber, AcceptsOnlyWholeNumbers) {
    const NumberSeparators dot{'.', ','};
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1558.", true, 1558}, {"1.28", true, 1.28}, {" 0.65 ", true, 0.65}, {".5", true, 0.5},
        {"-2", true, -2},      {"1E+3", true, 1000}, {"0.0", true, 0},       {"abc", false, 0},
        {"", false, 0},        {" ", false, 0},      {"12abc", false, 0},    {"1.2.3", false, 0},
        {"1,5", false, 0},     {"-", false, 0},      {".", false, 0},        {"inf", false, 0},
        {"nan", false, 0},     {"1e999", false, 0},  {"1e", false, 0},
    };
    for (const auto& c : cases) {
        std::optional<double> value = StrictNumber(c.text, dot);
        // This stops the test on a mismatch, so the dereference below is reached only when a value
        // is present.
        ASSERT_EQ(value.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }
}

TEST(StrictNumber, UsesTheUsersDecimalCharacter) {
    EXPECT_EQ(StrictNumber("1558,", NumberSeparators{',', '.'}), 1558);
    EXPECT_EQ(StrictNumber("0,65", NumberSeparators{',', '.'}), 0.65);
    // With '.' for grouping, "1.5" would be ambiguous: it is not a number.
    EXPECT_FALSE(StrictNumber("1.5", NumberSeparators{',', '.'}));
    // With a blank for grouping the point has no second meaning, so it is accepted beside the
    // comma.
    EXPECT_EQ(StrictNumber("1.5", NumberSeparators{',', ' '}), 1.5);
}

// StoredNumber is given the text alone, so these tests choose the user's separators through
// setSeparators.
class StoredNumberTest : public moneta_test::CoreTest {};

// A file written while the user's decimal character was '.' stays readable
// after the user switches to ','.
TEST_F(StoredNumberTest, ReadsTheUsersDecimalCharacterAndThePoint) {
    setSeparators(',', '.');
    EXPECT_EQ(StoredNumber("1558,"), 1558);
    EXPECT_EQ(StoredNumber("107,01"), 107.01);
    // StrictNumber turns down a point when '.' is the grouping character; StoredNumber takes it,
    // because the file may be older than the user's present choice.
    EXPECT_EQ(StoredNumber("107.01"), 107.01);
    EXPECT_EQ(StoredNumber("1558."), 1558);
    // "1.558,5" uses both characters and "1,5," repeats one, so neither reads as a number with a
    // single decimal character.
    for (const char* text : {"1.558,5", "1,5,", "abc", "", "12abc"}) {
        EXPECT_FALSE(StoredNumber(text)) << text;
    }
}

// And a file written with ',' stays readable after a switch to '.'.
TEST_F(StoredNumberTest, ReadsTheCommaOfAFileWrittenWithIt) {
    setSeparators('.', ',');
    // The comma is the grouping character here, yet it is read as a decimal one: the result is
    // 107.01, not 10701.
    EXPECT_EQ(StoredNumber("107,01"), 107.01);
    EXPECT_EQ(StoredNumber("1558,"), 1558);
    EXPECT_EQ(StoredNumber("107.01"), 107.01);
    for (const char* text : {"1.558,5", "1,5,", "1,5.", "abc", "", "12abc"}) {
        EXPECT_FALSE(StoredNumber(text)) << text;
    }
}

// Text beyond the range of doubles is an overflow, in both readings, and never
// taken for text without a number.
TEST(ReadNumber, TellsOverflowFromNoNumber) {
    const NumberSeparators dot{'.', ','};
    struct Case {
        const char* name;
        const char* text;
        NumberRead status;
        double value;
    } cases[] = {
        {"plain", "12.5", NumberRead::kNumber, 12.5},
        {"largest exponent", "1e308", NumberRead::kNumber, 1e308},
        {"too large", "1e309", NumberRead::kOverflow, 0},
        {"too large negative", "-1e309", NumberRead::kOverflow, 0},
        {"too small", "1e-400", NumberRead::kOverflow, 0},
        {"huge exponent", "1e99999999999999999999", NumberRead::kOverflow, 0},
        {"subnormal", "4.94065645841247E-324", NumberRead::kNumber, 4.94065645841247E-324},
        {"largest as printed", "1.79769313486232E+308", NumberRead::kNumber, DBL_MAX},
        {"largest as printed, negative", "-1.79769313486232E+308", NumberRead::kNumber, -DBL_MAX},
        {"largest with more digits", "17976931348623200e292", NumberRead::kNumber, DBL_MAX},
        {"just above the printed largest", "1.79769313486233E+308", NumberRead::kOverflow, 0},
        {"letters", "abc", NumberRead::kNoNumber, 0},
        {"empty", "", NumberRead::kNoNumber, 0},
    };
    // For a text that is a number as a whole, or none at all, both readers must agree. Fifteen
    // digits round DBL_MAX up to 1.79769313486232E+308, slightly above the true maximum, and that
    // text still reads as DBL_MAX; the next printed step, ending in 233, overflows. The value
    // decides, not the spelling: 17976931348623200e292 is the same number and passes too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberReading strict = ReadStrictNumber(c.text, dot);
        EXPECT_EQ(strict.status, c.status);
        // Without kNumber the value is 0, so a caller has to look at the status to tell a real
        // zero from a failure. Numbers too small for a double, such as 1e-400, also report
        // kOverflow.
        EXPECT_EQ(strict.value, c.value);
        NumberReading lenient = ReadLeadingNumber(c.text, '.');
        EXPECT_EQ(lenient.status, c.status);
        EXPECT_EQ(lenient.value, c.value);
    }
    // The lenient reader meets the oversized number before the words and reports it; the strict
    // one rejects the text for its words first.
    EXPECT_EQ(ReadLeadingNumber("1e309 and more", '.').status, NumberRead::kOverflow);
    EXPECT_EQ(ReadStrictNumber("1e309 and more", dot).status, NumberRead::kNoNumber);
}

TEST(ReadNumber, EverythingPrintedReadsBack) {
    struct Case {
        const char* name;
        double value;
    } cases[] = {
        {"largest", DBL_MAX},
        {"largest negative", -DBL_MAX},
        {"below the largest", std::nextafter(DBL_MAX, 0)},
        {"smallest normal", DBL_MIN},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min()},
        {"large", 1e308},
        {"fifteen digits", 123456789012345},
        {"small", 1.5e-7},
        {"tenth", 0.1},
    };
    // For the smallest subnormal the tolerance below underflows to 0, so that row must come back
    // exactly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (char decimal : {'.', ','}) {
            std::string printed = NumberText(c.value, decimal);
            // The grouping character is the other one of the pair, so the decimal and grouping
            // characters never coincide.
            NumberReading back = ReadStrictNumber(printed, {decimal, decimal == '.' ? ',' : '.'});
            ASSERT_EQ(back.status, NumberRead::kNumber) << printed;
            // Fifteen digits keep the value to within a part in 10^14.
            EXPECT_NEAR(back.value, c.value, std::fabs(c.value) * 1e-14) << printed;
            EXPECT_TRUE(std::isfinite(back.value)) << printed;
        }
    }
    // This asks for equality, not closeness: the printed text lies just above DBL_MAX and must be
    // brought back to it.
    EXPECT_EQ(StrictNumber(NumberText(DBL_MAX, '.'), {'.', ','}), DBL_MAX);
    // No separators are set here; StoredNumber reads a point under both settings tried above.
    EXPECT_EQ(StoredNumber(NumberText(-DBL_MAX, '.')), -DBL_MAX);
}

}  // namespace
