// SPDX-License-Identifier: GPL-3.0-or-later
// The import of the bank's history in its three shapes into a real SQLite
// file: every day once, repeated imports adding nothing, bad files changing
// nothing.
#include "app/history/history_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/app_history/history_test_support.h"
#include "tests/support/row_name.h"

namespace {

using moneta::AddedCount;
using moneta_test::FileDay;
using moneta_test::HistoryCsv;
using moneta_test::HistoryXml;

// Newest day first. The number is a factor on the sample rates: 2017-03-08 with factor 1 keeps USD
// at 1.0556, and 2017-03-09 with 1.001 turns JPY 120.65 into 120.77065 before it is written as
// text.
const std::vector<FileDay> kThreeDays = {
    {"2017-03-10", 1.002}, {"2017-03-09", 1.001}, {"2017-03-08", 1}};

struct Shape {
    const char* name;
    // Called once for each import, so both imports of a test get the same text built anew.
    std::function<std::string()> text;
    long days;
    // What the first import must report and also the number of rows then stored; the second import
    // must report 0.
    long observations;
};

// Each shape as the bank publishes it, made from the real daily layout.
const Shape kShapes[] = {
    {"eurofxref-hist.xml", [] { return HistoryXml(kThreeDays); }, 3, 3 * 31},
    {"eurofxref-hist-90d.xml",
     [] {
         // The two older days. Each shape has to hold 2017-03-08 and 2017-03-09, because the test
         // looks up a row of both.
         return HistoryXml({kThreeDays[1], kThreeDays[2]});
     },
     2, 2 * 31},
    {"eurofxref-hist.csv",
     [] {
         // The two currencies named here must give no observation: 31 - 2 = 29 for a day, 87 for
         // the three days.
         return HistoryCsv(kThreeDays, {"RUB", "BRL"});
     },
     3, 3 * 29},
    {"eurofxref-hist.csv with CR LF",
     [] {
         std::string csv = HistoryCsv(kThreeDays);
         std::string crlf;
         // Every LF becomes CR LF and the other characters stay, so the counts must equal those of
         // a file with plain LF, 3 * 31 = 93.
         for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return crlf;
     },
     3, 3 * 31},
};

class ImportShape : public moneta_test::HistoryTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ImportShape, AddsEveryDayOnceAndNothingTwice) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    auto first = moneta::ImportReferenceHistory(*store, GetParam().text());
    // The message is streamed only when the assertion fails. On success the variant holds the
    // counts, and std::get of the string would throw.
    ASSERT_TRUE(std::holds_alternative<AddedCount>(first)) << std::get<std::string>(first);
    EXPECT_EQ(std::get<AddedCount>(first).days, GetParam().days);
    EXPECT_EQ(std::get<AddedCount>(first).observations, GetParam().observations);
    // Kept to compare with the rows after the second import; a row reads day, source, code, quote
    // currency, value.
    const std::vector<std::string> stored = Observations();
    EXPECT_EQ(static_cast<long>(stored.size()), GetParam().observations);
    EXPECT_NE(std::find(stored.begin(), stored.end(), "2017-03-08 ecb USD EUR 1.0556"),
              stored.end());
    const std::string jpy = "2017-03-09 ecb JPY EUR " + moneta_test::FileRateText(120.65 * 1.001);
    EXPECT_NE(std::find(stored.begin(), stored.end(), jpy), stored.end()) << jpy;

    // The same days again on the same open store: nothing is counted as added, and the rows keep
    // both their values and their order.
    auto again = moneta::ImportReferenceHistory(*store, GetParam().text());
    ASSERT_TRUE(std::holds_alternative<AddedCount>(again));
    EXPECT_EQ(std::get<AddedCount>(again).days, 0);
    EXPECT_EQ(std::get<AddedCount>(again).observations, 0);
    EXPECT_EQ(Observations(), stored);
}

