// SPDX-License-Identifier: GPL-3.0-or-later
// The quotes file of the simulated services: the forms a price may take, the
// optional figures, the lines that are ignored, and bad files, which are refused
// whole with the line that is wrong.
#include "tools/modemsim/quotes_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <ostream>

using namespace modemsim;

namespace {

// Runs the quotes parser over two tables of file texts, one accepted and one refused, and then
// over paths on disk. Each table row becomes its own named test through a parameterised suite, so
// a failure names the row. The parser fills a table and an error text that the caller owns; the
// tests check both, and also that a refused input leaves an earlier table as it was. The tests on
// disk need TAZU_WINDIR to name a folder they can write to.
struct GoodRow {
    const char* name;
    const char* text;
    const char* symbol;  // looked up
    const char* last;
    const char* high;
    const char* volume;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; without it a failure would show the row as raw bytes.
void PrintTo(const GoodRow& row, std::ostream* os) {
    *os << row.name;
}

class QuotesFileGood : public ::testing::TestWithParam<GoodRow> {};

TEST_P(QuotesFileGood, ReadsTheEntry) {
    const GoodRow& row = GetParam();
    QuoteTable table;
    std::string error;
    ASSERT_TRUE(ParseQuotes(row.text, table, error)) << error;
    const QuoteEntry* entry = table.Find(row.symbol);
    // The lines below dereference the entry, so a failed lookup has to stop the test here.
    ASSERT_NE(entry, nullptr);
    // Prices are compared as text, so "155" and "155.00" are different results: the form written
    // in the file must survive, with the blanks before a fraction reduced to one.
    EXPECT_EQ(entry->prices[QuoteEntry::kLast], row.last);
    // A file without high= gives the last price here: "XRBP 155" expects "155" for both, while
    // "high=155 1/4" expects "155 1/4".
    EXPECT_EQ(entry->prices[QuoteEntry::kHigh], row.high);
    EXPECT_EQ(entry->volume, row.volume);
}

// The looked-up symbol may differ from the one in the file: "EDA " with a trailing blank finds
// EDA, and XRBP finds an entry written as xrbp.
const GoodRow kGoodRows[] = {
    {"Decimal", "XRBP 155.00\n", "XRBP", "155.00", "155.00", "0"},
    {"WholeNumber", "XRBP 155\n", "XRBP", "155", "155", "0"},
    {"WholeAndFraction", "EDA 154 7/8\n", "EDA", "154 7/8", "154 7/8", "0"},
    {"FractionAlone", "EDA 7/8\n", "EDA", "7/8", "7/8", "0"},
    {"BlanksAndTabsBetween", "  EDA\t 154   7/8  \r\n", "EDA", "154 7/8", "154 7/8", "0"},
    {"TrailingBlankInTheQuestion", "EDA 154 7/8\n", "EDA ", "154 7/8", "154 7/8", "0"},
    {"LowerCaseInTheFile", "xrbp 1.5\n", "XRBP", "1.5", "1.5", "0"},
    {"OtherFigures", "EDA 154 high=155 1/4 volume=12500\n", "EDA", "154", "155 1/4", "12500"},
    {"CommentsAndBlankLines", "# header\n\n   # indented comment\nXRBP 1\n\n", "XRBP", "1", "1",
     "0"},
    {"NoFinalLineEnd", "XRBP 2.25", "XRBP", "2.25", "2.25", "0"},
};

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique
// within its suite.
std::string GoodName(const ::testing::TestParamInfo<GoodRow>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, QuotesFileGood, ::testing::ValuesIn(kGoodRows), GoodName);

struct BadRow {
    const char* name;
    const char* text;
    const char* error;
};

void PrintTo(const BadRow& row, std::ostream* os) {
    *os << row.name;
}

class QuotesFileBad : public ::testing::TestWithParam<BadRow> {};

TEST_P(QuotesFileBad, RefusedWholeWithTheLine) {
    QuoteTable table;
    std::string error;
    // One known entry goes in first, so the checks below can tell an untouched table from an
    // emptied or partly filled one.
    ASSERT_TRUE(ParseQuotes("KEPT 1\n", table, error));
    EXPECT_FALSE(ParseQuotes(GetParam().text, table, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(table.size(), 1u) << "a bad file changed the table";
    EXPECT_NE(table.Find("KEPT"), nullptr);
}

// Lines count from 1, and a repeated symbol is reported in upper case even where the file has
// xrbp. ABCDEFGHIJKLM has 13 characters, one over the limit.
const BadRow kBadRows[] = {
    {"NoPrice", "XRBP\n", "line 1: no price for XRBP"},
    {"TwoDecimalPoints", "OK 1\nXRBP 1.2.3\n", "line 2: bad price '1.2.3'"},
    {"Letters", "XRBP abc\n", "line 1: bad price 'abc'"},
    {"ZeroDenominator", "XRBP 1/0\n", "line 1: bad price '1/0'"},
    {"NegativePrice", "XRBP -5\n", "line 1: bad price '-5'"},
    {"SecondNumberNoFraction", "XRBP 154 7\n", "line 1: unexpected '7'"},
    {"UnknownField", "XRBP 1 change=2\n", "line 1: unknown field 'change'"},
    {"BadVolume", "XRBP 1 volume=1.5\n", "line 1: bad volume '1.5'"},
    {"HugeNumber", "XRBP 12345678901\n", "line 1: bad price '12345678901'"},
    {"ListedTwice", "XRBP 1\nxrbp 2\n", "line 2: XRBP is listed twice"},
    {"LongSymbol", "ABCDEFGHIJKLM 1\n", "line 1: symbol longer than 12 characters"},
    {"ControlInSymbol", "XR\x01P 1\n", "line 1: symbol with a character that is not printable"},
};

std::string BadName(const ::testing::TestParamInfo<BadRow>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, QuotesFileBad, ::testing::ValuesIn(kBadRows), BadName);

TEST(QuotesFile, UnknownSymbolIsNotFound) {
    QuoteTable table;
    std::string error;
    ASSERT_TRUE(ParseQuotes("XRBP 1\n", table, error));
    // XRB is the start of a listed symbol, so this fails if the lookup ever matches prefixes.
    EXPECT_EQ(table.Find("XRB"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
}

TEST(QuotesFile, MissingFileIsAnError) {
    QuoteTable table;
    std::string error;
    EXPECT_FALSE(ReadQuotesFile("/nonexistent-dir/quotes.txt", table, error));
    EXPECT_EQ(error, "/nonexistent-dir/quotes.txt: cannot be read");
}

TEST(QuotesFile, AFifoIsRefusedWithoutWaitingAndTheTableKept) {
    const std::string path = std::string(getenv("TAZU_WINDIR")) + "/quotes.fifo";
    // The FIFO has no writer, so a plain blocking open for reading would hang the test instead of
    // failing it. mkfifo also fails if the path already exists.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    QuoteTable table;
    std::string error;
    ASSERT_TRUE(ParseQuotes("XRBP 1\n", table, error));
    EXPECT_FALSE(ReadQuotesFile(path, table, error));
    EXPECT_EQ(error, path + ": cannot be read: it is a FIFO (named pipe), not a file");
    EXPECT_NE(table.Find("XRBP"), nullptr);
    EXPECT_FALSE(ReadQuotesFile(std::string(getenv("TAZU_WINDIR")), table, error));
    EXPECT_NE(error.find("it is a folder, not a file"), std::string::npos) << error;
}

TEST(QuotesFile, FileOnDiskIsRead) {
    std::string path = std::string(getenv("TAZU_WINDIR")) + "/q.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(path) << "XRBP 155.00\nEDA 154 7/8\n";
    QuoteTable table;
    std::string error;
    ASSERT_TRUE(ReadQuotesFile(path, table, error)) << error;
    EXPECT_EQ(table.size(), 2u);
}

}  // namespace
