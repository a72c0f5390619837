// SPDX-License-Identifier: GPL-3.0-or-later
// The machine formats of --rates, --convert and --export: the writer's rules
// row by row, and the real program's output read back by real parsers (Qt's
// JSON reader, python3's csv module).
#include "app/cli/output_format.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "app/core/settings_file.h"
#include "app/version/version_text.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_session.h"

namespace {

using moneta_cli::Field;
using moneta_cli::MachineTable;
using moneta_cli::OutputFormat;
using moneta_cli::PlainNumber;
using moneta_cli::RenderMachineTable;

// --- numbers -------------------------------------------------------------

struct NumberCase {
    // The name becomes part of the test's name through RowName, so a failure points to its row.
    const char* name;
    double value;
    const char* text;
};

// The expected texts have the fewest digits that still read back to the same double, with no
// exponent at either end of the scale: 1.5e-7 becomes 0.00000015.
const NumberCase kNumbers[] = {
    {"whole", 10701, "10701"},
    {"four decimals", 0.6452, "0.6452"},
    {"shortest that reads back", 0.1 + 0.2, "0.30000000000000004"},
    {"negative", -2.5, "-2.5"},
    {"negative zero", -0.0, "0"},
    {"large without exponent", 1e20, "100000000000000000000"},
    {"small without exponent", 1.5e-7, "0.00000015"},
};

class PlainNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PlainNumbers, AreCLocaleFixedAndReadBackExactly) {
    const NumberCase& row = GetParam();
    const std::string text = PlainNumber(row.value);
    EXPECT_EQ(text, row.text);
    // Apart from the sign of negative zero, nothing may be lost. 0.1 + 0.2 needs seventeen digits,
    // and shortening it to 0.3 would read back as a different double.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), row.value == 0 ? 0.0 : row.value);
}

