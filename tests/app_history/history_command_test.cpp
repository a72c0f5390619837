// SPDX-License-Identifier: GPL-3.0-or-later
// The history's command-line modes as whole processes: the import from a file
// and from a web address, conversions on a past day, a slot's history, their
// usage errors, and the conversion of today that never touches the history.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "tests/app_history/history_test_support.h"
#include "tests/support/http_test_server.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;
using moneta_test::FileDay;
using moneta_test::HistoryCsv;
using moneta_test::HistoryXml;
using moneta_test::ProgramRun;
using moneta_test::RunMoneta;

// Wednesday to Friday; the 11th is a Saturday.
const std::vector<FileDay> kWeek = {
    {"2017-03-10", 1.002}, {"2017-03-09", 1.001}, {"2017-03-08", 1}};

// Each test starts the program as a process of its own, so what one run leaves for the next goes
// through files in the test's folder. The helpers cover the two steps that recur: importing a text
// as a file and picking one currency's amount out of the output.
class HistoryCommand : public moneta_test::ProgramHistoryTest {
  protected:
    ProgramRun Import(const std::string& text) {
        // The file name is the same on each call, so a second Import in a test puts its text in
        // place of the first; the history keeps what was read before.
        return RunMoneta({"--import-history", WriteWinFile("hist.csv", text)});
    }
    static std::string Row(const ProgramRun& run, const std::string& name) {
        // The tab is part of the search, so a name is not taken for the beginning of a longer one.
        // For "British Pounds\t82.1836  \n" at 0, the name has 14 characters and the line ends at
        // 24, which gives 24 - 0 - 14 - 1 = 9 characters from position 15, trailing blanks
        // included.
        const size_t at = run.out.find(name + "\t");
        if (at == std::string::npos) return "<absent>";
        const size_t end = run.out.find('\n', at);
        return run.out.substr(at + name.size() + 1, end - at - name.size() - 1);
    }
};

TEST_F(HistoryCommand, ImportPrintsTheDaysAndObservationsAddedAndAddsNothingTwice) {
    ProgramRun first = Import(HistoryCsv(kWeek));
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // Each day brings 31 observations, so three days make 93.
    EXPECT_EQ(first.out, "3 days and 93 observations added\n");
    ProgramRun again = Import(HistoryCsv(kWeek));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "0 days and 0 observations added\n");
    // The second file is XML and overlaps the first: 10 March is already known, so only the 13th
    // counts, with its 31 observations.
    const std::string xml =
        WriteWinFile("hist.xml", HistoryXml({{"2017-03-13", 1.003}, {"2017-03-10", 1.002}}));
    ProgramRun more = RunMoneta({"--import-history", xml});
    EXPECT_EQ(more.out, "1 day and 31 observations added\n");
}

