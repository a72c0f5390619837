// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-ins' readers of quote replies, on reply texts as they lie in the
// capture buffer: well-formed replies, the traps of the layout (a symbol that
// is also a header word, noise lines, a figure missing or twice) and replies
// that must store nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cis/cis_quote.h"
#include "common/news_reader.h"
#include "delphi/delphi_quote.h"

namespace {

using plugin::QuoteFigures;

// Feeds hand-built reply texts to the quote, symbol and news readers, with no modem or host
// involved. CisReply and DelphiReply wrap a figure line or block in the echo, heading and prompt
// of their service; the row tables pair such texts with the expected outcome, and ExpectReading
// runs either quote reader over a row through a function pointer. The tables are built from the
// strings above them when the program starts, so those strings must stay defined earlier in the
// file.
const char kCisHeader[] =
    "Symbol    Last       Close      Open       High       Low        Bid        Ask        "
    "Volume\r\n";

std::string CisReply(const std::string& symbol, const std::string& line) {
    return symbol + "\r\n\r\n" + kCisHeader + line + "\r\n\r\nEnter symbol: ";
}

// last, low and volume count only when read is true; rows for refused replies fill them with zeros
// that are not compared.
struct ReaderRow {
    const char* name;
    std::string symbol;
    std::string reply;
    bool read;
    float last;
    float low;
    int32_t volume;
};

void PrintTo(const ReaderRow& row, std::ostream* os) {
    *os << row.name;
}

using QuoteReader = bool (*)(std::string& text, const std::string& symbol, QuoteFigures& figures);

// The row's reply through `read`: its figures when it reads, none stored when not.
void ExpectReading(QuoteReader read, const ReaderRow& row) {
    std::string text = row.reply;
    QuoteFigures figures;
    // -7 is a price no row expects, so a reader that stores the last price before it has accepted
    // the reply is caught below.
    figures.price[QuoteFigures::kLast] = -7;
    ASSERT_EQ(read(text, row.symbol, figures), row.read);
    if (!row.read) {
        EXPECT_EQ(figures.price[QuoteFigures::kLast], -7) << "a failed read stored a value";
        return;
    }
    EXPECT_FLOAT_EQ(figures.price[QuoteFigures::kLast], row.last);
    EXPECT_FLOAT_EQ(figures.price[QuoteFigures::kLow], row.low);
    EXPECT_EQ(figures.volume, row.volume);
}

class CisReader : public ::testing::TestWithParam<ReaderRow> {};

TEST_P(CisReader, ReadsTheSymbolsLineOrNothing) {
    ExpectReading(plugin::ReadCisQuote, GetParam());
}

// Seven prices in the header's column order, then the volume; the low is the fifth, 154 1/2 or
// 154.5. The first price starts at offset 10, where the NullBytesBecameBlanks row cuts the line.
const std::string kXrbp =
    "XRBP      155.00     154 7/8    155        155 1/4    154 1/2    154 7/8    155 1/8    12500";

// A fraction adds to the whole number before it: 154 7/8 is 154.875, and 3/8 alone is 0.375. LAST
// and SYMB check that the heading is not taken for the symbol's line, XRB that a mere prefix of
// XRBP does not match. With a column missing, six prices and a volume remain, and the line is
// refused instead of shifting figures into wrong places.
const ReaderRow kCisRows[] = {
    {"Decimal", "XRBP", CisReply("XRBP", kXrbp), true, 155.0f, 154.5f, 12500},
    {"Fraction", "EDA",
     CisReply("EDA",
              "EDA       154 7/8    1          2          3          3/8        5          6  "
              "        0"),
     true, 154.875f, 0.375f, 0},
    {"SymbolIsAHeaderWord", "LAST",
     CisReply("LAST",
              "LAST      1.5        1          2          3          4          5          6 "
              "         7"),
     true, 1.5f, 4.0f, 7},
    {"SymbolStartsAHeaderWord", "SYMB",
     CisReply("SYMB",
              "SYMB      2          1          2          3          4          5          6 "
              "         7"),
     true, 2.0f, 4.0f, 7},
    {"NoiseLinesAround", "XRBP",
     "XRBP\r\n\x01~\xff\r\n" + std::string(kCisHeader) + "{}|\x1b\r\n" + kXrbp + "\r\n^`\r\n", true,
     155.0f, 154.5f, 12500},
    {"NullBytesBecameBlanks", "XRBP",
     CisReply("XRBP", "XRBP  " + std::string(4, ' ') + kXrbp.substr(10)), true, 155.0f, 154.5f,
     12500},
    {"UnknownSymbol", "XRQQ", "XRQQ\r\n?? Symbol not found: XRQQ\r\n\r\nEnter symbol: ", false, 0,
     0, 0},
    {"OnlyTheEcho", "XRBP", "XRBP\r\n", false, 0, 0, 0},
    {"AnotherSymbolsLine", "XRB", CisReply("XRB", kXrbp), false, 0, 0, 0},
    {"ColumnMissing", "XRBP",
     CisReply("XRBP",
              "XRBP      155.00     154 7/8    155        155 1/4    154 1/2    154 7/8    "
              "12500"),
     false, 0, 0, 0},
    {"GarbledPrice", "XRBP",
     CisReply("XRBP",
              "XRBP      1x5.00     154 7/8    155        155 1/4    154 1/2    154 7/8    "
              "155 1/8    12500"),
     false, 0, 0, 0},
    {"LineCutShort", "XRBP", "XRBP\r\n" + std::string(kCisHeader) + "XRBP      155.00     154",
     false, 0, 0, 0},
    {"NegativePrice", "XRBP",
     CisReply("XRBP",
              "XRBP      -1         1          2          3          4          5          6 "
              "         7"),
     false, 0, 0, 0},
};

// googletest builds the test's name from this, so row names must be unique within a table and hold
// only letters, digits and underscores.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Replies, CisReader, ::testing::ValuesIn(kCisRows), RowName<ReaderRow>);

// A failed read does not say why: the bare echo and the refusal both give false. This second check
// picks out the refusal, and must say no to a good reply.
TEST(CisReader, UnknownSymbolAnswerIsRecognised) {
    EXPECT_TRUE(plugin::IsCisUnknownSymbol("XRQQ\r\n?? Symbol not found: XRQQ\r\n"));
    EXPECT_FALSE(plugin::IsCisUnknownSymbol(CisReply("XRBP", kXrbp)));
}

std::string DelphiReply(const std::string& symbol, const std::string& body) {
    return symbol + "\r\n\r\nSymbol: " + symbol + "\r\n" + body + "\r\nQUOTE> ";
}

// The first line, line end included, is 20 characters long; the GarbledValue row cuts exactly that
// many to put its own Last line in front.
const std::string kDelphiBody =
    "  Last      155.00\r\n  Close     154 7/8\r\n  Open      155\r\n  High      155 1/4\r\n"
    "  Low       154 1/2\r\n  Bid       154 7/8\r\n  Ask       155 1/8\r\n  Volume    12500\r\n";

class DelphiReader : public ::testing::TestWithParam<ReaderRow> {};

TEST_P(DelphiReader, ReadsTheSymbolsBlockOrNothing) {
    ExpectReading(plugin::ReadDelphiQuote, GetParam());
}

// The line must occur in the text: otherwise find gives npos and erase throws. Just the first
// occurrence goes.
std::string Without(std::string text, const std::string& line) {
    text.erase(text.find(line), line.size());
    return text;
}

// Here a label, in upper or lower case, names the figure: low 5/8 is 0.625. A missing label or a
// second Last refuses the whole block, while a 300-character label that names no figure is passed
// over.
const ReaderRow kDelphiRows[] = {
    {"Block", "XRBP", DelphiReply("XRBP", kDelphiBody), true, 155.0f, 154.5f, 12500},
    {"LabelsInAnyCase", "XRBP",
     DelphiReply("xrbp",
                 "  LAST 1\r\n  close 2\r\n  Open 3\r\n"
                 "  HIGH 4\r\n  low 5/8\r\n  Bid 6\r\n"
                 "  ask 7\r\n  volume 8\r\n"),
     true, 1.0f, 0.625f, 8},
    {"NoiseLinesBetween", "XRBP",
     DelphiReply("XRBP", "\x01~\xff\r\n" + kDelphiBody.substr(0, kDelphiBody.find("  Open")) +
                             "{}|\r\n" + kDelphiBody.substr(kDelphiBody.find("  Open"))),
     true, 155.0f, 154.5f, 12500},
    {"FigureMissing", "XRBP", DelphiReply("XRBP", Without(kDelphiBody, "  Bid       154 7/8\r\n")),
     false, 0, 0, 0},
    {"FigureTwice", "XRBP", DelphiReply("XRBP", kDelphiBody + "  Last      1\r\n"), false, 0, 0, 0},
    {"GarbledValue", "XRBP", DelphiReply("XRBP", "  Last      15x\r\n" + kDelphiBody.substr(20)),
     false, 0, 0, 0},
    {"AnotherSymbol", "XRB", DelphiReply("XRBP", kDelphiBody), false, 0, 0, 0},
    {"LongLabel", "XRBP", DelphiReply("XRBP", std::string(300, 'L') + " 1\r\n" + kDelphiBody), true,
     155.0f, 154.5f, 12500},
    {"UnknownSymbol", "XRQQ", "XRQQ\r\nNo quote for XRQQ\r\n\r\nQUOTE> ", false, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Replies, DelphiReader, ::testing::ValuesIn(kDelphiRows),
                         RowName<ReaderRow>);

TEST(DelphiReader, UnknownSymbolAnswerIsRecognised) {
    EXPECT_TRUE(plugin::IsDelphiUnknownSymbol("XRQQ\r\nNo quote for XRQQ\r\n"));
    EXPECT_FALSE(plugin::IsDelphiUnknownSymbol(DelphiReply("XRBP", kDelphiBody)));
}

struct SymbolRow {
    const char* name;
    const char* given;
    const char* sent;
};

void PrintTo(const SymbolRow& row, std::ostream* os) {
    *os << row.name;
}

class ServiceSymbol : public ::testing::TestWithParam<SymbolRow> {};

TEST_P(ServiceSymbol, TrimmedUpperCaseOrNone) {
    EXPECT_EQ(plugin::ServiceSymbol(GetParam().given), GetParam().sent);
}

// An empty result means the symbol is refused. Blanks at the ends are trimmed but one inside is
// not, and a carriage return would let BYE go out as a line of its own. In EightBit the P also
// ends the hex escape; a letter from A to F would be read as part of it.
const SymbolRow kSymbolRows[] = {
    {"AsGiven", "XRBP", "XRBP"},
    {"TrailingBlank", "EDA ", "EDA"},
    {"LeadingBlanks", "  XRJY", "XRJY"},
    {"LowerCase", "xrbp", "XRBP"},
    {"Empty", "", ""},
    {"OnlyBlanks", "    ", ""},
    {"InnerBlank", "XR BP", ""},
    {"LineEnd", "XR\rBYE", ""},
    {"TooLong", "ABCDEFGHIJKLM", ""},
    {"EightBit", "XR\xe9P", ""},
};

INSTANTIATE_TEST_SUITE_P(Symbols, ServiceSymbol, ::testing::ValuesIn(kSymbolRows),
                         RowName<SymbolRow>);

TEST(ServiceSymbol, NullIsNone) {
    EXPECT_EQ(plugin::ServiceSymbol(nullptr), "");
}

TEST(NewsReader, HeadlinesAreTheNumberedLinesBeforeThePrompt) {
    // The 100-character headline is kept but cut to 79, the noise line and the lone 12 are
    // skipped, and choice 4 stands after the prompt, where reading stops.
    std::string reply =
        "GO NEWS BUSINESS\r\n\r\nBUSINESS NEWS\r\n\r\n 1 First\r\n~{\xff\r\n 2 Second one\r\n"
        "12\r\n 3 " +
        std::string(100, 'x') + "\r\n\r\nEnter choice: 4 not a headline\r\n";
    std::vector<tagHEADLINE> headlines = plugin::ReadHeadlines(reply, "Enter choice:");
    ASSERT_EQ(headlines.size(), 3u) << "a number alone on its line is no headline";
    EXPECT_EQ(headlines[0].wIndex, 1);
    EXPECT_STREQ(headlines[0].szHeadline, "First");
    EXPECT_STREQ(headlines[1].szHeadline, "Second one");
    EXPECT_EQ(headlines[2].wIndex, 3);
    EXPECT_EQ(std::string(headlines[2].szHeadline), std::string(79, 'x'));
}

TEST(NewsReader, NoNumberedLinesNoHeadlines) {
    std::string reply = "GO NEWS BUSINESS\r\n?? Unrecognized command\r\n! ";
    EXPECT_TRUE(plugin::ReadHeadlines(reply, "Enter choice:").empty());
}

TEST(NewsReader, StoryWithoutEchoNoiseOrPrompt) {
    // The echoed choice, blank lines, the noise line, the prompt and the bell with the blanks
    // after it all drop out, leaving two lines.
    std::string reply =
        "2\r\n\r\nChip maker\r\n\x01~\xff\r\n\r\nOrders rose.\x07  \r\n\r\nEnter choice: ";
    EXPECT_EQ(plugin::ReadStory(reply, "Enter choice:"), "Chip maker\r\nOrders rose.\r\n");
    EXPECT_EQ(plugin::ReadStory("no line end", "Enter choice:"), "");
}

}  // namespace