// GoogleTest wants unique test names without blanks, while row names such as "four decimals"
// contain them, so RowName gets the index as well as the text.
INSTANTIATE_TEST_SUITE_P(Rows, PlainNumbers, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

// The parameterized tests are registered as Rows/PlainNumbers, so this plain test can share the
// suite name without a clash.
TEST(PlainNumbers, TheLargestDoubleIsWrittenWhole) {
    const std::string text = PlainNumber(std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, which has 309 digits before the point. The exact size
    // leaves no room for an exponent, a point or grouping.
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::numeric_limits<double>::max());
}

// --- fields ----------------------------------------------------------------

struct FieldCase {
    const char* name;
    std::string text;
    OutputFormat format;
    std::string written;  ///< the field as the second line (or the JSON value) holds it
};

const FieldCase kFields[] = {
    {"tsv plain", "Japanese Yen", OutputFormat::kTsv, "Japanese Yen"},
    {"tsv tab", "a\tb", OutputFormat::kTsv, "a\\tb"},
    {"tsv line feed", "a\nb", OutputFormat::kTsv, "a\\nb"},
    {"tsv backslash", "a\\b", OutputFormat::kTsv, "a\\\\b"},
    {"csv plain", "Japanese Yen", OutputFormat::kCsv, "Japanese Yen"},
    {"csv comma", "Gold, fine", OutputFormat::kCsv, "\"Gold, fine\""},
    {"csv quote", "The \"Euro\"", OutputFormat::kCsv, "\"The \"\"Euro\"\"\""},
    {"csv line break", "a\r\nb", OutputFormat::kCsv, "\"a\r\nb\""},
    {"json quote and backslash", "a\"b\\c", OutputFormat::kJson, "\"a\\\"b\\\\c\""},
    {"json control character",
     "a\x01"
     "b",
     OutputFormat::kJson, "\"a\\u0001b\""},
    {"json UTF-8 kept", "Z\xc5\x82oty", OutputFormat::kJson, "\"Z\xc5\x82oty\""},
    {"json stray byte replaced", "Z\xe9oty", OutputFormat::kJson, "\"Z\\ufffdoty\""},
};

class MachineFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(MachineFields, AreEscapedAsTheFormatWants) {
    const FieldCase& row = GetParam();
    // One column and one row leave the escaping of a single field as the only thing that varies.
    MachineTable table{{"name"}, {}};
    // The held type is named outright, so the field is built as text without relying on a
    // conversion.
    table.rows.push_back({Field(std::in_place_type<std::string>, row.text)});
    const std::string out = RenderMachineTable(table, row.format);
    std::string expected;
    // The formats also differ in their frame: TSV ends lines with a line feed, CSV with a carriage
    // return and line feed, and JSON repeats the column name as a key in each row's object.
    switch (row.format) {
        case OutputFormat::kTsv:
            expected = "name\n" + row.written + "\n";
            break;
        case OutputFormat::kCsv:
            expected = "name\r\n" + row.written + "\r\n";
            break;
        default:
            expected = "[\n  {\"name\": " + row.written + "}\n]\n";
    }
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, MachineFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

TEST(MachineFormats, KeywordsNameTheirFormatsAndNothingElse) {
    EXPECT_EQ(moneta_cli::OutputFormatNamed("text"), OutputFormat::kText);
    EXPECT_EQ(moneta_cli::OutputFormatNamed("tsv"), OutputFormat::kTsv);
    EXPECT_EQ(moneta_cli::OutputFormatNamed("csv"), OutputFormat::kCsv);
    EXPECT_EQ(moneta_cli::OutputFormatNamed("json"), OutputFormat::kJson);
    // Keywords are matched by exact case.
    EXPECT_FALSE(moneta_cli::OutputFormatNamed("JSON"));
    EXPECT_FALSE(moneta_cli::OutputFormatNamed(""));
    // The usage errors expected further down quote this same list, so a new format changes both.
    EXPECT_EQ(moneta_cli::OutputFormatKeywords(), "text|tsv|csv|json");
}

TEST(MachineFormats, AnEmptyTableIsStillATable) {
    // CSV and TSV still print their header. JSON carries column names inside the row objects, so
    // without rows nothing but the empty array is left.
    const MachineTable table{{"slot", "name"}, {}};
    EXPECT_EQ(RenderMachineTable(table, OutputFormat::kJson), "[]\n");
    EXPECT_EQ(RenderMachineTable(table, OutputFormat::kCsv), "slot,name\r\n");
    EXPECT_EQ(RenderMachineTable(table, OutputFormat::kTsv), "slot\tname\n");
}

// --- the program -------------------------------------------------------------

struct ProcessRun {
    // -1 stands for a program that did not start, ran out of time or crashed, so tests that expect
    // an exit code of 0, 1 or 2 fail on it.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProcessRun RunProcess(const QString& program, const QStringList& args,
                      const QByteArray& input = {}) {
    QProcess process;
    process.start(program, args);
    ProcessRun run;
    if (!process.waitForStarted(10000)) return run;
    process.write(input);
    // Closing the channel gives the child its end of input; the Python script reads to the end and
    // would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        process.kill();
        // The killed child is waited for, because destroying a QProcess whose program still runs
        // is an error. The run is returned with exit code -1 and no output.
        process.waitForFinished(1000);
        return run;
    }
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Runs the built program against the test's own settings file: values the tests write at iniPath()
// show up in its output, and so a test can prepare a state first.
class MachineOutput : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        moneta_test::CoreTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, so a build without the program
        // does not count as a failure.
        if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "moneta is not built";
    }
    ProcessRun moneta(const QStringList& args) {
        return RunProcess(QString::fromStdString(BuiltBinary("moneta")), args);
    }
    // The rows python3's csv module reads from text, one JSON array per row.
    QJsonArray csvRows(const QByteArray& text) {
        const QString python = QStandardPaths::findExecutable("python3");
        // An empty result tells the caller that Python is missing; the tests check for it and skip
        // before they look at any row.
        if (python.isEmpty()) return {};
        // newline='' leaves line ends to the csv module, which needs them untouched to read breaks
        // inside quoted fields. The rows return as JSON, so Qt can parse them without a CSV reader
        // of its own.
        const ProcessRun parsed =
            RunProcess(python,
                       {"-c",
                        "import csv, io, json, sys\n"
                        "rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, newline='')))\n"
                        "json.dump(rows, sys.stdout)\n"},
                       text);
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_EQ(parsed.exitCode, 0) << parsed.err.toStdString();
        return QJsonDocument::fromJson(parsed.out).array();
    }
};