TEST_F(HistoryCommand, ImportFromAWebAddress) {
    moneta_test::HttpTestServer server;
    moneta_test::HttpRoute route;
    route.body = QByteArray::fromStdString(HistoryXml(kWeek));
    server.route("/eurofxref-hist.xml", route);
    ProgramRun run =
        RunMoneta({"--import-history", server.url("/eurofxref-hist.xml").toStdString()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The same three days as in the file import have to give the same counts when they come over
    // HTTP.
    EXPECT_EQ(run.out, "3 days and 93 observations added\n");
}

TEST_F(HistoryCommand, BadFileIsRefusedAndTheHistoryKept) {
    ASSERT_EQ(Import(HistoryCsv(kWeek)).exitCode, 0);
    // A copy of the observations from a good import, so that the check after the refusal covers
    // their content and not just their number.
    const std::vector<std::string> before = Observations();
    ProgramRun run = Import("Date,USD,\n2017-03-13,1.06,\n2017-03-12,one,\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("line 3 of the history file gives USD the rate \"one\""),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("The history was not changed."), std::string::npos);
    EXPECT_EQ(Observations(), before);
    ProgramRun missing = RunMoneta({"--import-history", winDir() + "/no-such.csv"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read the history file"), std::string::npos) << missing.err;
}

TEST_F(HistoryCommand, ConvertOnADayWithRatesPrintsRowsLikeConvert) {
    ASSERT_EQ(Import(HistoryCsv(kWeek)).exitCode, 0);
    // Run after the import on purpose: a conversion without --date must still use the stored
    // 107.01 and not the imported rates.
    ProgramRun today = RunMoneta({"--convert", "100"});
    ProgramRun run = RunMoneta({"--convert", "100", "--date", "2017-03-08"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Row(run, "Japanese Yen"), "11,429.5188  ");  // 100 * 120.65 / 1.0556
    EXPECT_EQ(Row(run, "British Pounds"), "82.1836  ");    // 100 * 0.86753 / 1.0556
    EXPECT_EQ(Row(run, "German DEM"), "185.2814  ");       // 100 * 1.95583 / 1.0556: the fixed rate
    EXPECT_EQ(Row(run, "US Dollars"), "100.  ");
    EXPECT_EQ(Row(run, "Custom Currency"), "100.  ");  // its own typed rate of 1996 is the latest
    // One line for each of the 14 slots.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 14);
    EXPECT_NE(run.err.find("the rates of Custom Currency are of 1996-04-04"), std::string::npos)
        << run.err;
    // The yen has a rate of the very day asked for, so only currencies with an older rate are
    // named.
    EXPECT_EQ(run.err.find("Japanese Yen"), std::string::npos) << run.err;
    EXPECT_EQ(Row(today, "Japanese Yen"), "10,701.  ");  // today's conversion: the stored rates
}

TEST_F(HistoryCommand, ConvertOnAWeekendTellsTheDayUsed) {
    ASSERT_EQ(Import(HistoryCsv(kWeek)).exitCode, 0);
    // The day asked for is the Saturday, so the rates of Friday the 10th apply. Their factor in
    // kWeek is 1.002, which turns the yen's 120.65 into 120.891 and the pound's 0.86753 into
    // 0.869265. Both are rates to the euro, so dividing one by the other gives yen to the pound.
    ProgramRun run = RunMoneta({"--convert", "100", "--date", "2017-03-11", "--base", "1"});
    EXPECT_EQ(Row(run, "British Pounds"), "100.  ");
    EXPECT_EQ(Row(run, "Japanese Yen"),
              "13,907.2665  ");  // 100 * 120.891 / 0.869265, as the file has them
    EXPECT_NE(run.err.find("the rates of Australian Dollars, Canadian Dollar"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("are of 2017-03-10"), std::string::npos) << run.err;
}

TEST_F(HistoryCommand, ConvertBeforeTheFirstObservationNamesEveryCurrencyAndLeavesItOut) {
    ASSERT_EQ(Import(HistoryCsv(kWeek)).exitCode, 0);
    ProgramRun run = RunMoneta({"--convert", "100", "--date", "1990-01-01"});
    EXPECT_EQ(run.exitCode, 1);
    // The base currency needs no observation to be worth itself, so its row is the only one left.
    // The run still counts as failed.
    EXPECT_EQ(run.out, "US Dollars\t100.  \n");
    EXPECT_NE(run.err.find("no rate on or before 1990-01-01 of Australian Dollars, British Pounds"),
              std::string::npos)
        << run.err;
}

TEST_F(HistoryCommand, FirstStartsTableIsAnObservationOfItsDay) {
    // Nothing is imported here, so the rates can only come from the table the program records on
    // its first start, dated 4 April 1996: 100 * 107.01 = 10,701.
    ProgramRun run = RunMoneta({"--convert", "100", "--date", "1996-04-05"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Row(run, "Japanese Yen"), "10,701.  ");
    EXPECT_NE(run.err.find("the latest rates on or before 1996-04-05 are of 1996-04-04"),
              std::string::npos)
        << run.err;
    // Resetting the settings keeps the history.
    ASSERT_EQ(RunMoneta({"--set-rate", "8", "110"}).exitCode, 0);
    // Removing the settings file takes the typed 110 out of the settings, so the 11,000 below (100
    // * 110) can only come from the history. The date far in the future makes the rate typed today
    // the latest one before it.
    fs::remove(iniPath());
    ProgramRun after = RunMoneta({"--convert", "100", "--date", "2099-01-01", "--base", "13"});
    EXPECT_EQ(Row(after, "Japanese Yen"), "11,000.  ");
}

TEST_F(HistoryCommand, HistoryPrintsDayTabRateOldestFirst) {
    ASSERT_EQ(Import(HistoryCsv(kWeek)).exitCode, 0);
    ProgramRun all = RunMoneta({"--history", "8"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    // The first line is the table of the first start, older than the imported days, which shows
    // the ascending order.
    EXPECT_EQ(all.out.substr(0, all.out.find('\n')), "1996-04-04\t107.01");
    // 120.65 / 1.0556, printed at full precision and not at the four decimals of a stored rate.
    EXPECT_NE(all.out.find("\n2017-03-08\t114.29518757104964\n"), std::string::npos) << all.out;
    ProgramRun range = RunMoneta({"--history", "8", "--from", "2017-03-09", "--to", "2017-03-09"});
    // The first line break is also the last character, so there is exactly one line. Both ends of
    // the range count as part of it, or a range of one day would be empty.
    EXPECT_EQ(range.out.find('\n'), range.out.size() - 1) << range.out;
    // Ten characters of the day and the tab make 11.
    EXPECT_EQ(range.out.substr(0, 11), "2017-03-09\t");
    // All the yen rates are older than 2018, so an empty range is a failure with a message and no
    // output.
    ProgramRun none = RunMoneta({"--history", "8", "--from", "2018-01-01"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no rate of Japanese Yen against US Dollars"), std::string::npos)
        << none.err;
}

TEST_F(HistoryCommand, MachineFormatsCarryTheDayRateAndSource) {
    ASSERT_EQ(Import(HistoryCsv(kWeek)).exitCode, 0);
    ProgramRun csv = RunMoneta(
        {"--history", "8", "--from", "2017-03-08", "--to", "2017-03-08", "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    // Lines of the CSV end in a carriage return and line feed, the header's too. The source tells
    // imported rates from those the modem fetched or the user typed.
    EXPECT_EQ(csv.out, "day,rate,source\r\n2017-03-08,114.29518757104964,ecb\r\n");
    ProgramRun json = RunMoneta({"--convert", "100", "--date", "1990-01-01", "--format", "json"});
    EXPECT_EQ(json.exitCode, 1);  // only the base currency has a rate then: its row alone
    EXPECT_EQ(json.out.find("Japanese Yen"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"code\": \"USD\""), std::string::npos) << json.out;
    ProgramRun tsv = RunMoneta({"--convert", "100", "--date", "2017-03-08", "--format", "tsv"});
    EXPECT_EQ(tsv.exitCode, 0) << tsv.err;
    // The machine format has the slot and the code as extra columns and leaves out the thousands
    // comma and trailing blanks of the plain "11,429.5188  ".
    EXPECT_NE(tsv.out.find("8\tJapanese Yen\tJPY\t11429.5188\n"), std::string::npos) << tsv.out;
}

struct Usage {
    const char* name;
    std::vector<std::string> args;
    // A part of the message that standard error has to hold, enough to tell which rule refused the
    // arguments.
    const char* says;
};

// The rows cover options that do not go together, values missing or out of range, and numbers in a
// form that is not accepted. "2017-02-30" has the right form but is no day of the calendar, so
// checking the pattern alone would let it through.
const Usage kUsage[] = {
    {"date without convert", {"--date", "2017-03-08"}, "--date goes with --convert"},
    {"day that does not exist",
     {"--convert", "1", "--date", "2017-02-30"},
     "--date needs a day YYYY-MM-DD"},
    {"day not in ISO form",
     {"--convert", "1", "--date", "8 March 2017"},
     "--date needs a day YYYY-MM-DD"},
    {"from with convert",
     {"--convert", "1", "--date", "2017-03-08", "--from", "2017-01-01"},
     "--from and --to go"},
    {"history without slot", {"--history"}, "--history needs a slot number"},
    {"history of slot 14", {"--history", "14"}, "--history needs a slot number"},
    {"to before from",
     {"--history", "1", "--from", "2017-03-08", "--to", "2017-03-01"},
     "--to is before --from"},
    {"import without file", {"--import-history"}, "--import-history needs a FILE or URL"},
    {"two modes", {"--history", "1", "--import-history", "x.csv"}, "choose one of the modes"},
    {"format with the import",
     {"--import-history", "x.csv", "--format", "csv"},
     "--format goes with"},
    {"format unknown", {"--history", "1", "--format", "xml"}, "--format needs one of"},
    // The numbers of every mode: no exponent, no blank, a slot and seconds in digits alone.
    {"amount with an exponent",
     {"--convert", "1e3", "--date", "2017-03-08"},
     "'1e3' is not a number: an AMOUNT is"},
    {"amount with a blank", {"--convert", " 5", "--date", "2017-03-08"}, "is not a number"},
    {"history slot with a point", {"--history", "1.0"}, "--history needs a slot number"},
    {"base slot with an exponent",
     {"--convert", "1", "--date", "2017-03-08", "--base", "1e0"},
     "--base needs a slot number"},
    {"time-out with a point",
     {"--import-history", "x.csv", "--timeout", "2.0"},
     "--timeout needs a whole number of seconds"},
};

// Built on HistoryCommand for its folder, so that the missing history file can be checked in a
// place where nothing else writes one.
class HistoryUsage : public HistoryCommand, public ::testing::WithParamInterface<Usage> {};

TEST_P(HistoryUsage, IsAUsageErrorThatChangesNothing) {
    ProgramRun run = RunMoneta(GetParam().args);
    // Status 2 is for wrong arguments; a run that was understood but failed ends with 1, as in the
    // tests above.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // The arguments have to be checked before the history is opened, because opening it would
    // create the file.
    EXPECT_FALSE(fs::exists(historyPath()));
}

// The names hold blanks, which GoogleTest does not allow in a test's name, so they go through
// RowName with the row's index.
INSTANTIATE_TEST_SUITE_P(Errors, HistoryUsage, ::testing::ValuesIn(kUsage),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

TEST_F(HistoryCommand, ConversionOfTodayNeverTouchesTheHistory) {
    // Taken before the damaged file exists, as the output to compare with.
    ProgramRun before = RunMoneta({"--convert", "100"});
    // No run so far has used the history, so its folder has to be made before a file can be put
    // there.
    fs::create_directories(winDir() + "/data/moneta");
    moneta_test::WriteFileText(historyPath(), std::string(4096, 'x'));  // damaged
    ProgramRun run = RunMoneta({"--convert", "100"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, before.out);
    EXPECT_EQ(run.err, "");
    // A mode that opens the history would have moved this file aside, as the next test shows, so
    // unchanged bytes mean that it was left alone.
    EXPECT_EQ(moneta_test::ReadFileText(historyPath()), std::string(4096, 'x'));
    // Nor does the program itself need the database library.
    QProcess ldd;
    // ldd lists the libraries loaded at start, including those that other libraries bring in, so
    // an indirect link to the database would show as well.
    ldd.start("ldd", {QString::fromStdString(BuiltBinary("moneta"))});
    // Without a finished ldd the output could still be empty, and both checks below would pass for
    // nothing.
    ASSERT_TRUE(ldd.waitForFinished(10000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_FALSE(libraries.contains("sqlite")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("Qt6Sql")) << libraries.toStdString();
}

TEST_F(HistoryCommand, DamagedHistoryIsSetAsideOnceByAModeThatReadsIt) {
    fs::create_directories(winDir() + "/data/moneta");
    moneta_test::WriteFileText(historyPath(), std::string(4096, 'x'));
    // After the damaged file is set aside the run starts a new history with the first table of 4
    // April 1996, so the conversion of that day still succeeds.
    ProgramRun run = RunMoneta({"--convert", "100", "--date", "1996-04-04"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("could not be used (file is not a database); it was set aside as"),
              std::string::npos)
        << run.err;
    // The second run finds the new history that the first one left, so there is nothing more to
    // set aside or report.
    ProgramRun second = RunMoneta({"--convert", "100", "--date", "1996-04-04"});
    EXPECT_EQ(second.err.find("set aside"), std::string::npos) << second.err;
}

}  // namespace
