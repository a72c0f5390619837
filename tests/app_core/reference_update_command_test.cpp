// SPDX-License-Identifier: GPL-3.0-or-later
// moneta --update --source: the update from reference rates as a whole
// process, against files and a loopback HTTP server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <filesystem>
#include <functional>

#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/http_test_server.h"
#include "tests/support/program_run.h"
#include "tests/support/sample_nbp_tables.h"
#include "tests/support/sample_rates.h"
#include "tests/support/temp_session.h"

namespace {

using moneta_test::HttpRoute;
using moneta_test::HttpTestServer;
using moneta_test::NbpTableA;
using moneta_test::NbpTableB;
using moneta_test::RawValue;
using moneta_test::ReadFileText;

// Runs the moneta program with an update command and judges it by its exit code, its printed text
// and the settings file it leaves behind. ReferenceUpdateCommand prepares that settings file, a
// sample rates file and a server in the test's own process; NbpUpdateCommand adds the two tables
// of the Polish bank on top. A test writes its settings or routes first, runs the program, then
// reads the stored values back. In these tests 0 means success, 1 a refused or incomplete update
// and 2 a wrong command line. Tables of bad input drive the refusal tests, which compare the
// settings text before and after.
QByteArray SampleFile() {
    return QByteArray::fromStdString(moneta_test::SampleRatesText());
}

using moneta_test::ProgramRun;

class ReferenceUpdateCommand : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        server.route("/daily.xml", HttpRoute{200, SampleFile()});
        samplePath = winDir() + "/daily.xml";
        WriteFile(samplePath, SampleFile());
        // This run makes the program write its default settings, so that the tests have stored
        // rates to change and a text to compare with. Settings a test needs must be written after
        // it.
        ASSERT_EQ(Moneta({"--convert", "1"}).exitCode, 0);  // the default settings file
    }
    static void WriteFile(const std::string& path, const QByteArray& text) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Runs the program while this test's event loop keeps the server answering.
    ProgramRun Moneta(const std::vector<std::string>& args) {
        return moneta_test::RunServingEvents("moneta", args, 20000);
    }
    // Gives the stored text, not a number, so the tests also pin its form: at most four decimals,
    // no zero before the point and the point kept after a whole number, as in .8218 and 1.
    std::string Rate(int slot) {
        return RawValue(iniPath(), "Currency " + std::to_string(slot), "Rate");
    }
    std::string Url(const QByteArray& path) { return server.url(path).toStdString(); }

    HttpTestServer server;
    std::string samplePath;
};

// The stored date must be the one in the file, 8 March 2017, and not the day of the run, because
// later updates are compared with it.
TEST_F(ReferenceUpdateCommand, FileUpdatesAgainstUsDollarsAndSavesTheFilesDate) {
    ProgramRun run = Moneta({"--update", "--source", samplePath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("French Francs - from 5.04 to 6.2141\n"), std::string::npos) << run.out;
    EXPECT_EQ(Rate(1), ".8218");      // British Pounds 0.86753 / 1.0556
    EXPECT_EQ(Rate(3), "6.2141");     // French Francs through the euro
    EXPECT_EQ(Rate(7), "1834.2838");  // Italian Lire through the euro
    EXPECT_EQ(Rate(8), "114.2952");   // Japanese Yen
    EXPECT_EQ(Rate(12), "1.");        // the user's own currency keeps its rate
    EXPECT_EQ(Rate(13), "1.");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "8 March 2017");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), samplePath);
}