TEST_F(MachineOutput, RatesAsJsonCarryCodesAndFullNumbers) {
    const ProcessRun run = moneta({"--rates", "--format", "json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray rows = document.array();
    ASSERT_EQ(rows.size(), 14);
    // JSON has no header row, so the array index equals the slot; in CSV and TSV each slot sits
    // one row lower.
    const QJsonObject pounds = rows[1].toObject();
    EXPECT_EQ(pounds["slot"].toInt(), 1);
    EXPECT_EQ(pounds["name"].toString(), "British Pounds");
    EXPECT_EQ(pounds["code"].toString(), "GBP");
    EXPECT_EQ(pounds["rate"].toDouble(), 0.65);
    // The type is checked as well, because the rate must be a JSON number and not quoted text.
    EXPECT_TRUE(pounds["rate"].isDouble());
    EXPECT_EQ(rows[13].toObject()["code"].toString(), "USD");
    EXPECT_EQ(rows[13].toObject()["rate"].toDouble(), 1.0);
}

TEST_F(MachineOutput, ASlotWithoutACodeHasAnEmptyOne) {
    ASSERT_EQ(moneta({"--convert", "1"}).exitCode, 0);  // the settings file, with the defaults
    // With its flag set to 0 the slot has no currency code to show, and the code column must stay
    // present but empty.
    moneta::WriteSetting("Currency 4", "Flag", "0", iniPath());
    // The comma and the quotes in the name force the CSV writer to quote the field and double the
    // inner quotes.
    moneta::WriteSetting("Currency 4", "Name", "Own, \"Special\" Units", iniPath());
    const ProcessRun run = moneta({"--rates", "--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = csvRows(run.out);
    if (rows.isEmpty()) GTEST_SKIP() << "no python3";
    // One header row and fourteen slots.
    ASSERT_EQ(rows.size(), 15);
    // Row 5 is slot 4, counting the header as row 0.
    EXPECT_EQ(rows[5].toArray()[1].toString(), "Own, \"Special\" Units");
    EXPECT_EQ(rows[5].toArray()[2].toString(), "");
}

TEST_F(MachineOutput, ConvertAsCsvReadsBackRowForRow) {
    const ProcessRun run = moneta({"--convert", "100", "--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = csvRows(run.out);
    if (rows.isEmpty()) GTEST_SKIP() << "no python3";
    ASSERT_EQ(rows.size(), 15);
    // CSV has no types, so each cell comes back as a string, the numbers included.
    EXPECT_EQ(rows[0].toArray(), QJsonArray({"slot", "name", "code", "amount"}));
    // The amount has no grouping and no trailing point; the text format prints the same value as
    // "10,701.".
    EXPECT_EQ(rows[9].toArray(), QJsonArray({"8", "Japanese Yen", "JPY", "10701"}));
    EXPECT_EQ(rows[14].toArray(), QJsonArray({"13", "US Dollars", "USD", "100"}));
}

TEST_F(MachineOutput, ExportAsTsvIsDatedInIso8601) {
    // The value is joined with '=' here, while the other tests pass it as a separate argument.
    const ProcessRun run = moneta({"--export", "--format=tsv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.split('\n');
    // The line feed at the end leaves one empty piece after the split, so the count is a lower
    // bound: a header and fourteen slots make 15.
    ASSERT_GE(lines.size(), 15);
    EXPECT_EQ(lines[0], "date\tslot\tname\tcode\trate");
    const QList<QByteArray> pounds = lines[2].split('\t');
    ASSERT_EQ(pounds.size(), 5);
    // Only the shape of the date is checked, since its value changes from day to day.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(QString(pounds[0])).hasMatch())
        << pounds[0].toStdString();
    EXPECT_EQ(pounds.mid(1), QList<QByteArray>({"1", "British Pounds", "GBP", "0.65"}));
}

TEST_F(MachineOutput, TextStaysTodaysOutput) {
    const ProcessRun plain = moneta({"--convert", "100"});
    const ProcessRun text = moneta({"--convert", "100", "--format", "text"});
    ASSERT_EQ(text.exitCode, 0);
    // Naming the default format must not change a byte, so scripts that read the old output keep
    // working.
    EXPECT_EQ(text.out, plain.out);
    // The point and the two blanks after the amount belong to the text format.
    EXPECT_TRUE(text.out.contains("Japanese Yen\t10,701.  \n"));
}

TEST_F(MachineOutput, ARefusedConversionPrintsNoTable) {
    // The first run creates the settings file with its defaults, so the next line changes a single
    // rate in a complete file.
    ASSERT_EQ(moneta({"--convert", "1"}).exitCode, 0);
    moneta::WriteSetting("Currency 13", "Rate", "0", iniPath());
    const ProcessRun run = moneta({"--convert", "100", "--format", "json"});
    // A refused conversion ends with 1, a wrong command line with 2. The message goes to the error
    // stream, so a script reading standard output does not get a partial table.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_FALSE(run.err.isEmpty());
}

struct UsageCase {
    const char* name;
    QStringList args;
    // Matched as a part of the error output, so other text may surround it.
    const char* error;
};

const UsageCase kUsage[] = {
    {"unknown format", {"--rates", "--format", "xml"}, "--format needs one of text|tsv|csv|json"},
    {"format without a value", {"--rates", "--format"}, "--format needs one of text|tsv|csv|json"},
    {"format with another mode",
     {"--relative", "2", "--format", "csv"},
     "--format goes with --convert, --rates or --export"},
};

// The parameter comes from WithParamInterface because MachineOutput already brings the test base
// class; TestWithParam would add that base a second time.
class MachineOutputUsage : public MachineOutput, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(MachineOutputUsage, IsAUsageErrorThatChangesNothing) {
    const ProcessRun run = moneta(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(GetParam().error)) << run.err.toStdString();
    // An accepted --convert creates the settings file, so its absence shows that the arguments
    // were refused before that step.
    EXPECT_FALSE(moneta::FileExists(iniPath()));
}

INSTANTIATE_TEST_SUITE_P(Rows, MachineOutputUsage, ::testing::ValuesIn(kUsage),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

TEST_F(MachineOutput, VersionIsGnuStyleAndEndsWell) {
    const ProcessRun run = moneta({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The expected text comes from the same function the program's version is built on, so a new
    // version number needs no change here.
    EXPECT_EQ(run.out.toStdString(), moneta::VersionText("moneta"));
    EXPECT_TRUE(run.out.startsWith("moneta (Moneta) "));
    EXPECT_TRUE(run.err.isEmpty());
    // Beside any other option too, the modem update's among them.
    for (const QStringList& args :
         {QStringList{"--update", "--version"}, {"--rates", "--version"}}) {
        const ProcessRun beside = moneta(args);
        EXPECT_EQ(beside.exitCode, 0) << args.join(' ').toStdString();
        // --version wins over the other option: neither an update nor a rates table adds to the
        // output.
        EXPECT_EQ(beside.out, run.out) << args.join(' ').toStdString();
    }
    const ProcessRun help = moneta({"--help"});
    for (const char* option : {"--version", "--format FORMAT", "tsv", "csv", "json"})
        EXPECT_TRUE(help.out.contains(option)) << option;
}

}  // namespace