// Row names hold blanks, dots and hyphens, which GoogleTest does not take in a test name, so
// RowName makes one from the index and the name.
INSTANTIATE_TEST_SUITE_P(BankShapes, ImportShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

using HistoryImport = moneta_test::HistoryTest;

// The second file repeats the stored day with three differences in effect: USD goes from 1.0556 to
// 1.0557, JPY stays, GBP is new.
TEST_F(HistoryImport, ACurrencyNewToAStoredDayIsAddedAloneAndARevisedRateReplaced) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(std::holds_alternative<AddedCount>(
        moneta::ImportReferenceHistory(*store, "Date,USD,JPY,\n2017-03-08,1.0556,120.65,\n")));
    auto more = moneta::ImportReferenceHistory(
        *store, "Date,USD,JPY,GBP,\n2017-03-08,1.0557,120.65,0.86753,\n");
    ASSERT_TRUE(std::holds_alternative<AddedCount>(more)) << std::get<std::string>(more);
    EXPECT_EQ(std::get<AddedCount>(more).days, 0);
    // GBP alone is counted. The revised USD rate replaces its row without counting as added, so a
    // caller can't read this number as "rows changed".
    EXPECT_EQ(std::get<AddedCount>(more).observations, 1);
    std::vector<std::string> rows = Observations();
    // Sorted here so that the comparison does not depend on the order in which the rows are read.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"2017-03-08 ecb GBP EUR 0.86753",
                                              "2017-03-08 ecb JPY EUR 120.65",
                                              "2017-03-08 ecb USD EUR 1.0557"}));
}

struct BadFile {
    const char* name;
    std::string text;
    const char* says;  // part of the message
};

const BadFile kBadFiles[] = {
    {"empty", "", "empty"},
    {"web page", "<!DOCTYPE html><html><body>Moved</body></html>", "web page"},
    {"csv without Date column", "Day,USD,\n2017-03-08,1.0556,\n", "\"Date\""},
    {"csv naming no currency code", "Date,US Dollar,\n2017-03-08,1.0556,\n", "no currency code"},
    {"csv rate of letters", "Date,USD,JPY,\n2017-03-09,1.0556,120.6,\n2017-03-08,1.0556,abc,\n",
     "line 3"},
    {"csv negative rate", "Date,USD,\n2017-03-08,-1.0556,\n", "no positive number"},
    {"csv day that does not exist", "Date,USD,\n2017-02-30,1.0556,\n", "no date"},
    {"csv field missing", "Date,USD,JPY,\n2017-03-08,1.0556,\n", "fields"},
    {"csv day twice", "Date,USD,\n2017-03-08,1.0556,\n2017-03-08,1.0557,\n", "twice"},
    {"csv only N/A", "Date,USD,\n2017-03-08,N/A,\n", "no day"},
    {"xml cut short", HistoryXml(kThreeDays).substr(0, 900), "not complete XML"},
    {"xml day without rates",
     "<gesmes:Envelope xmlns:gesmes='g'><Cube><Cube "
     "time='2017-03-08'></Cube></Cube></gesmes:Envelope>",
     "no rates"},
    {"xml bad rate in an older day",
     "<gesmes:Envelope xmlns:gesmes='g'><Cube><Cube time='2017-03-09'><Cube currency='USD' "
     "rate='1.05'/></Cube>"
     "<Cube time='2017-03-08'><Cube currency='USD' rate='1,05'/></Cube></Cube></gesmes:Envelope>",
     "no positive number"},
    {"xml day twice",
     "<gesmes:Envelope xmlns:gesmes='g'><Cube><Cube time='2017-03-08'><Cube currency='USD' "
     "rate='1.05'/></Cube>"
     "<Cube time='2017-03-08'><Cube currency='USD' rate='1.06'/></Cube></Cube></gesmes:Envelope>",
     "twice"},
};

class ImportBadFile : public moneta_test::HistoryTest,
                      public ::testing::WithParamInterface<BadFile> {};

TEST_P(ImportBadFile, IsRefusedWithAMessageAndChangesNothing) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // One good day, which none of the bad files names, so that "unchanged" is checked against a
    // history that holds something.
    ASSERT_TRUE(std::holds_alternative<AddedCount>(
        moneta::ImportReferenceHistory(*store, "Date,USD,\n2017-03-01,1.06,\n")));
    const std::vector<std::string> before = Observations();
    auto result = moneta::ImportReferenceHistory(*store, GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    // The table gives only a part of the message, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(std::get<std::string>(result).find(GetParam().says), std::string::npos)
        << std::get<std::string>(result);
    EXPECT_EQ(Observations(), before);
}

INSTANTIATE_TEST_SUITE_P(Refused, ImportBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

}  // namespace
