/*
 * Checks the conversions between numbers and text in both directions. NumberText and Str write a
 * number. LeadingNumber and LeadingInteger read as far as the text makes sense and give 0 when
 * nothing does, while StrictNumber returns no value unless the whole text is a number.
 * StoredNumber takes the user's separators from the settings, so its tests set them first through
 * the CoreTest fixture.
 */
#include "app/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Both forms show at most fifteen significant digits, so 0.1 + 0.2 gives 0.3. 123456789012345 has
// fifteen digits and stays plain; 1e15 would need sixteen and changes to an exponent. Negative
// zero loses its sign.
TEST(NumberText, PlainConversion) {
    struct {
        double value;
        const char* plain;
        // Str puts a blank where a minus sign would stand and drops the zero before the point: 0.5
        // gives " .5" and -0.5 gives "-.5".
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
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value, '.'), c.plain) << c.value;
        EXPECT_EQ(Str(c.value), c.withBlank) << c.value;
    }
    EXPECT_EQ(NumberText(12.5, ','), "12,5");
}

// The longest start that forms a number counts. In "1e" the exponent has no digits, so only the 1
// is read, and "12.5.3" stops at the second point.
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
    // The same text gives 12 when the decimal character is a point, because reading then stops at
    // the comma.
    EXPECT_EQ(LeadingNumber("12,5", ','), 12.5);
    EXPECT_EQ(LeadingNumber(std::string(400, '9'), '.'), HUGE_VAL);  // 400 nines pasted
    // The point is still understood when the decimal character is a comma.
    EXPECT_EQ(LeadingNumber("12.5", ','), 12.5);
}

TEST(LeadingInteger, ReadsLikeTheProfileNumber) {
    EXPECT_EQ(LeadingInteger(" 2"), 2);
    EXPECT_EQ(LeadingInteger("77"), 77);
    EXPECT_EQ(LeadingInteger("-1"), -1);
    EXPECT_EQ(LeadingInteger("12abc"), 12);
    EXPECT_EQ(LeadingInteger("x1"), 0);
    EXPECT_EQ(LeadingInteger(""), 0);
    // Values out of range stop at the limits of a 32-bit int and do not wrap around.
    EXPECT_EQ(LeadingInteger("99999999999999999999"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value has
    // no direct int literal.
    EXPECT_EQ(LeadingInteger("-99999999999999999999"), -2147483647 - 1);
}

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
        // An assertion that stops the test, since the next line reads the optional. For refused
        // texts the value column is not used.
        ASSERT_EQ(value.has_value(), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(StrictNumber, UsesTheUsersDecimalCharacter) {
    EXPECT_EQ(StrictNumber("1558,", NumberSeparators{',', '.'}), 1558);
    EXPECT_EQ(StrictNumber("0,65", NumberSeparators{',', '.'}), 0.65);
    // With '.' for grouping, "1.5" would be ambiguous: it is not a number.
    EXPECT_FALSE(StrictNumber("1.5", NumberSeparators{',', '.'}));
    // With a blank for grouping the point has no other role, so it is accepted as a decimal point.
    EXPECT_EQ(StrictNumber("1.5", NumberSeparators{',', ' '}), 1.5);
}

class StoredNumberTest : public moneta_test::CoreTest {};

// A file written while the user's decimal character was '.' stays readable
// after the user switches to ','.
TEST_F(StoredNumberTest, ReadsTheUsersDecimalCharacterAndThePoint) {
    // The point is the group character here, and StrictNumber refuses "1.5" with this pair.
    // StoredNumber still reads "107.01", because it also accepts the other decimal character.
    setSeparators(',', '.');
    EXPECT_EQ(StoredNumber("1558,"), 1558);
    EXPECT_EQ(StoredNumber("107,01"), 107.01);
    EXPECT_EQ(StoredNumber("107.01"), 107.01);
    EXPECT_EQ(StoredNumber("1558."), 1558);
    // Accepting either character does not mean accepting both at once: "1.558,5" gives no value,
    // so grouped numbers are not readable.
    for (const char* text : {"1.558,5", "1,5,", "abc", "", "12abc"}) {
        EXPECT_FALSE(StoredNumber(text)) << text;
    }
}

// And a file written with ',' stays readable after a switch to '.'.
TEST_F(StoredNumberTest, ReadsTheCommaOfAFileWrittenWithIt) {
    setSeparators('.', ',');
    EXPECT_EQ(StoredNumber("107,01"), 107.01);
    EXPECT_EQ(StoredNumber("1558,"), 1558);
    EXPECT_EQ(StoredNumber("107.01"), 107.01);
    for (const char* text : {"1.558,5", "1,5,", "1,5.", "abc", "", "12abc"}) {
        EXPECT_FALSE(StoredNumber(text)) << text;
    }
}

}  // namespace