TEST_F(ReferenceUpdateCommand, RelativeBritishPoundsGivesRatesPerPound) {
    // The setting holds a slot number; 1 is the British Pounds, whose own rate then becomes 1.
    moneta::WriteSetting("Moneta", "Relative Currency", "1", iniPath());
    ProgramRun run = Moneta({"--update", "--source", samplePath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(1), "1.");
    EXPECT_EQ(Rate(13), "1.2168");  // 1.0556 / 0.86753
    EXPECT_EQ(Rate(3), "7.5612");   // 6.55957 / 0.86753
}

// The computed pound is 0.821836 and the stored one .8218, so the comparison has to be made on the
// rounded value. Otherwise each run would report a change. A file with the same date as the stored
// rates is not refused as older.
TEST_F(ReferenceUpdateCommand, SecondRunOfTheSameFileChangesNothing) {
    ASSERT_EQ(Moneta({"--update", "--source", samplePath}).exitCode, 0);
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", samplePath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "No rate changes made.  All rates are current.\n");
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

// The word ecb stands for the address in the settings, and it is this address, not the word, that
// is stored as the source.
TEST_F(ReferenceUpdateCommand, DownloadFromTheConfiguredAddress) {
    moneta::WriteSetting("Internet", "URL", Url("/daily.xml"), iniPath());
    ProgramRun run = Moneta({"--update", "--source", "ecb"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(3), "6.2141");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), Url("/daily.xml"));
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ReferenceUpdateCommand, DryRunPrintsTheChangesAndSavesNothing) {
    // Comparing the whole text also covers the date and the source, which a dry run must leave
    // alone too.
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", samplePath, "--dry-run"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("British Pounds - from 0.65 to 0.8218"), std::string::npos);
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

TEST_F(ReferenceUpdateCommand, OnlyTheAskedCurrenciesChange) {
    ProgramRun run = Moneta({"--update", "--source", samplePath, "--currencies", "1,3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(1), ".8218");
    EXPECT_EQ(Rate(3), "6.2141");
    // The file would give 114.2952 here; 107.01 is the default, kept because slot 8 was not asked
    // for.
    EXPECT_EQ(Rate(8), "107.01");
}

// An update can succeed in part: slot 1 is saved although the exit code is 1. The code alone
// therefore does not tell that nothing changed.
TEST_F(ReferenceUpdateCommand, AnAskedCurrencyWithoutACodeIsNamedAndTheRestSaved) {
    ProgramRun run = Moneta({"--update", "--source", samplePath, "--currencies", "1,12"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Custom Currency not updated"), std::string::npos) << run.err;
    EXPECT_EQ(Rate(1), ".8218");
}

TEST_F(ReferenceUpdateCommand, OlderFileIsRefusedUnlessForced) {
    // The sample is dated 8 March 2017, so this later stored date makes it the older of the two.
    moneta::WriteSetting("Moneta", "Last Rate Change", "1 January 2020", iniPath());
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", samplePath});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("older than the stored rates"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileText(iniPath()), before);
    EXPECT_EQ(Moneta({"--update", "--source", samplePath, "--force"}).exitCode, 0);
    EXPECT_EQ(Rate(3), "6.2141");
}

// One answer of the server that must be refused. The extra arguments are added to the command
// line, which the case without an answer uses to shorten its wait.
struct BadSource {
    const char* name;
    HttpRoute route;
    std::vector<std::string> extra;
    const char* messagePart;
};

void PrintTo(const BadSource& row, std::ostream* out) {
    *out << row.name;
}

// The fixture already derives from GoogleTest's Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReferenceUpdateRefused : public ReferenceUpdateCommand,
                               public ::testing::WithParamInterface<BadSource> {};

TEST_P(ReferenceUpdateRefused, ChangesNothingAndSaysWhy) {
    // The path must stay /bad, because the redirect case sends the program back to this very
    // address.
    server.route("/bad", GetParam().route);
    const std::string before = ReadFileText(iniPath());
    std::vector<std::string> args = {"--update", "--source", Url("/bad")};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    ProgramRun run = Moneta(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().messagePart), std::string::npos) << run.err;
    // The first letter is left out so that the check fits both "No rate" and "no rate".
    EXPECT_NE(run.err.find("o rate was changed"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

QByteArray Sample() {
    return SampleFile();
}

// The sample file dated days after today (by this machine's clock, which the
// program reads too).
QByteArray DatedFromToday(int days) {
    return Sample().replace(
        "time='2017-03-08'",
        "time='" + QDate::currentDate().addDays(days).toString(Qt::ISODate).toLatin1() + "'");
}

// An answer packed as HTTP's "deflate" (zlib) encoding says it is.
HttpRoute Packed(const QByteArray& unpacked) {
    HttpRoute route{200, qCompress(unpacked, 9).mid(4)};  // qCompress puts the length in front
    // The body is a bare zlib stream only after the four length bytes are cut off; the encoding
    // name is what tells the program to unpack it.
    route.contentEncoding = "deflate";
    return route;
}

// Claims an encoding that its body does not have, so the unpacking itself must fail.
HttpRoute PackedGarbage() {
    HttpRoute route{200, "this was never packed by anyone"};
    route.contentEncoding = "deflate";
    return route;
}

// The bad rates are made by changing one attribute of the good sample, so the rest of the file
// cannot be the reason for the refusal. Both packed blanks are small on the wire: 64 MiB of zeros
// is refused while unpacking, and 5 MiB of spaces by the size limit, which therefore counts
// unpacked bytes. The dates and bodies are worked out once, before the tests start.
const BadSource kBadSources[] = {
    {"HttpNotFound", HttpRoute{404, "no", "text/plain"}, {}, "answered HTTP 404"},
    {"HttpServerError", HttpRoute{500, "oops", "text/plain"}, {}, "answered HTTP 500"},
    {"RedirectLoop", HttpRoute{302, "", "text/plain", "/bad"}, {}, "redirects in a loop"},
    {"WebPage", HttpRoute{200, "<!DOCTYPE html><html>x</html>", "text/html"}, {}, "web page"},
    {"TruncatedXml", HttpRoute{200, Sample().left(700)}, {}, "not complete XML"},
    {"NoDate", HttpRoute{200, "<Envelope><Cube></Cube></Envelope>"}, {}, "no dated rates"},
    {"ZeroRate",
     HttpRoute{200, Sample().replace("rate='0.86753'", "rate='0'")},
     {},
     "no positive number"},
    {"NegativeRate",
     HttpRoute{200, Sample().replace("rate='0.86753'", "rate='-0.86753'")},
     {},
     "no positive number"},
    {"RateNotANumber",
     HttpRoute{200, Sample().replace("rate='0.86753'", "rate='n/a'")},
     {},
     "no positive number"},
    {"SameCurrencyTwice",
     HttpRoute{200, Sample().replace("currency='JPY'", "currency='USD'")},
     {},
     "more than once"},
    {"NeverAnswers",
     HttpRoute{200, "", "text/xml", "", true},
     {"--timeout", "1"},
     "within 1 seconds"},
    {"DatedTwoDaysAhead", HttpRoute{200, DatedFromToday(2)}, {}, "more than a day after today"},
    {"DatedInTheFarFuture",
     HttpRoute{200, Sample().replace("time='2017-03-08'", "time='2099-12-31'")},
     {},
     "The rates file is dated 31 December 2099, more than a day after today"},
    {"CompressionBomb",
     Packed(QByteArray(64 * 1024 * 1024, '\0')),
     {},
     "is packed (compressed) and cannot be unpacked"},
    {"DamagedPacking", PackedGarbage(), {}, "cannot be unpacked: it is damaged"},
    {"PackedBeyondTheLimit",
     Packed(QByteArray(5 * 1024 * 1024, ' ')),
     {},
     "is too large to be a rates file"},
};

INSTANTIATE_TEST_SUITE_P(BadSources, ReferenceUpdateRefused, ::testing::ValuesIn(kBadSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the damaged cases: the same packing around a good file must lead to the same
// rate as the plain file.
TEST_F(ReferenceUpdateCommand, APackedAnswerIsUnpacked) {
    server.route("/packed.xml", Packed(SampleFile()));
    ProgramRun run = Moneta({"--update", "--source", Url("/packed.xml")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(3), "6.2141");
}

// An answer without end is read no further than the size limit: the program
// stops taking it soon after, long before the server runs out.
TEST_F(ReferenceUpdateCommand, AnEndlessAnswerIsCutAtTheSizeLimit) {
    constexpr qint64 kServed = 200LL * 1024 * 1024;
    HttpRoute endless;
    endless.streamBytes = kServed;
    server.route("/endless", endless);
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", Url("/endless")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is too large to be a rates file"), std::string::npos) << run.err;
    // The server can be ahead of the program by whatever lies in the buffers between them, so the
    // bound is well above the size limit, yet far below the 200 MiB on offer.
    EXPECT_LT(server.streamedBytes(), 64LL * 1024 * 1024);
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

TEST_F(ReferenceUpdateCommand, AFileDatedTomorrowIsTaken) {
    // Tomorrow here is already today east of here.
    WriteFile(samplePath, DatedFromToday(1));
    // One day ahead is the last date accepted; the refusal table has the other side of the border
    // with two days.
    ProgramRun run = Moneta({"--update", "--source", samplePath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(3), "6.2141");
}

// If a date in 2099 were stored, later real files would count as older and be refused. So --force,
// which lifts the check for older files, does not lift this one.
TEST_F(ReferenceUpdateCommand, AFutureFileIsRefusedSoTheNextRealOneIsNot) {
    WriteFile(samplePath, Sample().replace("time='2017-03-08'", "time='2099-12-31'"));
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", samplePath, "--force"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("dated 31 December 2099, more than a day after today"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileText(iniPath()), before);
    WriteFile(samplePath, DatedFromToday(0));
    // Works without --force because the refused run left the stored date as it was.
    EXPECT_EQ(Moneta({"--update", "--source", samplePath}).exitCode, 0);
    EXPECT_EQ(Rate(3), "6.2141");
}

TEST_F(ReferenceUpdateCommand, AFileAddressIsTheFileItNames) {
    ProgramRun run = Moneta({"--update", "--source", "file://" + samplePath});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(3), "6.2141");
    // The address and the plain path name the same file, and the plain path is the form that is
    // stored.
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), samplePath);
}

// What a source may name instead of a file: each is refused at once with what
// it is, and nothing changes.
struct SourceName {
    const char* name;
    std::function<bool(const std::string& path)> make;
    const char* messagePart;
};

void PrintTo(const SourceName& row, std::ostream* out) {
    *out << row.name;
}

class ReferenceSourceRefused : public ReferenceUpdateCommand,
                               public ::testing::WithParamInterface<SourceName> {};

// Refusing at once means looking at the kind of file before reading: opening a FIFO for reading
// waits for a writer, and a read from /dev/zero never comes to an end.
TEST_P(ReferenceSourceRefused, AtOnceAndChangesNothing) {
    const std::string path = winDir() + "/source.xml";
    ASSERT_TRUE(GetParam().make(path));
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", path});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().messagePart), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no rate was changed"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

// The link is followed, so the message speaks of the device behind it. TooLarge starts as a good
// rates file and is stretched with zero bytes to 5 MiB.
const SourceName kSourceNames[] = {
    {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
     "cannot be read: it is a FIFO (named pipe), not a file."},
    {"LinkToADevice", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
     "cannot be read: it is a device, not a file."},
    {"Folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
     "cannot be read: it is a folder, not a file."},
    {"TooLarge",
     [](const std::string& p) {
         std::filesystem::copy_file(MONETA_TEST_DATA_DIR "/eurofxref-daily-2017-03-08.xml", p);
         std::filesystem::resize_file(p, 5 * 1024 * 1024);
         return true;
     },
     "is too large to be a rates file"},
};

INSTANTIATE_TEST_SUITE_P(Names, ReferenceSourceRefused, ::testing::ValuesIn(kSourceNames),
                         [](const auto& info) { return std::string(info.param.name); });

// The name of 5004 characters is longer than Linux allows for a file name or a path. The system's
// error has to come out as a normal message with exit code 1.
TEST_F(ReferenceUpdateCommand, ASourcePathTooLongForTheSystemIsAMessage) {
    const std::string before = ReadFileText(iniPath());
    ProgramRun run =
        Moneta({"--update", "--source", winDir() + "/" + std::string(5000, 's') + ".xml"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Only the start of the error text is printed on failure, as the path in it may be thousands
    // of characters long.
    EXPECT_NE(run.err.find("File name too long"), std::string::npos) << run.err.substr(0, 300);
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

// Slot 12 has no currency code, so no rate can be expressed against it and the update fails as a
// whole. As an ordinary slot it would just keep its rate.
TEST_F(ReferenceUpdateCommand, RelativeCurrencyTheFileLacksIsNamed) {
    moneta::WriteSetting("Moneta", "Relative Currency", "12", iniPath());
    ProgramRun run = Moneta({"--update", "--source", samplePath});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("relative currency, Custom Currency"), std::string::npos) << run.err;
}

struct UsageRow {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const UsageRow& row, std::ostream* out) {
    *out << row.name;
}

class ReferenceUpdateUsage : public ReferenceUpdateCommand,
                             public ::testing::WithParamInterface<UsageRow> {};

// Exit code 2 sets a wrong command line apart from an update that was tried and refused, which
// gives 1.
TEST_P(ReferenceUpdateUsage, IsAUsageError) {
    ProgramRun run = Moneta(GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("moneta: "), std::string::npos);
}

// The slots end at 13, which makes 14 the first number out of range, and a gap between two commas
// is an error rather than skipped.
const UsageRow kUsageRows[] = {
    {"ForceWithoutSource", {"--update", "--force"}},
    {"SourceWithoutUpdate", {"--source", "ecb"}},
    {"TimeoutZero", {"--update", "--source", "ecb", "--timeout", "0"}},
    {"TimeoutNotANumber", {"--update", "--source", "ecb", "--timeout", "soon"}},
    {"SlotOutOfRange", {"--update", "--source", "ecb", "--currencies", "1,14"}},
    {"EmptySlotInList", {"--update", "--source", "ecb", "--currencies", "1,,3"}},
    {"WithConvert", {"--update", "--source", "ecb", "--convert", "1"}},
};

INSTANTIATE_TEST_SUITE_P(Usage, ReferenceUpdateUsage, ::testing::ValuesIn(kUsageRows),
                         [](const auto& info) { return std::string(info.param.name); });

class NbpUpdateCommand : public ReferenceUpdateCommand {
  protected:
    // The base part must run first, since it creates the settings file that the writes below
    // change.
    void SetUp() override {
        ReferenceUpdateCommand::SetUp();
        server.route("/nbp/a", HttpRoute{200, NbpTableA(), "application/json"});
        server.route("/nbp/b", HttpRoute{200, NbpTableB(), "application/json"});
        moneta::WriteSetting("Internet", "NBP Table A URL", Url("/nbp/a"), iniPath());
        moneta::WriteSetting("Internet", "NBP Table B URL", Url("/nbp/b"), iniPath());
        // The Australian Dollars' slot holds the Kuwaiti Dinars, which only table B has.
        moneta::WriteSetting("Currency 0", "Name", "Kuwaiti Dinars", iniPath());
        // The flag selects the currency code that is looked up in the tables, so the new name
        // alone would not make this slot the dinar.
        moneta::WriteSetting("Currency 0", "Flag", "22", iniPath());
    }
};

// Without --currencies the whole table is updated, including the Canadian Dollar, which neither
// table holds. The dinar is saved all the same.
TEST_F(NbpUpdateCommand, ACurrencyTheTablesLackIsNamedAndTheRestSaved) {
    ProgramRun run = Moneta({"--update", "--source", "nbp"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Canadian Dollar not updated: the rates file has no rate for it"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Rate(0), ".32");
}

// The tables give złoty per unit, so a rate is the dollar's price over the currency's: 4 / 5 = .8.
// A former currency goes through the euro: 6.55957 * 4 / 4.4 = 5.9632. The slots are listed so
// that none is asked for that the tables lack, which would end in exit code 1.
TEST_F(NbpUpdateCommand, BothTablesGiveRatesThroughTheZloty) {
    ProgramRun run = Moneta({"--update", "--source", "nbp", "--currencies", "0,1,3,4,8,13"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(0), ".32");     // 4 / 12.5 dinars per dollar, from table B
    EXPECT_EQ(Rate(1), ".8");      // 4 / 5 pounds per dollar
    EXPECT_EQ(Rate(8), "160.");    // 4 / 0.025 yen per dollar
    EXPECT_EQ(Rate(3), "5.9632");  // French Francs: 6.55957 through the euro's 4.4 złoty
    EXPECT_EQ(Rate(4), "1.778");   // German marks: 1.95583 the same way
    EXPECT_EQ(Rate(13), "1.");
    // The oldest day used: table B's.
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "23 December 2026");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), Url("/nbp/a"));
    // One request for each table, although a single address is stored as the source.
    EXPECT_EQ(server.requests(), 2);
}

// Table B's older day counts only if a rate is taken from it. Here table A covers the slots asked
// for, so its 30 December is stored instead of 23 December.
TEST_F(NbpUpdateCommand, WithoutASlotOfTableBTheDayIsTableAs) {
    ProgramRun run = Moneta({"--update", "--source", "nbp", "--currencies", "1,3,8"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(1), ".8");
    EXPECT_EQ(Rate(0), "1.28");  // not asked
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "30 December 2026");
}

TEST_F(NbpUpdateCommand, AutoTakesEachSlotFromTheFirstSourceThatHasIt) {
    // The new date puts the ECB's file after both tables, so the oldest day used is still table
    // B's 23 December; the sample's own 2017 date would have been older.
    server.route("/daily.xml",
                 HttpRoute{200, Sample().replace("time='2017-03-08'", "time='2026-12-31'")});
    moneta::WriteSetting("Internet", "URL", Url("/daily.xml"), iniPath());
    ProgramRun run = Moneta({"--update", "--source", "auto"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The two sources differ for the pound, .8218 against .8, so the value tells which one was
    // used.
    EXPECT_EQ(Rate(1), ".8218");   // the ECB's pound, the ECB first
    EXPECT_EQ(Rate(2), "1.3445");  // the ECB's Canadian Dollar, which the bank lacks here
    EXPECT_EQ(Rate(0), ".32");     // the dinar only the National Bank of Poland has
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Last Rate Change"), "23 December 2026");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), "ecb+nbp");
    EXPECT_EQ(server.requests(), 3);
}

// A source that fails is only reported, and the exit code stays 0 because the other one fills both
// slots. The pound is now the bank's .8, and the stored source is the word nbp, not an address.
TEST_F(NbpUpdateCommand, AutoPassesOverASourceThatFails) {
    server.route("/gone.xml", HttpRoute{404, "no", "text/plain"});
    moneta::WriteSetting("Internet", "URL", Url("/gone.xml"), iniPath());
    ProgramRun run = Moneta({"--update", "--source", "auto", "--currencies", "0,1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(
        run.err.find(
            "European Central Bank passed over: The rates server 127.0.0.1 answered HTTP 404"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(Rate(0), ".32");
    EXPECT_EQ(Rate(1), ".8");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), "nbp");
}

TEST_F(NbpUpdateCommand, AFileOfEitherTableIsToldApartByItsContent) {
    const std::string file = winDir() + "/table-b.json";
    WriteFile(file, NbpTableB());
    const std::string before = ReadFileText(iniPath());
    // Table B alone cannot price the US Dollars: the relative currency is named.
    ProgramRun run = Moneta({"--update", "--source", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no rate for the relative currency, US Dollars"), std::string::npos)
        << run.err;
    // The same path now holds table A, so the name cannot be what tells the tables apart.
    WriteFile(file, NbpTableA());
    run = Moneta({"--update", "--source", file, "--dry-run", "--currencies", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("British Pounds - from 0.65 to 0.8"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileText(iniPath()), before);
    // Table A has the dollars as well, so it can be used alone: 4 / 0.025 = 160 yen per dollar.
    run = Moneta({"--update", "--source", file, "--currencies", "8"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Rate(8), "160.");
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), file);
}

TEST_F(NbpUpdateCommand, AnOlderTableIsRefusedUnlessForcedAndTheTimeOutHolds) {
    // Later than the days of both tables, 30 and 23 December 2026, so the first run is refused for
    // its date.
    moneta::WriteSetting("Moneta", "Last Rate Change", "1 January 2027", iniPath());
    ProgramRun run = Moneta({"--update", "--source", "nbp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("older than the stored rates"), std::string::npos) << run.err;
    EXPECT_EQ(Rate(1), ".65");
    // Replaces the good table B with an answer that never comes. --force is needed to get past the
    // date check, and the pound stays at .65 although table A could be read: one missing table
    // stops the update.
    server.route("/nbp/b", HttpRoute{200, "", "application/json", "", true});
    run = Moneta({"--update", "--source", "nbp", "--force", "--timeout", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("within 1 seconds"), std::string::npos) << run.err;
    EXPECT_EQ(Rate(1), ".65");
}

// Bad tables from the bank's addresses: refused whole, nothing changed.
struct BadNbpTable {
    const char* name;
    QByteArray tableA;
    const char* messagePart;
};

void PrintTo(const BadNbpTable& row, std::ostream* out) {
    *out << row.name;
}

// Swaps the dollar's price in the text of the table, so a value no JSON writer would produce, such
// as 1e999, can be put in too. It depends on the sample spelling the price as 4.0.
QByteArray WithUsdMid(const char* mid) {
    return NbpTableA().replace(R"("code":"USD","mid":4.0)",
                               QByteArray(R"("code":"USD","mid":)") + mid);
}

// 1e999 is well-formed but does not fit a double, and it is refused as invalid JSON, not as a bad
// price. The oversized table is a good one behind 5 MiB of spaces, which JSON allows, so its size
// is the only reason to refuse it.
const BadNbpTable kBadNbpTables[] = {
    {"CutShort", NbpTableA().left(150), "is no valid JSON, or cut short"},
    {"ForeignBody", "<!DOCTYPE html><html><body>Przerwa techniczna</body></html>", "web page"},
    {"EcbFileWhereTheTableBelongs", Sample(), "is no valid JSON"},
    {"TableWithoutRates", R"([{"table":"A","effectiveDate":"2026-12-30","rates":[]}])",
     "holds no rates"},
    {"ZeroMid", WithUsdMid("0"), "which is no positive number"},
    {"NegativeMid", WithUsdMid("-4.0"), "which is no positive number"},
    {"NonFiniteMid", WithUsdMid("1e999"), "is no valid JSON"},
    {"AbsurdMid", WithUsdMid("400000"), "which no currency is worth"},
    {"CodeTwice", NbpTableA().replace(R"("code":"GBP")", R"("code":"USD")"),
     "gives USD more than once"},
    {"DatedInTheFuture", NbpTableA("2099-12-31"),
     "dated 31 December 2099, more than a day after today"},
    {"OverTheSizeLimit", QByteArray(5 * 1024 * 1024, ' ') + NbpTableA(),
     "too large to be a rates file"},
};

class NbpUpdateRefused : public NbpUpdateCommand,
                         public ::testing::WithParamInterface<BadNbpTable> {};

TEST_P(NbpUpdateRefused, ChangesNothingAndSaysWhy) {
    // Takes the place of the good table A from SetUp. Table B stays good, so the refusal must come
    // from this one and still hold back the rates of both.
    server.route("/nbp/a", HttpRoute{200, GetParam().tableA, "application/json"});
    const std::string before = ReadFileText(iniPath());
    ProgramRun run = Moneta({"--update", "--source", "nbp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().messagePart), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("o rate was changed"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileText(iniPath()), before);
}

INSTANTIATE_TEST_SUITE_P(BadTables, NbpUpdateRefused, ::testing::ValuesIn(kBadNbpTables),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
