// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/command_line.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "app/cli/reference_update_mode.h"
#include "app/core/help_pages.h"
#include "app/core/recalculate.h"
#include "app/core/settings_file.h"
#include "platform/profile.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/environment_guard.h"
#include "tests/support/sample_rates.h"
#include "tests/support/temp_session.h"
#include "tests/support/unix_socket.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;

// Runs the moneta command line and checks its exit status, both output streams and the settings
// file it leaves behind. RunMoneta starts the built program when there is one and otherwise calls
// RunCommandLine in this process; either way the result comes back as a ProgramRun. Tests share
// state with the runs through the file at iniPath(), so those that edit or compare it call
// createSettings first and then run the command. The statuses expected are 0 for success, 1 for a
// valid command that cannot be carried out and 2 for a usage error; -1 marks a run that gave no
// status.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Splits standard output at its newlines. The newline that ends the last row adds no empty
    // entry, so a table of fourteen rows gives exactly fourteen. No output gives an empty vector,
    // on which the tests' at() throws and fails the test instead of reading past the end.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

// Runs the built program with args, in this test's Windows directory.
ProgramRun RunProgram(const std::vector<std::string>& args) {
    // The arguments go to the program as a list and pass through no shell, so blanks, empty
    // strings and quotes arrive as written.
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(BuiltBinary("moneta")), arguments);
    ProgramRun run;
    // A program that does not start or does not end within ten seconds leaves run at its defaults:
    // status -1 and no text. No test expects -1, so this shows up as a failed comparison. Leaving
    // the function destroys the QProcess, which kills a child that is still running.
    if (!process.waitForStarted(10000) || !process.waitForFinished(10000)) return run;
    // After a crash exitCode() means nothing, so -1 stands in for it and cannot be mistaken for a
    // real status.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Runs RunCommandLine in this process, capturing what it prints.
