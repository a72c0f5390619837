// SPDX-License-Identifier: GPL-3.0-or-later
// The quote field parsers, through the exports the plug-ins call. Every text lies
// in a block of exactly its size, so running past its zero is caught.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "include/tazu.h"
#include "platform/types.h"
#include "tests/engine/parser_text.h"
#include "tests/support/row_name.h"

namespace {

constexpr float kUntouched = 777.0f;  // what an out-value holds before a call
constexpr long kNull = -1;            // ExactText::OffsetOf(nullptr)

TEST(SkipBlanks, StopsAtTheFirstCharacterThatIsNotWhiteSpace) {
    const struct {
        const char* text;
        long offset;
    } cases[] = {{" \t\r\nX y", 4}, {"X", 0}, {"   ", 3}, {"", 0}, {"\n\n\r7", 3}};
    for (const auto& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(text.OffsetOf(SKIPBLANKS(text.get())), c.offset) << '"' << c.text << '"';
    }
    EXPECT_EQ(SKIPBLANKS(nullptr), nullptr);
}

TEST(IsInt, AcceptsDigitsFollowedByWhiteSpaceOnly) {
    const struct {
        const char* text;
        uint16_t expected;
    } cases[] = {{"123 ", 1}, {"  42\r", 1}, {"4\t", 1}, {"7\n", 1},  {"123", 0}, {"12a ", 0},
                 {"", 0},     {"   ", 0},    {"-5 ", 0}, {"1.5 ", 0}, {"a1 ", 0}, {"0 rest", 1}};
    for (const auto& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(ISINT(text.get()), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ISINT(nullptr), 0);
}

TEST(IsFrac, AcceptsDigitsUpToASlash) {
    const struct {
        const char* text;
        uint16_t expected;
    } cases[] = {{"3/8", 1}, {" 3/8 ", 1}, {"12", 0}, {"12 3/8", 0}, {"3a/8", 0},
                 {"", 0},    {"   ", 0},   {"/8", 1}, {"15/", 1},    {"1.5/2", 0}};
    for (const auto& c : cases) {
        ExactText text(c.text);
        EXPECT_EQ(ISFRAC(text.get()), c.expected) << '"' << c.text << '"';
    }
}

TEST(SkipFirstSym, FindsTheSecondMentionRegardlessOfCaseAndUpperCasesBothTexts) {
    const struct {
        const char* reply;
        const char* symbol;
        long offset;  // of the second mention, kNull when there is none
        const char* upperReply;
    } cases[] = {
        {"xrbp\r\nXrbp  1 3/8  ", "XRBP", 6, "XRBP\r\nXRBP  1 3/8  "},
        {"IBM  IBM  IBM", "ibm", 5, "IBM  IBM  IBM"},
        {"quote ibm 12", "IBM", kNull, "QUOTE IBM 12"},
        {"no symbol here", "XYZ", kNull, "NO SYMBOL HERE"},
        {"AAA", "AA", kNull, "AAA"},  // the second search starts after the first mention
        {"AAAA", "aa", 2, "AAAA"},
    };
    for (const auto& c : cases) {
        ExactText reply(c.reply), symbol(c.symbol);
        EXPECT_EQ(reply.OffsetOf(SKIPFIRSTSYM(reply.get(), symbol.get())), c.offset) << c.reply;
        EXPECT_EQ(reply.str(), c.upperReply);
        for (char ch : symbol.str()) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << c.symbol;
    }
    ExactText reply("abc abc"), empty("");
    EXPECT_EQ(SKIPFIRSTSYM(reply.get(), empty.get()), nullptr) << "an empty symbol is no symbol";
    EXPECT_EQ(SKIPFIRSTSYM(nullptr, reply.get()), nullptr);
}

TEST(GetTil, CopiesAndCountsUpToTheDelimiterACarriageReturnOrTheEnd) {
    const struct {
        const char* text;
        char delimiter;
        uint16_t result;
        uint16_t count;
        const char* copied;
    } cases[] = {{"3/8", '/', 1, 1, "3"},
                 {"abc", '/', 0, 3, "abc"},
                 {"ab\rcd/", '/', 1, 2, "ab"},
                 {"", '/', 0, 0, ""},
                 {"/x", '/', 1, 0, ""},
                 {"one two", ' ', 1, 3, "one"},
                 {"line\r\nnext", '\r', 1, 4, "line"},
                 {"a\nb/", '/', 1, 3, "a\nb"}};
    for (const auto& c : cases) {
        ExactText text(c.text);
        char got[32];
        std::memset(got, 'Z', sizeof got);
        uint16_t count = 999;
        EXPECT_EQ(GETTIL(text.get(), c.delimiter, got, &count), c.result) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_STREQ(got, c.copied) << c.text;
        count = 999;
        EXPECT_EQ(GETTIL(text.get(), c.delimiter, nullptr, &count), c.result) << "count only";
        EXPECT_EQ(count, c.count) << "count only: " << c.text;
    }
}

TEST(CountItems, CountsGapsOfTwoOrMoreBlanksUpToTheLineEnd) {
    const struct {
        const char* text;
        uint16_t count;
    } cases[] = {
        {"a  b  c\r", 2},
        {"IBM  121 1/2  120 3/4  500\r\n", 3},
        {"a b c", 0},
        {"abc", 0},
        {"", 0},
        {"a  b   c    d", 3},
        {"a  b\r\nc  d  e\r", 1},  // the line end stops the count
        {"a  \r\nb  c\r", 2},      // a gap running over the line end carries on
        {"a  ", 1},                // a gap that runs into the end of the text
        {"  ", 1},
    };
    for (const auto& c : cases) {
        ExactText text(c.text);
        uint16_t count = 999;
        EXPECT_EQ(COUNTITEMS(text.get(), &count), 1);
        EXPECT_EQ(count, c.count) << '"' << c.text << '"';
    }
}

struct FloatCase {
    const char* text;
    float value;  // kUntouched: nothing stored
    long result;  // characters, or the offset of the position returned (kNull for null)
};

// Shows a case by its text, with the control characters spelled out.
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << '"';
    for (const char* p = c.text; *p; ++p) {
        if (*p == '\r')
            *os << "\\r";
        else if (*p == '\n')
            *os << "\\n";
        else
            *os << *p;
    }
    *os << '"';
}

void ExpectValue(float got, float expected, const std::string& what) {
    if (expected == kUntouched)
        EXPECT_EQ(got, kUntouched) << what << ": a value was stored";
    else
        EXPECT_FLOAT_EQ(got, expected) << what;
}

TEST(GetFrac, ReadsNumeratorSlashDenominator) {
    const FloatCase cases[] = {
        {"3/8 ", 0.375f, 3}, {"3/8\r", 0.375f, 3}, {"15/16  x", 0.9375f, 5}, {"/8 ", 0.0f, 2},
        {"3/8", -1.0f, 3},   {"38", -1.0f, 3},     {"3/ ", -1.0f, 2},  // no denominator: 3/0
    };
    for (const FloatCase& c : cases) {
        ExactText text(c.text);
        float value = kUntouched;
        EXPECT_EQ(GETFRAC(text.get(), &value), c.result) << c.text;
        ExpectValue(value, c.value, c.text);
    }
}

// The parts are converted as the C library's text-to-double conversion reads them:
// white space before a part is passed over, and one sign at most is taken.
TEST(GetFrac, ReadsItsPartsAsTheTextToNumberConversionDoes) {
    const FloatCase cases[] = {
        {" 3/8 ", 0.375f, 4},   // the blank a whole part ended with, left in front
        {"\t3/8 ", 0.375f, 4},  // any white space
        {"3/\t8 ", 0.375f, 4},  // the denominator reaches up to a blank
        {"-3/8 ", -0.375f, 4},  // one sign is taken
        {"+3/8 ", 0.375f, 4},   // either sign
        {"+-3/8 ", 0.0f, 5},    // a second sign is no number: 0 over 8
        {"3/+-8 ", -1.0f, 5},   // nor in the denominator, which then reads as 0
    };
    for (const FloatCase& c : cases) {
        ExactText text(c.text);
        float value = kUntouched;
        EXPECT_EQ(GETFRAC(text.get(), &value), c.result) << '"' << c.text << '"';
        ExpectValue(value, c.value, c.text);
    }
}

TEST(GetInt, TakesOneSignAtMost) {
    const FloatCase cases[] = {{"+3 ", 3.0f, 2}, {"+-3 ", 0.0f, 3}, {"--3 ", 0.0f, 3}};
    for (const FloatCase& c : cases) {
        ExactText text(c.text);
        float value = kUntouched;
        EXPECT_EQ(GETINT(text.get(), &value), c.result) << '"' << c.text << '"';
        ExpectValue(value, c.value, c.text);
    }
}

TEST(GetFrac, AZeroDenominatorGivesTheFailureMarkInsteadOfADivision) {
    for (const char* zero : {"3/0 ", "0/0 ", "1/00\r", "7/0.0 "}) {
        ExactText text(zero);
        float value = kUntouched;
        GETFRAC(text.get(), &value);
        EXPECT_EQ(value, -1.0f) << zero;
    }
}

TEST(GetFrac, LongNumeratorsAndDenominatorsAreCutToFiveDigitsAndPassedWhole) {
    const FloatCase cases[] = {
        {"123456/8 ", 12345.0f / 8.0f, 8},
        {"1/123456 ", 1.0f / 12345.0f, 8},
        {"99999999999999999999/7 ", 99999.0f / 7.0f, 22},
    };
    for (const FloatCase& c : cases) {
        ExactText text(c.text);
        float value = kUntouched;
        EXPECT_EQ(GETFRAC(text.get(), &value), c.result) << c.text;
        ExpectValue(value, c.value, c.text);
    }
}

TEST(GetInt, ReadsANumberEndedByABlankOrACarriageReturn) {
    const FloatCase cases[] = {
        {"12 ", 12.0f, 2},
        {"  12 ", 12.0f, 4},
        {"12.5 ", 12.5f, 4},
        {"12\r\n", 12.0f, 2},
        {"12abc ", 12.0f, 5},
        {"12", kUntouched, 0},
        {"", kUntouched, 0},
        {"   ", kUntouched, 0},
        {"-3 ", -3.0f, 2},
        {"1234567890 ", 123456789.0f, 10},  // cut to nine characters, passed whole
    };
    for (const FloatCase& c : cases) {
        ExactText text(c.text);
        float value = kUntouched;
        EXPECT_EQ(GETINT(text.get(), &value), c.result) << '"' << c.text << '"';
        ExpectValue(value, c.value, c.text);
    }
}

TEST(GetQuoteLong, ReadsTheLeadingDigitsOfAVolume) {
    const struct {
        const char* text;
        int32_t value;  // kNoLong: nothing stored
        long offset;
    } cases[] = {
        {"1500 ", 1500, 4},
        {"  7\r", 7, 3},
        {"12,345 ", 12, 6},
        {"42", 42, 2},
        {"abc", -99, kNull},
        {"-5 ", -99, kNull},
        {"", -99, kNull},
        {"0 ", 0, 1},
        {"12345678901 ", 123456789, 11},  // cut to nine digits, passed whole
    };
    for (const auto& c : cases) {
        ExactText text(c.text);
        int32_t value = -99;
        EXPECT_EQ(text.OffsetOf(GETQUOTELONG(text.get(), &value)), c.offset) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

class GetQuoteVal : public ::testing::TestWithParam<FloatCase> {};

TEST_P(GetQuoteVal, StoresThePriceAndReturnsThePositionJustAfterIt) {
    const FloatCase& c = GetParam();
    ExactText text(c.text);
    float value = kUntouched;
    EXPECT_EQ(text.OffsetOf(GETQUOTEVAL(text.get(), &value)), c.result);
    ExpectValue(value, c.value, c.text);
}

const FloatCase kWellFormedPrices[] = {
    {"12 3/8 ", 12.375f, 6},    {"12  ", 12.0f, 2},
    {"3/8 ", 0.375f, 3},        {"3/8\r", 0.375f, 3},
    {"12.5  ", 12.5f, 4},       {"12 1/2 ", 12.5f, 6},
    {"  7 ", 7.0f, 3},          {"121 1/2  120 3/4", 121.5f, 7},
    {"-5 ", kUntouched, kNull}, {"abc", kUntouched, kNull},
    {"", kUntouched, kNull},
};
INSTANTIATE_TEST_SUITE_P(WellFormed, GetQuoteVal, ::testing::ValuesIn(kWellFormedPrices),
                         [](const auto& info) {
                             return RowName(info.index, info.param.text ? info.param.text : "null");
                         });

// A price that ends its line or the text is its whole part, and the position
// returned never leaves the text; a fraction that cannot be read after a whole
// part leaves the whole part as it is instead of adding the failure mark.
const FloatCase kPricesAtTheEdge[] = {
    {"12\r\n13 1/2 ", 12.0f, 2},  // not read on into the next line
    {"12\r", 12.0f, 2},
    {"12", 12.0f, 2},  // ends the text
    {"12 ", 12.0f, 2},
    {"12 3/8", 12.375f, 6},  // the fraction ends the text
    {"3/8", 0.375f, 3},
    {"12.5", 12.5f, 4},
    {"12 abc  ", 12.0f, 2},
    {"12 3/0 ", 12.0f, 2},  // zero denominator after a whole part
    {"3/0 ", -1.0f, 3},     // a lone fraction that cannot be read is marked
    {"12 3/", 12.0f, 2},
    {"1234567890 ", 123456789.0f, 10},  // cut to nine characters, passed whole
    {"12 1/123456 ", 12.0f + 1.0f / 12345.0f, 11},
};
INSTANTIATE_TEST_SUITE_P(AtTheEdge, GetQuoteVal, ::testing::ValuesIn(kPricesAtTheEdge),
                         [](const auto& info) {
                             return RowName(info.index, info.param.text ? info.param.text : "null");
                         });

TEST(QuoteParsers, NullTextsAreRefusedWithoutStoring) {
    float value = kUntouched;
    int32_t volume = -99;
    uint16_t count = 999;
    EXPECT_EQ(GETQUOTEVAL(nullptr, &value), nullptr);
    EXPECT_EQ(GETQUOTELONG(nullptr, &volume), nullptr);
    EXPECT_EQ(GETINT(nullptr, &value), 0);
    EXPECT_EQ(value, kUntouched);
    EXPECT_EQ(volume, -99);
    EXPECT_EQ(ISFRAC(nullptr), 0);
    EXPECT_EQ(COUNTITEMS(nullptr, &count), 1);
    EXPECT_EQ(count, 0);
}

}  // namespace
