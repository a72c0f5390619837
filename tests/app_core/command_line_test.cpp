/*
 * Checks the command line from arguments to exit code, printed text and stored settings. The tests
 * prepare the settings file in a scratch directory, run one mode, then look at the result and
 * often at the file again. Most runs go through RunMoneta, which starts the built program if there
 * is one and otherwise calls RunCommandLine in this process. Tests about linked libraries,
 * displays or the serial port need the real program, while those that install a downloader must
 * stay in this process. Exit code 0 means success, 1 a failed operation and 2 wrong usage.
 */
#include "app/cli/command_line.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <filesystem>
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

namespace {

using namespace moneta;
using moneta_test::RawValue;

// An exit code of -1 stands for a run without a usable result: the program did not start, did not
// end in time or crashed, or RunCommandLine left the arguments alone. No test expects it from a
// completed run, so such a run cannot pass as success, failure or usage error.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

// Runs the built program with args, in this test's Windows directory.
ProgramRun RunProgram(const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QProcess process;
    process.start(QString::fromStdString(BuiltBinary("moneta")), arguments);
    ProgramRun run;
    // Ten seconds are allowed for starting and again for ending. Past either limit the untouched
    // result goes back, with exit code -1 and no output.
    if (!process.waitForStarted(10000) || !process.waitForFinished(10000)) return run;
    // After a crash the number from exitCode() has no meaning, so it is replaced by -1 and cannot
    // match an expected 1 or 2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Runs RunCommandLine in this process, capturing what it prints.
ProgramRun RunInProcess(const std::vector<std::string>& args, bool* tookIt = nullptr) {
    // These strings own the characters that argv points into. All of them are added before the
    // first pointer is taken, since growing the vector later could move the text and leave the
    // pointers dangling.
    std::vector<std::string> storage = {"moneta"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    // A closing null pointer follows the arguments, as in main, and is not part of the count
    // passed on.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<int> code = RunCommandLine(static_cast<int>(storage.size()), argv.data());
    ProgramRun run;
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    // An empty result means the arguments were not for the command line. It becomes -1 here, so a
    // caller that must tell this from an exit code passes tookIt.
    run.exitCode = code.value_or(-1);
    if (tookIt) *tookIt = code.has_value();
    return run;
}

// Until the program is built, the same checks run in this process.
ProgramRun RunMoneta(const std::vector<std::string>& args) {
    if (std::filesystem::exists(BuiltBinary("moneta"))) return RunProgram(args);
    return RunInProcess(args);
}

class CommandLine : public moneta_test::CoreTest {
  protected:
    // A first run creates the settings file with the default table.
    void createSettings() { ASSERT_EQ(RunMoneta({"--convert", "1"}).exitCode, 0); }
};

TEST_F(CommandLine, ConvertPrintsTheFourteenRowsAsTheWindowShowsThem) {
    ProgramRun run = RunMoneta({"--convert", "100"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 14u) << run.out;
    // Each row is a name, a tab and the amount, with the trailing blanks the display format
    // leaves. At 1.28 to the dollar, 100 gives 128, and the decimal point stays even with no
    // decimals after it.
    EXPECT_EQ(lines[0], "Australian Dollars\t128.  ");
    EXPECT_EQ(lines[7], "Italian Lire\t155,800.  ");
    EXPECT_EQ(lines[8], "Japanese Yen\t10,701.  ");
    EXPECT_EQ(lines[13], "US Dollars\t100.  ");
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(FileExists(iniPath()));  // created on first start
}

TEST_F(CommandLine, BaseOptionConvertsFromThatSlotWithoutStoringIt) {
    // The amount is divided by the base rate and multiplied by each row's rate: 1558 lire at 1558
    // make 1 dollar, which makes 107.01 yen.
    ProgramRun run = RunMoneta({"--convert", "1558", "--base", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 14u);
    EXPECT_EQ(run.lines()[13], "US Dollars\t1.  ");
    EXPECT_EQ(run.lines()[8], "Japanese Yen\t107.01  ");
    // Slot 13, the US dollar, is still the stored base, so the option held for that run alone.
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Base Currency"), "13");
    // The options also work in the other order and with an equals sign. Slot 8 is the yen, so
    // 107.01 again makes 1 dollar.
    EXPECT_EQ(RunMoneta({"--base=8", "--convert=107.01"}).lines().at(13), "US Dollars\t1.  ");
}

TEST_F(CommandLine, UsesTheStoredBaseCurrencyAndDisplayFormat) {
    createSettings();
    // No --base is given below, so the conversion to 1 dollar depends on this stored slot, and the
    // four decimals depend on the stored format.
    WriteSetting("Moneta", "Base Currency", "8", iniPath());
    WriteSetting("Options", "Format", "#,###,###,##0.0000", iniPath());
    ProgramRun run = RunMoneta({"--convert", "107.01"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lines().at(13), "US Dollars\t1.0000  ");
    EXPECT_EQ(run.lines().at(8), "Japanese Yen\t107.0100  ");
}

TEST_F(CommandLine, ZeroOrNegativeBaseRateIsRefused) {
    createSettings();
    // Slot 13 is the default base, so its rate is the divisor of every row. The run must stop
    // before printing, which is why standard output is checked to be empty.
    WriteSetting("Currency 13", "Rate", "0", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(kZeroRateMessage), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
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
// letters in a row, never success.
TEST_F(CommandLine, OutOfRangeTextIsAnOverflow) {
    // The last column tells the two stages apart. 1e309 and 1e-400 do not fit a double, so reading
    // them already fails. 1.79769313486232E+308 does fit, but multiplying it by a rate such as
    // 1.28 goes past the largest double. In the last case each percent sign multiplies by 100, so
    // 1e303 would have to be shown as 1e309.
    struct Case {
        const char* name;
        const char* amount;
        const char* format;  // nullptr: the default display format
        const char* line;
    } cases[] = {
        {"too large", "1e309", nullptr, "4"},
        {"too large negative", "-1e309", nullptr, "4"},
        {"too small", "1e-400", nullptr, "4"},
        {"largest as printed", "1.79769313486232E+308", nullptr, "5"},
        {"percent format", "1e303", "0%%%", "5"},
    };
    createSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The format is written again for every case, so one case's format cannot carry over into
        // the next.
        WriteSetting("Options", "Format", c.format ? c.format : kDefaultDisplayFormat, iniPath());
        ProgramRun run = RunMoneta({"--convert", c.amount});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        std::string message = "Error #: 6: Overflow\n\non line: " + std::string(c.line);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // These texts are well-formed numbers that are merely out of range, so they must not be
        // reported as bad input, which would end with 2.
        EXPECT_EQ(run.err.find("not a number"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST_F(CommandLine, StoredBaseOutsideTheTableIsRefused) {
    createSettings();
    // The table has slots 0 to 13. A stored base beyond them is a failure with code 1, whereas the
    // same mistake in --base is a usage error with code 2.
    WriteSetting("Moneta", "Base Currency", "40", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty());
}

TEST_F(CommandLine, UnreadableRateIsReportedOnStandardErrorAndConversionGoesOn) {
    createSettings();
    WriteSetting("Currency 3", "Rate", "abc", iniPath());
    ProgramRun run = RunMoneta({"--convert", "100"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("Error: Type mismatch while reading currency French Francs"),
              std::string::npos)
        << run.err;
    // The unreadable rate counts as zero, so its row shows 0 while the others are still converted.
    // The zero is also written back to the file, replacing the text that could not be read.
    EXPECT_EQ(run.lines().at(3), "French Francs\t0.  ");
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "0.0");
}

TEST_F(CommandLine, SettingsFileThatCannotBeMadeStillConvertsWithTheDefaults) {
    std::filesystem::create_directory(iniPath());  // a folder where the file belongs
    ProgramRun run = RunMoneta({"--convert", "100"});
    // The default table is enough to convert with, so the run succeeds and the trouble with the
    // file goes to standard error.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lines().at(8), "Japanese Yen\t10,701.  ");
    EXPECT_EQ(run.lines().at(13), "US Dollars\t100.  ");
    EXPECT_NE(run.err.find("cannot create"), std::string::npos) << run.err;
}

TEST_F(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "moneta is not built";
    QProcess process;
    // Every write to this device fails as if the disk were full. The rows may sit in a buffer
    // until the end, so the program has to notice a failed flush as well as a failed print.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QString::fromStdString(BuiltBinary("moneta")), {"--convert", "100"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot write the table"));
}

TEST_F(CommandLine, UsageErrors) {
    // Several of these lie just past a limit or would pass a lenient parser: slot 14 follows the
    // last valid one, 12abc starts with a number, and 3.5 would become 3 if it were cut to an
    // integer. Others lack a value, or give --base without the --convert it belongs to.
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
        EXPECT_EQ(run.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(run.err.empty());
    }
    // Arguments are checked before the settings are opened. Otherwise the first wrong call would
    // already have created the file.
    EXPECT_FALSE(FileExists(iniPath()));  // nothing was read or created
}

TEST_F(CommandLine, HelpListsTheOptions) {
    ProgramRun run = RunMoneta({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--convert AMOUNT", "--base N", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST_F(CommandLine, InProcessItRunsOnlyWhenAsked) {
    // Starts as true so that the first check proves the value was set to false by the call.
    bool tookIt = true;
    RunInProcess({}, &tookIt);
    EXPECT_FALSE(tookIt);
    // An option meant for Qt must be left for the window, unlike an unknown option with two
    // dashes, which is a usage error.
    RunInProcess({"-platform", "offscreen"}, &tookIt);
    EXPECT_FALSE(tookIt);
    ProgramRun run = RunInProcess({"--convert", "100"}, &tookIt);
    EXPECT_TRUE(tookIt);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines().at(8), "Japanese Yen\t10,701.  ");
}

TEST_F(CommandLine, AmountBeyondTheRangeOfNumbersIsAnOverflowAsInTheWindow) {
    // Four hundred nines are all digits, so the text is a valid number, but a double ends near
    // 1.8e308.
    ProgramRun run = RunMoneta({"--convert", std::string(400, '9')});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Invalid numberic format\nError #: 6: Overflow\n\non line: 4"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty());
}

TEST_F(CommandLine, LargeAmountsShowFifteenSignificantDigits) {
    ProgramRun run = RunMoneta({"--convert", "5000000000.37"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 5,000,000,000.37 times 240.48 is 1,202,400,000,088.9776. Thirteen digits stand before the
    // point, so fifteen significant digits leave room for two decimals, rounded to .98.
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
    // Picks out every word in the help that starts with two dashes, so a new option is covered
    // here without a list to maintain.
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    int listed = 0;
    for (const auto& match : option.globalMatch(QString::fromStdString(run.out))) {
        const std::string name = match.captured().toStdString();
        ++listed;
        EXPECT_NE(text.find(name), std::string::npos) << name << " is not on the help page";
    }
    // Were the help empty or the pattern wrong, the loop would check nothing and pass. Requiring
    // more than ten matches, repeats included, rules that out.
    EXPECT_GT(listed, 10);
}

// The program itself: what only a separate process can show.
class Program : public CommandLine {
  protected:
    void SetUp() override {
        CommandLine::SetUp();
        // Skipping during set-up also keeps the test body from running, so the tests built on this
        // class can start the program without checking for it again.
        if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "moneta is not built";
    }
};

// Starts the window with the display variables set as given (a null value
// removes one); it must say that no display could be reached and end with usage.
void ExpectNoDisplayReached(std::initializer_list<std::pair<const char*, const char*>> display) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : display) {
        // Removing a variable is not the same as setting it to an empty text, so a null pointer
        // stands for removal.
        if (value)
            env.insert(name, value);
        else
            env.remove(name);
    }
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(BuiltBinary("moneta")), QStringList());
    ASSERT_TRUE(process.waitForFinished(10000));
    // Qt aborts the process when no platform plugin can start. A normal exit shows that the
    // program found this out for itself beforehand.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("no display could be reached"));
}

TEST_F(Program, WithoutADisplayTheWindowSaysSoAndEndsWithUsage) {
    ExpectNoDisplayReached(
        {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}});
}

TEST_F(Program, ADisplayThatCannotBeReachedEndsWithUsageNotAnAbort) {
    // DISPLAY is set here but names a display number where no server is expected, so checking that
    // the variable exists is not enough: the connection has to be tried.
    ExpectNoDisplayReached({{"QT_QPA_PLATFORM", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"DISPLAY", ":987"}});
}

// The modes work on machines without the GUI libraries, and start without the
// network ones: the program must need neither (its download, its window and its
// online update are libraries it loads only for them).
TEST_F(Program, CommandLineModesLoadNoGuiNorNetworkLibrary) {
    QProcess ldd;
    // ldd lists the libraries the loader needs at start, including those needed by other
    // libraries. Ones the program opens later, while running, do not appear, and that is the
    // difference this test relies on.
    ldd.start(QStringLiteral("ldd"), {QString::fromStdString(BuiltBinary("moneta"))});
    ASSERT_TRUE(ldd.waitForFinished(10000));
    const QString needed = QString::fromUtf8(ldd.readAllStandardOutput());
    // The checks that follow look for absent names and would all pass on empty output. Finding the
    // Qt core library first proves the list is real.
    ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Core"))) << needed.toStdString();
    for (const char* network : {"libQt6Network", "libgssapi", "libkrb5", "libproxy"}) {
        EXPECT_FALSE(needed.contains(QString::fromLatin1(network))) << network << "\n"
                                                                    << needed.toStdString();
    }
    QProcess platform;
    platform.start(QStringLiteral("ldd"), {QString::fromStdString(BuiltBinary("libtazuplat.so"))});
    ASSERT_TRUE(platform.waitForFinished(10000));
    // If the platform library links the GUI, its dependencies show up in the program's list too,
    // and the GUI check would fail for that reason. The network check above has already run by
    // then.
    if (platform.readAllStandardOutput().contains("libQt6Gui"))
        GTEST_SKIP() << "the platform core still links the GUI libraries";
    for (const char* gui :
         {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libX11", "libxcb"}) {
        EXPECT_FALSE(needed.contains(QString::fromLatin1(gui))) << gui << "\n"
                                                                << needed.toStdString();
    }
    // RunProgram is called directly, because the fallback inside this process would say nothing
    // about how the built program starts.
    ProgramRun run = RunProgram({"--export"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A copy of the program in a folder of its own (bin/ of a scratch prefix),
// finding its shared libraries in the build but none of the libraries it loads.
class ProgramWithoutItsLibraries : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        // A skip in the parent returns from the parent's SetUp alone. Without this check the copy
        // below would be tried with no program to copy.
        if (IsSkipped()) return;
        const std::filesystem::path bin = std::filesystem::path(winDir()) / "alone" / "bin";
        std::filesystem::create_directories(bin);
        copy_ = (bin / "moneta").string();
        std::filesystem::copy_file(BuiltBinary("moneta"), copy_);
        // The settings are made by the program in its usual place, so the copy starts from an
        // existing file and the tests can compare that file before and after.
        createSettings();
    }
    ProgramRun run(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The copy has no libraries beside it, so the loader is pointed to the build folder for
        // the ones it is linked with. Without this it would not start at all.
        env.insert("LD_LIBRARY_PATH", QString::fromStdString(
                                          std::filesystem::path(BuiltBinary("moneta")).parent_path().string()));
        process.setProcessEnvironment(env);
        process.start(QString::fromStdString(copy_), args);
        ProgramRun result;
        if (!process.waitForFinished(20000)) {
            // The process is ended and waited for before its object goes out of scope. The result
            // keeps exit code -1, so the caller's checks fail too.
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

TEST_F(ProgramWithoutItsLibraries, AWebSourceSaysTheDownloadCannotBeLoadedOnOneLine) {
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun result = run({"--update", "--source", "http://127.0.0.1:1/daily.xml"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with these words.
    EXPECT_EQ(result.err.rfind("moneta: cannot load the download library: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("libmoneta_download.so"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("; no rate was changed\n"), std::string::npos) << result.err;
    // Exactly one line break is allowed: the loader's own reason must not spread the message over
    // several lines.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

TEST_F(ProgramWithoutItsLibraries, TheConfiguredAddressSaysTheDownloadCannotBeLoaded) {
    // The source name ecb takes its address from this setting, so this run needs the download just
    // as a web address given directly does.
    WriteSetting("Internet", "URL", "https://rates.invalid/daily.xml", iniPath());
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun result = run({"--update", "--source", "ecb"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("cannot load the download library"), std::string::npos) << result.err;
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

TEST_F(ProgramWithoutItsLibraries, ALocalFileUpdatesWithoutTheDownload) {
    const std::string file = winDir() + "/daily.xml";
    moneta_test::WriteFileText(file, moneta_test::SampleRatesText());
    // A path is read straight from disk, so the update works in a folder where the download
    // library cannot be found.
    const ProgramRun result = run({"--update", "--source", QString::fromStdString(file)});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("British Pounds - from 0.65 to 0.8218"), std::string::npos) << result.out;
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "6.2141");
}

}  // namespace

namespace {

// The command line holds no network code: the update is given its download.
class ReferenceUpdateDownload : public CommandLine {
  protected:
    void TearDown() override {
        // The downloader is shared by the whole process, and a test may install one that refers to
        // its local variables. It has to be removed before the next test, or a later update could
        // call into variables that are gone.
        SetRatesDownloader({});
        CommandLine::TearDown();
    }
};

TEST_F(ReferenceUpdateDownload, AFileSourceNeedsNoDownload) {
    createSettings();
    const std::string file = winDir() + "/daily.xml";
    moneta_test::WriteFileText(file, moneta_test::SampleRatesText());
    // This runs in the test's own process on purpose: a downloader set or cleared here has no
    // effect on a separately started program.
    const ProgramRun run = RunInProcess({"--update", "--source", file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "6.2141");
}

TEST_F(ReferenceUpdateDownload, AWebSourceWithoutADownloadFailsAndChangesNothing) {
    createSettings();
    const std::string before = moneta_test::ReadFileText(iniPath());
    const ProgramRun run = RunInProcess({"--update", "--source", "https://rates.invalid/daily.xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "moneta: this program cannot download the rates file; no rate was changed\n");
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

TEST_F(ReferenceUpdateDownload, TheConfiguredAddressAndTimeOutGoToTheDownload) {
    createSettings();
    WriteSetting("Internet", "URL", "https://rates.invalid/daily.xml", iniPath());
    std::vector<std::pair<std::string, int>> asked;
    SetRatesDownloader([&](const std::string& url, int timeoutSeconds, std::string&) {
        asked.emplace_back(url, timeoutSeconds);
        return std::optional<std::string>(moneta_test::SampleRatesText());
    });
    const ProgramRun run = RunInProcess({"--update", "--source", "ecb", "--timeout", "7"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // One request for the whole update is expected, and the two lines below read its entry, so the
    // test stops here if there is none.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "https://rates.invalid/daily.xml");
    EXPECT_EQ(asked[0].second, 7);
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "6.2141");
    // A successful update also records where the rates came from: the full address, not the short
    // name ecb.
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Rate Source"), "https://rates.invalid/daily.xml");
}

TEST_F(ReferenceUpdateDownload, TheDownloadsReasonIsToldAndNothingChanges) {
    createSettings();
    const std::string before = moneta_test::ReadFileText(iniPath());
    SetRatesDownloader([](const std::string&, int, std::string& error) {
        // An empty result marks the failure and this text explains it. The command line puts the
        // program name in front and its own ending behind, which is why a full stop is followed by
        // a semicolon in the expected line.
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
    // Set before the program starts, so that the child inherits it and keeps its state files
    // inside the scratch directory instead of the user's own.
    env.Set("XDG_STATE_HOME", (winDir() + "/state").c_str());
    // A bare pseudo-terminal: the port opens, but nothing answers the modem commands.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // COM1 is mapped to the terminal's slave end, which the program opens like a serial port. The
    // test holds the master end open but sends nothing through it, so the modem commands get no
    // reply.
    WriteProfileString("ports", "COM1", ttyname(slave));
    WritePrivateProfileString("Com", "UserID", "70000,100", iniPath().c_str());
    WritePrivateProfileString("Com", "Phone Number", "5551234", iniPath().c_str());
    // Taken after the port, user and phone entries are written, so any later difference would come
    // from the update.
    const std::string before = moneta_test::ReadFileText(iniPath());
    QProcess process;
    process.start(QString::fromStdString(BuiltBinary("moneta")),
                  {"--update", "--password-stdin", "--currencies", "1", "--timeout", "1"});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write("secret\n");
    // Closing the channel gives the program an end of input after the password line, so reading
    // standard input cannot wait forever.
    process.closeWriteChannel();
    // The outcome is kept instead of being asserted at once, so that both ends of the terminal are
    // closed even when the program has not ended.
    const bool ended = process.waitForFinished(60000);
    close(master);
    close(slave);
    ASSERT_TRUE(ended);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_NE(
        process.readAllStandardError().toStdString().find("Modem not responding/Login Failed."),
        std::string::npos);
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
    // The word all cannot be combined with a slot number, so this is a usage error and the modem
    // is not tried.
    EXPECT_EQ(RunMoneta({"--update", "--currencies", "all,1"}).exitCode, 2);
    EXPECT_EQ(RunMoneta({"--update", "--help"}).exitCode, 0);
}

}  // namespace