ProgramRun RunInProcess(const std::vector<std::string>& args, bool* tookIt = nullptr) {
    // Builds an argv like the one main receives, with the program name first. The strings live in
    // storage because argv holds plain pointers into them. Storage must be complete before the
    // first pointer is taken: a later insertion could move the strings and leave the pointers
    // dangling.
    std::vector<std::string> storage = {"moneta"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    // argv ends in a null pointer as main's does. It is not counted: the argc passed below is
    // storage.size(), so {"--convert", "1"} gives argc 3 and four pointers.
    argv.push_back(nullptr);
    // Both captures must be ended by the matching GetCaptured calls before the function returns,
    // because googletest allows one capture of a stream at a time.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<int> code = RunCommandLine(static_cast<int>(storage.size()), argv.data());
    ProgramRun run;
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    // An empty result means that RunCommandLine left the arguments to the window. It becomes -1
    // here, and tookIt tells it apart for callers that ask.
    run.exitCode = code.value_or(-1);
    if (tookIt) *tookIt = code.has_value();
    return run;
}

// Until the program is built, the same checks run in this process.
ProgramRun RunMoneta(const std::vector<std::string>& args) {
    // Looked up at each call, so a test that needs a real process must check for the program
    // itself or derive from Program.
    if (std::filesystem::exists(BuiltBinary("moneta"))) return RunProgram(args);
    return RunInProcess(args);
}

// Fixture for tests of the command line. They begin with no settings file at iniPath(), which
// UsageErrors relies on when it checks that none was made. The ASSERT in createSettings returns
// from that helper alone; the test that called it goes on, though it is already marked as failed.
class CommandLine : public moneta_test::CoreTest {
  protected:
    // A first run creates the settings file with the default table.
    void createSettings() { ASSERT_EQ(RunMoneta({"--convert", "1"}).exitCode, 0); }
};

// The base is US Dollars, slot 13, so 100 gives its own row unchanged and the others are 100 times
// their rate: 1558 lire to the dollar gives 155,800. The bare point and the two blanks after a
// whole number belong to the expected text.
TEST_F(CommandLine, ConvertPrintsTheFourteenRowsAsTheWindowShowsThem) {
    ProgramRun run = RunMoneta({"--convert", "100"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 14u) << run.out;
    EXPECT_EQ(lines[0], "Australian Dollars\t128.  ");
    EXPECT_EQ(lines[7], "Italian Lire\t155,800.  ");
    EXPECT_EQ(lines[8], "Japanese Yen\t10,701.  ");
    EXPECT_EQ(lines[13], "US Dollars\t100.  ");
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(FileExists(iniPath()));  // created on first start
}

// 1558 lire at 1558 to the dollar are 1 dollar, and that dollar is 107.01 yen. The base given on
// the command line holds for that run alone.
TEST_F(CommandLine, BaseOptionConvertsFromThatSlotWithoutStoringIt) {
    ProgramRun run = RunMoneta({"--convert", "1558", "--base", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 14u);
    EXPECT_EQ(run.lines()[13], "US Dollars\t1.  ");
    EXPECT_EQ(run.lines()[8], "Japanese Yen\t107.01  ");
    // The stored base must still be slot 13 after a run with --base 7.
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Base Currency"), "13");
    // The same options joined to their values by '=' and in the other order; 107.01 yen from slot
    // 8 again make 1 dollar.
    EXPECT_EQ(RunMoneta({"--base=8", "--convert=107.01"}).lines().at(13), "US Dollars\t1.  ");
}

// With slot 8 stored as the base and no --base given, 107.01 is taken as yen and comes to 1
// dollar. The stored format asks for four decimals, so 1 is shown as 1.0000.
TEST_F(CommandLine, UsesTheStoredBaseCurrencyAndDisplayFormat) {
    createSettings();
    WriteSetting("Moneta", "Base Currency", "8", iniPath());
    WriteSetting("Options", "Format", "#,###,###,##0.0000", iniPath());
    ProgramRun run = RunMoneta({"--convert", "107.01"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lines().at(13), "US Dollars\t1.0000  ");
    EXPECT_EQ(run.lines().at(8), "Japanese Yen\t107.0100  ");
}

// A conversion goes through the rate of the base currency, so a base whose rate is zero or
// negative cannot be used. The run must end with status 1 and print no row at all.
TEST_F(CommandLine, ZeroOrNegativeBaseRateIsRefused) {
    createSettings();
    WriteSetting("Currency 13", "Rate", "0", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(kZeroRateMessage), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    // Here --base 2 makes the negative rate the one that counts, in place of the zero still stored
    // for slot 13.
    WriteSetting("Currency 2", "Rate", "-1.36", iniPath());
    EXPECT_EQ(RunMoneta({"--convert", "100", "--base", "2"}).exitCode, 1);
}

TEST_F(CommandLine, AmountBeyondTheRangeOfNumbersIsRefused) {
    createSettings();
    WriteSetting("Currency 7", "Rate", "1e305", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Invalid numberic format\nError #: 6: Overflow\n\non line: 5"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// Amounts whose text lies beyond the range of numbers, and conversions a '%'
// format cannot show, end with the overflow message: never a usage error, never
// letters in a row, never success. The command line takes no exponent, so the
// amounts are written out in digits.
TEST_F(CommandLine, OutOfRangeTextIsAnOverflow) {
    // The last field is the number the message ends with: 4 when the amount text is out of range,
    // 5 when the amount was read and the conversion or its display failed. A 1 with 309 zeros is
    // 1e309, above the largest double of about 1.797e308. The one after 399 zeros is 1e-400, below
    // the smallest double above zero. The fourth amount is the largest double rounded to fifteen
    // digits, and it must get past reading. In the last, 1e303 at 1558 lire is about 1.56e306,
    // still a double, so it is the percent format that overflows.
    struct Case {
        const char* name;
        std::string amount;
        const char* format;  // nullptr: the default display format
        const char* line;
    } cases[] = {
        {"too large", "1" + std::string(309, '0'), nullptr, "4"},
        {"too large negative", "-1" + std::string(309, '0'), nullptr, "4"},
        {"too small", "0." + std::string(399, '0') + "1", nullptr, "4"},
        {"largest as printed", "179769313486232" + std::string(294, '0'), nullptr, "5"},
        {"percent format", "1" + std::string(303, '0'), "0%%%", "5"},
    };
    createSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file lasts through the loop, so the format is written for each case, the
        // default included; otherwise a case would run with the format of the one before.
        WriteSetting("Options", "Format", c.format ? c.format : kDefaultDisplayFormat, iniPath());
        ProgramRun run = RunMoneta({"--convert", c.amount});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        std::string message = "Error #: 6: Overflow\n\non line: " + std::string(c.line);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // "not a number" is the wording of a usage error, which an amount made of plain digits
        // must not get.
        EXPECT_EQ(run.err.find("not a number"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// The table has slots 0 to 13. A stored base outside it is a failure with status 1, because the
// command itself is valid, whereas --base 14 typed by the user is a usage error with status 2.
TEST_F(CommandLine, StoredBaseOutsideTheTableIsRefused) {
    createSettings();
    WriteSetting("Moneta", "Base Currency", "40", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty());
}

// One bad rate does not stop the conversion: it counts as 0, its row shows 0, the message names
// the currency and the status stays 0. The run also writes to the settings file, where "abc" is
// replaced by 0.0.
TEST_F(CommandLine, UnreadableRateIsReportedOnStandardErrorAndConversionGoesOn) {
    createSettings();
    WriteSetting("Currency 3", "Rate", "abc", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("Error: Type mismatch while reading currency French Francs"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.lines().at(3), "French Francs\t0.  ");
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "0.0");
}

// A folder at that path stops the file from being made even for root, which a test relying on
// permission bits could not count on. The run must then use the built-in rates, report the trouble
// on standard error and still end with 0.
TEST_F(CommandLine, SettingsFileThatCannotBeMadeStillConvertsWithTheDefaults) {
    std::filesystem::create_directory(iniPath());  // a folder where the file belongs
    ProgramRun run = RunMoneta({"--convert", "100"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lines().at(8), "Japanese Yen\t10,701.  ");
    EXPECT_EQ(run.lines().at(13), "US Dollars\t100.  ");
    EXPECT_NE(run.err.find("cannot create"), std::string::npos) << run.err;
}

// Writes to /dev/full fail as on a full disk. The program must notice that its table was lost and
// end with 1. This needs a real process, whose standard output can be pointed at the device.
TEST_F(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "moneta is not built";
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QString::fromStdString(BuiltBinary("moneta")), {"--convert", "100"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot write the table"));
}

TEST_F(CommandLine, UsageErrors) {
    // Wrong values, missing values, unknown options and surplus words. "12abc" must not pass as
    // 12, nor "3.5" as slot 3; 14 is one beyond the last slot, and 1e300 would not fit an int.
    // --base without --convert has nothing to convert.
    const std::vector<std::vector<std::string>> cases = {
        {"--convert", "abc"},
        {"--convert", "12abc"},
        {"--convert", ""},
        {"--convert"},
        {"--base", "3"},
        {"--convert", "1", "--base", "14"},
        {"--convert", "1", "--base", "x"},
        {"--convert", "1", "--bogus"},
        {"--convert", "1", "--base", "1e300"},
        {"--convert", "1", "--base", "3.5"},
        {"--convert", "1", "--base", "-1"},
        {"--convert", "1", "--base"},
        {"--unknown-option"},
        {"stray-argument"},
        {"--rates", "extra"},
        {"--report"},
        {"--relative", "x"},
        {"--set-rate", "1"},
    };
    for (const auto& args : cases) {
        ProgramRun run = RunMoneta(args);
        // Rows may hold a single word, so the second is printed only where there is one.
        EXPECT_EQ(run.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_FALSE(FileExists(iniPath()));  // nothing was read or created
}

TEST_F(CommandLine, HelpListsTheOptions) {
    ProgramRun run = RunMoneta({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--convert AMOUNT", "--base N", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

// Calls RunInProcess directly, since the status of a separate program could not show whether
// RunCommandLine took the arguments. No arguments, or options of the window toolkit alone, must be
// left to the window.
TEST_F(CommandLine, InProcessItRunsOnlyWhenAsked) {
    // Starts as true so that the first check can pass only if the call has set it to false.
    bool tookIt = true;
    RunInProcess({}, &tookIt);
    EXPECT_FALSE(tookIt);
    RunInProcess({"-platform", "offscreen"}, &tookIt);
    EXPECT_FALSE(tookIt);
    ProgramRun run = RunInProcess({"--convert", "100"}, &tookIt);
    EXPECT_TRUE(tookIt);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines().at(8), "Japanese Yen\t10,701.  ");
}

TEST_F(CommandLine, AmountBeyondTheRangeOfNumbersIsAnOverflowAsInTheWindow) {
    ProgramRun run = RunMoneta({"--convert", std::string(400, '9')});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Invalid numberic format\nError #: 6: Overflow\n\non line: 4"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty());
    // Said first in the words of a command line.
    EXPECT_EQ(
        run.err.rfind("moneta: cannot convert: the amount is beyond the range of numbers:\n", 0),
        0u)
        << run.err;
}

// At 240.48 drachmas to the dollar the product is 1,202,400,000,088.9776, shown as
// 1,202,400,000,088.98. That is thirteen digits before the point and two after, fifteen in all, so
// rounding to fewer digits on the way would change the row.
TEST_F(CommandLine, LargeAmountsShowFifteenSignificantDigits) {
    ProgramRun run = RunMoneta({"--convert", "5000000000.37"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lines().at(5), "Greek Drachmas\t1,202,400,000,088.98  ");
}

TEST_F(CommandLine, HelpListsEveryMode) {
    ProgramRun run = RunMoneta({"--help"});
    for (const char* option :
         {"--rates", "--export", "--report FILE.pdf", "--relative N", "--set-rate N VALUE"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

// The user guide's page on the command line keeps up with the program: every
// option the help lists is explained there too.
TEST_F(CommandLine, TheHelpPageNamesEveryOptionTheHelpLists) {
    const ProgramRun run = RunMoneta({"--help"});
    ASSERT_EQ(run.exitCode, 0);
    QFile page(QString::fromStdString(HelpPagesDirectory()) + "/commandline.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "no help pages beside the program";
    const std::string text = HelpPageText(page.readAll().toStdString());
    // Matches two dashes, a letter and then letters or dashes, so single-dash toolkit options such
    // as -style are not picked up.
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    int listed = 0;
    // Goes through all matches in the help text. An option that the help mentions twice is checked
    // and counted twice.
    for (const auto& match : option.globalMatch(QString::fromStdString(run.out))) {
        const std::string name = match.captured().toStdString();
        ++listed;
        EXPECT_NE(text.find(name), std::string::npos) << name << " is not on the help page";
    }
    // Keeps the test from passing on an empty help text or a pattern that matches nothing, when
    // the loop would check nothing.
    EXPECT_GT(listed, 10);
}

// The program itself: what only a separate process can show.
class Program : public CommandLine {
  protected:
    // GTEST_SKIP returns from this SetUp alone. googletest then leaves out the test body, but a
    // derived SetUp that called this one goes on unless it checks IsSkipped().
    void SetUp() override {
        CommandLine::SetUp();
        if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "moneta is not built";
    }
};

// Starts the window with the display variables set as given (a null value
// removes one); it must say that no display could be reached and end with usage.
void ExpectNoDisplayReached(std::initializer_list<std::pair<const char*, const char*>> display) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : display) {
        // A null value removes the variable, because an empty one is not the same to a program as
        // one that is not set.
        if (value)
            env.insert(name, value);
        else
            env.remove(name);
    }
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(BuiltBinary("moneta")), QStringList());
    ASSERT_TRUE(process.waitForFinished(10000));
    // Qt aborts the process when no platform plugin can start. A normal exit with status 2 shows
    // that the program found out and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("no display could be reached"));
}

// QT_QPA_PLATFORM is removed as well: a test machine may set it to a platform such as offscreen,
// with which the window would open without a display.
TEST_F(Program, WithoutADisplayTheWindowSaysSoAndEndsWithUsage) {
    ExpectNoDisplayReached(
        {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}});
}

// DISPLAY is set here but names a display number at which no X server is expected, so the
// connection fails instead of the variable being absent.
TEST_F(Program, ADisplayThatCannotBeReachedEndsWithUsageNotAnAbort) {
    ExpectNoDisplayReached(
        {{"QT_QPA_PLATFORM", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"DISPLAY", ":987"}});
}

// The modes work on machines without the GUI libraries, and start without the
// network ones: the program must need neither (its download, its window and its
// online update are libraries it loads only for them).
TEST_F(Program, CommandLineModesLoadNoGuiNorNetworkLibrary) {
    // ldd lists what the loader must find before the program can start, including what those
    // libraries need in turn. A library opened later, while the program runs, does not appear, and
    // that is the difference being tested.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QString::fromStdString(BuiltBinary("moneta"))});
    ASSERT_TRUE(ldd.waitForFinished(10000));
    const QString needed = QString::fromUtf8(ldd.readAllStandardOutput());
    // Makes sure ldd gave a real listing. Without this an empty output would pass the checks
    // below, which look for names that must be absent.
    ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Core"))) << needed.toStdString();
    for (const char* network : {"libQt6Network", "libgssapi", "libkrb5", "libproxy"}) {
        EXPECT_FALSE(needed.contains(QString::fromLatin1(network))) << network << "\n"
                                                                    << needed.toStdString();
    }
    // If the platform core links the GUI libraries, they show up in the program's own listing too,
    // so the GUI checks cannot hold. The network checks come first so that they count even when
    // the rest is skipped.
    QProcess platform;
    platform.start(QStringLiteral("ldd"), {QString::fromStdString(BuiltBinary("libtazuplat.so"))});
    ASSERT_TRUE(platform.waitForFinished(10000));
    if (platform.readAllStandardOutput().contains("libQt6Gui"))
        GTEST_SKIP() << "the platform core still links the GUI libraries";
    for (const char* gui :
         {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libX11", "libxcb"}) {
        EXPECT_FALSE(needed.contains(QString::fromLatin1(gui))) << gui << "\n"
                                                                << needed.toStdString();
    }
    ProgramRun run = RunProgram({"--export"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A copy of the program in a folder of its own (bin/ of a scratch prefix),
// finding its shared libraries in the build but none of the libraries it loads.
class ProgramWithoutItsLibraries : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        // The skip in Program::SetUp has returned from that function only. Without this check the
        // copy below would be tried with no program there and would throw.
        if (IsSkipped()) return;
        const std::filesystem::path bin = std::filesystem::path(winDir()) / "alone" / "bin";
        std::filesystem::create_directories(bin);
        copy_ = (bin / "moneta").string();
        std::filesystem::copy_file(BuiltBinary("moneta"), copy_);
        // Made by the built program through RunMoneta, not by the copy, so the settings file
        // exists before the copy first runs.
        createSettings();
    }
    // Runs the copy instead of the built program. The library path points at the build's folder so
    // that the shared libraries linked into the copy are found and it can start.
    ProgramRun run(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_LIBRARY_PATH",
                   QString::fromStdString(
                       std::filesystem::path(BuiltBinary("moneta")).parent_path().string()));
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString(copy_), args);
        ProgramRun result;
        // A run that does not end in twenty seconds is killed and waited for, so no process
        // outlives the test. ADD_FAILURE records the failure without leaving the caller, which
        // then sees status -1.
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "moneta did not end";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }
    std::string copy_;
};

// The download library is missing, so the run must fail before the address matters. The message
// names the library and says that no rate was changed.
TEST_F(ProgramWithoutItsLibraries, AWebSourceSaysTheDownloadCannotBeLoadedOnOneLine) {
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun result = run({"--update", "--source", "http://127.0.0.1:1/daily.xml"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.err.rfind("moneta: cannot load the download library: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("libmoneta_download.so"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("; no rate was changed\n"), std::string::npos) << result.err;
    // The one newline is the end of the message: the loader's reason must be fitted into that line
    // and not add lines of its own.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

// The word ecb is turned into the address stored in the settings. That address must meet the same
// missing library as one typed on the command line, and the settings must stay as they were. Names
// under .invalid are reserved and never resolve.
TEST_F(ProgramWithoutItsLibraries, TheConfiguredAddressSaysTheDownloadCannotBeLoaded) {
    WriteSetting("Internet", "URL", "https://rates.invalid/daily.xml", iniPath());
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun result = run({"--update", "--source", "ecb"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("cannot load the download library"), std::string::npos) << result.err;
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

// A source that is a path is read from disk, so the copy can update although the download library
// is missing. The change is reported on standard output and the new rate is stored.
TEST_F(ProgramWithoutItsLibraries, ALocalFileUpdatesWithoutTheDownload) {
    const std::string file = winDir() + "/daily.xml";
    moneta_test::WriteFileText(file, moneta_test::SampleRatesText());
    const ProgramRun result = run({"--update", "--source", QString::fromStdString(file)});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("British Pounds - from 0.65 to 0.8218"), std::string::npos)
        << result.out;
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "6.2141");
}

}  // namespace

namespace {

// The command line holds no network code: the update is given its download.
class ReferenceUpdateDownload : public CommandLine {
  protected:
    void TearDown() override {
        // The downloader lasts beyond a single run in this process, and a test may have set one
        // that refers to its local variables. Clearing it keeps later tests from calling into
        // variables that no longer exist.
        SetRatesDownloader({});
        CommandLine::TearDown();
    }
};

TEST_F(ReferenceUpdateDownload, AFileSourceNeedsNoDownload) {
    createSettings();
    const std::string file = winDir() + "/daily.xml";
    moneta_test::WriteFileText(file, moneta_test::SampleRatesText());
    // Runs in this process, as all tests of this fixture do, because a downloader set here would
    // not exist in a separate program.
    const ProgramRun run = RunInProcess({"--update", "--source", file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "6.2141");
}

// No downloader is set, so a web address must fail with its own message. That differs from the one
// for a download library that cannot be loaded.
TEST_F(ReferenceUpdateDownload, AWebSourceWithoutADownloadFailsAndChangesNothing) {
    createSettings();
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun run =
        RunInProcess({"--update", "--source", "https://rates.invalid/daily.xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "moneta: this program cannot download the rates file; no rate was changed\n");
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

TEST_F(ReferenceUpdateDownload, TheConfiguredAddressAndTimeOutGoToTheDownload) {
    createSettings();
    WriteSetting("Internet", "URL", "https://rates.invalid/daily.xml", iniPath());
    std::vector<std::pair<std::string, int>> asked;
    // Stands in for the download: it notes what it was asked for and returns the sample rates. A
    // filled optional means success; an empty one means failure, with the reason in the third
    // argument.
    SetRatesDownloader([&](const std::string& url, int timeoutSeconds, std::string&) {
        asked.emplace_back(url, timeoutSeconds);
        return std::optional<std::string>(moneta_test::SampleRatesText());
    });
    const ProgramRun run = RunInProcess({"--update", "--source", "ecb", "--timeout", "7"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "https://rates.invalid/daily.xml");
    EXPECT_EQ(asked[0].second, 7);
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "6.2141");
    // The settings record the address that was really used, not the word ecb from the command
    // line.
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), "https://rates.invalid/daily.xml");
}

// The downloader's reason is passed on word for word between "moneta: " and "; no rate was
// changed". Its own full stop stays, which gives the ".;" in the expected text.
TEST_F(ReferenceUpdateDownload, TheDownloadsReasonIsToldAndNothingChanges) {
    createSettings();
    const std::string before = moneta_test::ReadFileText(iniPath());
    SetRatesDownloader([](const std::string&, int, std::string& error) {
        error = "The rates server 127.0.0.1 refused the connection.";
        return std::optional<std::string>();
    });
    const ProgramRun run = RunInProcess({"--update", "--source", "http://127.0.0.1:1/daily.xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "moneta: The rates server 127.0.0.1 refused the connection.; no rate was changed\n");
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

}  // namespace

namespace {

TEST_F(Program, UpdateWithNoModemOnThePortFailsCleanlyAndChangesNothing) {
    createSettings();
    EnvironmentGuard env;
    // Set in this process and inherited by the child, so whatever the program keeps under the
    // state directory lands in the test's own folder.
    env.Set("XDG_STATE_HOME", (winDir() + "/state").c_str());
    // A bare pseudo-terminal: the port opens, but nothing answers the modem commands.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // Maps COM1 to the terminal side of the pair. The master side stays open and unused, so the
    // program can open its port but gets no answer.
    WriteProfileString("ports", "COM1", ttyname(slave));
    WritePrivateProfileString("Com", "UserID", "70000,100", iniPath().c_str());
    WritePrivateProfileString("Com", "Phone Number", "5551234", iniPath().c_str());
    // Taken after the user ID and phone number are written, so the comparison at the end covers
    // only what the update itself might change.
    const std::string before = moneta_test::ReadFileText(iniPath());
    QProcess process;
    process.start(QString::fromStdString(BuiltBinary("moneta")),
                  {"--update", "--password-stdin", "--currencies", "1", "--timeout", "1"});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The password is read from standard input. Closing the channel afterwards gives the program
    // an end of file, so it cannot wait for more.
    process.write("secret\n");
    process.closeWriteChannel();
    // The result is kept so that both descriptors are closed before ASSERT_TRUE can leave the
    // test.
    const bool ended = process.waitForFinished(60000);
    close(master);
    close(slave);
    ASSERT_TRUE(ended);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_NE(
        process.readAllStandardError().toStdString().find("Modem not responding/Login Failed."),
        std::string::npos);
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
    // "all" together with a slot number is a usage error, while --help beside --update is answered
    // with status 0.
    EXPECT_EQ(RunMoneta({"--update", "--currencies", "all,1"}).exitCode, 2);
    EXPECT_EQ(RunMoneta({"--update", "--help"}).exitCode, 0);
}

}  // namespace

namespace {

// Bad command lines: a usage error (2) for what is no valid command, a failure
// (1) for a valid one that cannot be carried out; either way a message, no
// output and the settings file as it was.
struct BadCommandLine {
    // Becomes part of the test's name, so it must be unique in the table and hold letters, digits
    // or underscores only.
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* messagePart;
};

// googletest calls this when it prints the parameter; without it the struct would be shown as raw
// bytes. It must be in the same namespace as the type to be found.
void PrintTo(const BadCommandLine& row, std::ostream* out) {
    *out << row.name;
}

// The status depends on where the command line fails. 1e400 gets 2 and not the overflow's 1,
// because an exponent is refused before its size matters. In "-style fusion -q" the toolkit option
// takes the word after it, so -q is the one reported. The source rows at the end get 1: the
// options are well formed, but the address or file cannot be used, such as port 99999 above the
// limit of 65535.
const BadCommandLine kBadCommandLines[] = {
    {"UnknownSingleDashOption", {"-x"}, 2, "unknown argument '-x'"},
    {"LoneDash", {"-"}, 2, "unknown argument '-'"},
    {"UnknownAfterAToolkitOption", {"-style", "fusion", "-q"}, 2, "unknown argument '-q'"},
    {"ToolkitOptionWithAMode",
     {"-style", "fusion", "--rates"},
     2,
     "'-style' is an option of the window"},
    {"AmountWithAnExponent", {"--convert", "1e5"}, 2, "'1e5' is not a number: an AMOUNT is digits"},
    {"AmountBeyondTheRangeWithAnExponent", {"--convert", "1e400"}, 2, "'1e400' is not a number"},
    {"AmountWithThousands", {"--convert", "1,234.5"}, 2, "no thousands separators"},
    {"AmountWithTheOtherDecimalSign", {"--convert", "12,5"}, 2, "at most one decimal point"},
    {"AmountWithABlank", {"--convert", "12 5"}, 2, "not a number"},
    {"AmountWithAPlus", {"--convert", "+5"}, 2, "not a number"},
    {"RateWithAnExponent", {"--set-rate", "3", "5e1"}, 2, "'5e1' is no rate"},
    {"RateWithTheOtherDecimalSign", {"--set-rate", "3", "1,5"}, 2, "'1,5' is no rate"},
    {"SlotWithAPoint", {"--relative", "3.0"}, 2, "slot number from 0 to 13"},
    {"SlotWithAnExponent", {"--convert", "1", "--base", "1e0"}, 2, "slot number from 0 to 13"},
    {"SecondsWithAPoint",
     {"--update", "--source", "ecb", "--timeout", "1.5"},
     2,
     "whole number of seconds"},
    {"ReportUnderATextName", {"--report", "r.txt"}, 2, "--report writes a PDF"},
    {"ReportWithoutAnExtension", {"--report", "report"}, 2, "name the file FILE.pdf"},
    {"SourceOfAnotherScheme",
     {"--update", "--source", "ftp://127.0.0.1/daily.xml"},
     1,
     "is no http, https or file address"},
    {"SourcePortOutOfRange",
     {"--update", "--source", "http://127.0.0.1:99999/x"},
     1,
     "\"http://127.0.0.1:99999/x\" is not usable: invalid port"},
    {"SourceWithoutAServer", {"--update", "--source", "https:///daily.xml"}, 1, "names no server"},
    {"SourceFileOfAnotherComputer",
     {"--update", "--source", "file://elsewhere/daily.xml"},
     1,
     "names another computer"},
    {"SourceFileMissing",
     {"--update", "--source", "no-such-rates.xml"},
     1,
     "no-such-rates.xml cannot be read: No such file or directory"},
};

// CommandLine is already a googletest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in the test base class a second time.
class BadCommandLines : public CommandLine, public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(BadCommandLines, EndWithTheirStatusAndChangeNothing) {
    // Makes the file first, so that there are contents to compare after the refused command.
    createSettings();
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun run = RunMoneta(GetParam().args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_NE(run.err.find(GetParam().messagePart), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("moneta: ", 0), 0u) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, BadCommandLines, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// One number rule in every mode: a point always, the settings' decimal sign too.
struct NumberRuleRow {
    const char* name;
    char decimal;   ///< [Intl] sDecimal of win.ini
    char thousand;  ///< [Intl] sThousand
    std::vector<std::string> args;
    const char* usDollars;  ///< the US Dollars line of the conversion
};

void PrintTo(const NumberRuleRow& row, std::ostream* out) {
    *out << row.name;
}

// Under comma settings the point is the thousands sign, yet 1234.5 must be read as that number and
// not as 12345; the output then shows 1.234,5. In the last row 1558 lire make 1 dollar, and the
// bare decimal sign after it is a comma.
const NumberRuleRow kNumberRuleRows[] = {
    {"PointWithPointSettings", '.', ',', {"--convert", "1234.5"}, "US Dollars\t1,234.5  "},
    {"PointWithCommaSettings", ',', '.', {"--convert", "1234.5"}, "US Dollars\t1.234,5  "},
    {"CommaWithCommaSettings", ',', '.', {"--convert", "1234,5"}, "US Dollars\t1.234,5  "},
    {"NegativeAmount", '.', ',', {"--convert", "-12.5"}, "US Dollars\t-12.5  "},
    {"LeadingPoint", '.', ',', {"--convert", ".5"}, "US Dollars\t0.5  "},
    {"FromAnotherSlot", ',', '.', {"--convert", "1558.0", "--base", "7"}, "US Dollars\t1,  "},
};

class NumberRule : public CommandLine, public ::testing::WithParamInterface<NumberRuleRow> {};

TEST_P(NumberRule, AmountsReadTheSameWhateverTheSettings) {
    createSettings();
    setSeparators(GetParam().decimal, GetParam().thousand);
    const ProgramRun run = RunMoneta(GetParam().args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 14u) << run.out;
    EXPECT_EQ(run.lines()[13], GetParam().usDollars);
}

INSTANTIATE_TEST_SUITE_P(Settings, NumberRule, ::testing::ValuesIn(kNumberRuleRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves 110.25 with a point, then 99,5, then 110,25. The middle rate makes sure that the last run
// has to store its value anew; otherwise the comparison could pass on what the first run left.
TEST_F(CommandLine, ARateTakesAPointOrTheSettingsSignAndSavesTheSame) {
    createSettings();
    setSeparators(',', '.');
    ASSERT_EQ(RunMoneta({"--set-rate", "8", "110.25"}).exitCode, 0);
    const std::string withPoint = RawValue(iniPath(), "Currency 8", "Rate");
    ASSERT_EQ(RunMoneta({"--set-rate", "8", "99,5"}).exitCode, 0);
    ASSERT_EQ(RunMoneta({"--set-rate", "8", "110,25"}).exitCode, 0);
    EXPECT_EQ(RawValue(iniPath(), "Currency 8", "Rate"), withPoint);
    // The list shows the rate with the comma from the settings, although it can also be typed with
    // a point.
    EXPECT_EQ(RunMoneta({"--rates"}).lines().at(8), "8\tJapanese Yen\t110,25\tXJY 4");
}

// Under a locale that writes a comma (and no [Intl] of its own in win.ini),
// a point still works and the output follows the locale as the window does.
TEST_F(CommandLine, APointWorksUnderALocaleThatWritesAComma) {
    createSettings();
    // A null value deletes the key, so the separators are no longer taken from win.ini and have to
    // come from the locale.
    WriteProfileString("Intl", "sDecimal", nullptr);
    WriteProfileString("Intl", "sThousand", nullptr);
    EnvironmentGuard env;
    // LC_ALL overrides the other locale variables, and the program started below inherits it.
    env.Set("LC_ALL", "de_DE.UTF-8");
    for (const char* amount : {"1234.5", "1234,5"}) {
        const ProgramRun run = RunMoneta({"--convert", amount});
        ASSERT_EQ(run.exitCode, 0) << amount << ": " << run.err;
        EXPECT_EQ(run.lines().at(13), "US Dollars\t1.234,5  ") << amount;
    }
}

TEST_F(CommandLine, TheHelpStatesTheNumberRule) {
    const ProgramRun run = RunMoneta({"--help"});
    for (const char* part :
         {"Numbers: an AMOUNT or a VALUE is digits with at most one decimal sign", "no exponent",
          "Slot numbers and seconds are digits alone", "-style, -platform, -display, -geometry"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

}  // namespace

namespace {

// What a report name may be instead of a file: each is refused with a message
// and left exactly as it was, and nothing is left beside it.
struct ReportTarget {
    const char* name;
    /// Makes the target at path; false when this machine cannot make it.
    std::function<bool(const std::string& path)> make;
    const char* messagePart;
    /// What must still be there afterwards.
    std::function<bool(const std::string& path)> unchanged;
};

void PrintTo(const ReportTarget& row, std::ostream* out) {
    *out << row.name;
}

// Uses lstat, which looks at the entry itself, so a link to a device counts as a link and not as
// the device. A path that is not there gives false.
bool IsKind(const std::string& path, mode_t kind) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Compares the text stored in the link without following it. On an error read_symlink returns an
// empty path, which does not equal the target, so a removed or replaced link gives false.
bool LinksTo(const std::string& path, const char* target) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error) == target;
}

// Each row makes its target, names the message and checks that the target is still of its kind. A
// program that opened the FIFO to write would hang until a reader came, so it must find out the
// kind without doing that. mknod usually needs root; where it is refused, make returns false and
// the test is skipped. The folder must also be empty, so that no report was put inside it.
const ReportTarget kReportTargets[] = {
    {"LinkToADevice", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
     "is a device, not a file; it was left as it is",
     [](const std::string& p) { return LinksTo(p, "/dev/null"); }},
    // A device node of the test's own, where the machine lets the test make one.
    {"DeviceNode",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
     "is a device", [](const std::string& p) { return IsKind(p, S_IFCHR); }},
    {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
     "is a FIFO (named pipe), not a file", [](const std::string& p) { return IsKind(p, S_IFIFO); }},
    {"Socket", moneta_test::BindUnixSocket, "is a socket, not a file",
     [](const std::string& p) { return IsKind(p, S_IFSOCK); }},
    {"Folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
     "is a folder, not a file",
     [](const std::string& p) { return IsKind(p, S_IFDIR) && std::filesystem::is_empty(p); }},
};

class ReportRefused : public CommandLine, public ::testing::WithParamInterface<ReportTarget> {};

// The folder's entries, to show nothing was added or taken away.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so they are sorted to make two
    // listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(ReportRefused, LeavesWhatIsThereAsItWas) {
    createSettings();
    // The target gets a folder of its own, so a temporary file left beside it would show up as a
    // changed listing.
    const std::string dir = winDir() + "/out";
    std::filesystem::create_directory(dir);
    const std::string target = dir + "/r.pdf";
    if (!GetParam().make(target)) GTEST_SKIP() << "this machine does not let the test make it";
    const std::vector<std::string> before = Entries(dir);
    const std::string settings = moneta_test::ReadFileText(iniPath());
    const ProgramRun run = RunMoneta({"--report", target});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The message must give the full path that was asked for, followed by what stands there.
    EXPECT_NE(run.err.find("cannot write the report: " + target + " " + GetParam().messagePart),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(GetParam().unchanged(target));
    EXPECT_EQ(Entries(dir), before);
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), settings);
}

INSTANTIATE_TEST_SUITE_P(Targets, ReportRefused, ::testing::ValuesIn(kReportTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLine, AReportPathTooLongForTheSystemIsAMessage) {
    createSettings();
    const std::string dir = winDir() + "/out";
    std::filesystem::create_directory(dir);
    // On Linux a name may have 255 bytes and a path 4096. The first name breaks both limits, the
    // second the name limit alone. The third lies in a folder that does not exist, yet the length
    // must be the reason given, and the empty folder check shows that none was made for it.
    for (const std::string& name : {std::string(5000, 'r') + ".pdf", std::string(300, 'r') + ".pdf",
                                    std::string(40, 'd') + "/" + std::string(4100, 'r') + ".pdf"}) {
        // The trace shows the length, since names of thousands of characters would bury the
        // message.
        SCOPED_TRACE(name.size());
        const ProgramRun run = RunMoneta({"--report", dir + "/" + name});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("cannot write the report: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("File name too long"), std::string::npos) << run.err.substr(0, 300);
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
}

// The extension counts in capitals too. A PDF begins with "%PDF-", so finding that at the very
// start shows that the new report took the place of the old text and was not added after it.
TEST_F(CommandLine, AReportReplacesARegularFileWhole) {
    createSettings();
    const std::string target = winDir() + "/r.PDF";
    moneta_test::WriteFileText(target, "old");
    const ProgramRun run = RunMoneta({"--report", target});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(moneta_test::ReadFileText(target).rfind("%PDF-", 0), 0u);
}

// Rows are separated by tabs: key, name, number of currencies covered and their names. The last
// row lists those that no source covers, and its count of 2 matches the two names. Russian Rubles
// belong there, so they must not appear in the Polish row.
TEST_F(CommandLine, SourcesListsWhatEachSourceCovers) {
    const ProgramRun run = RunMoneta({"--sources"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0].rfind("ecb\tEuropean Central Bank\t41\tAustralian Dollars, ", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("nbp\tNational Bank of Poland\t78\tArgentine Pesos, ", 0), 0u)
        << lines[1];
    EXPECT_NE(lines[1].find("Kuwaiti Dinars"), std::string::npos);
    EXPECT_EQ(lines[1].find("Russian Rubles"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("auto\t", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "none\tno source\t2\tRussian Rubles, Ecuador Sucre");
}

// The guide names every built-in currency that no source covers.
TEST_F(CommandLine, TheHelpPageNamesTheCurrenciesNoSourceCovers) {
    QFile page(QString::fromStdString(HelpPagesDirectory()) + "/internet.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "no help pages beside the program";
    const std::string text = HelpPageText(page.readAll().toStdString());
    const ProgramRun run = RunMoneta({"--sources"});
    const std::string none = run.lines().at(3);
    // The names are the last field of that row, so they begin after its last tab.
    const std::string names = none.substr(none.rfind('\t') + 1);
    size_t start = 0;
    // Splits the list at its commas. For "Russian Rubles, Ecuador Sucre" the first name ends at 14
    // and the next starts at 16, past the comma and blank. The last name has no comma after it, so
    // it ends at the text's length, 29, and start becomes 31, which ends the loop.
    while (start < names.size()) {
        size_t end = names.find(", ", start);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(start, end - start);
        EXPECT_NE(text.find(name), std::string::npos) << name << " is not on the help page";
        start = end + 2;
    }
}

}  // namespace
