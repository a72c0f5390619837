// moneta --update end to end with real processes: moneta loads its update
// library and the client control, which starts the host program tazu; its
// engine binds the cis plug-in, which talks over a pseudo-terminal to
// modemsim playing the modem and CompuServe. Both login methods run every
// case. After each run: the rates in moneta.ini exactly as expected (the whole
// file unchanged after a failure), connect.log with the line traffic and never
// the password, the exit status, and no tazu or modemsim left running.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "tests/support/row_name.h"
#include "tests/support/scratch_settings.h"
#include "tests/support/service_line.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"

namespace {

using moneta_test::ProcessRuns;
using moneta_test::ServiceLine;
using moneta_test::ServiceLineOptions;
using moneta_test::SessionProcessesOf;

const char kUser[] = "70000,100";
const char kPassword[] = "Zq7-s3cret";
const char kPhone[] = "5551234";
constexpr int kRunLimitMs = 90000;
constexpr const char* kNothingStored = "<absent>";

std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of key in section as the file's text holds it.
std::string IniValue(const std::string& path, const std::string& section, const std::string& key) {
    std::istringstream lines(WholeFile(path));
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        if (inSection && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return kNothingStored;
}

struct UpdateRun {
    int exitCode = -1;
    bool finished = false;
    std::string out;
    std::string err;
    std::set<pid_t> hosts;  ///< every server host seen in this test's session during the run
};

// Runs the built moneta; onPoll is called with moneta's process id every few
// milliseconds while it runs (the interrupt test signals it from there).
UpdateRun RunMoneta(const std::vector<std::string>& args, const std::string& input,
                    const std::function<void(pid_t)>& onPoll = {}) {
    UpdateRun run;
    QProcess process;
    QStringList arguments;
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);
    process.start(QString::fromStdString(BuiltBinary("moneta")), arguments);
    if (!process.waitForStarted(10000)) return run;
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    const std::string tazu = BuiltBinary("tazu");
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(20) && clock.elapsed() < kRunLimitMs) {
        for (pid_t host : SessionProcessesOf(tazu)) run.hosts.insert(host);
        if (onPoll) onPoll(static_cast<pid_t>(process.processId()));
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

enum class Login { Plugin, Scripted };

struct UpdateCase {
    const char* name = "";
    std::vector<std::string> currencies = {};   ///< --currencies
    std::vector<std::string> modemFaults = {};  ///< further modemsim options
    /// slot -> stored rate after (none: the whole file unchanged)
    std::map<int, std::string> expected = {};
    int exitCode = 0;
    /// What standard error must hold, by login method ("" for nothing).
    std::string errorPlugin = "";
    std::string errorScripted = "";
    std::vector<std::string> quotes = {"XRBP 155.00", "EDA 78.00", "XJY 93.00", "XRCD 0.8474576"};
    std::string comUser = kUser;
    std::string comPassword = kPassword;
    int relative = 13;
    std::map<int, std::string> storedBefore = {};  ///< slot -> rate written before the run
    const char* storedBaud = nullptr;              ///< "Baud" written as it is
};

const char kLoginFailed[] = "Modem not responding/Login Failed.";

const UpdateCase kCases[] = {
    {.name = "British Pounds at 155.00",
     .currencies = {"1"},
     .expected = {{1, ".6452"}},
     .exitCode = 0},
    {.name = "Two currencies",
     .currencies = {"0,1"},
     .expected = {{0, "1.2821"}, {1, ".6452"}},
     .exitCode = 0},
    {.name = "Relative British Pounds, the yen through the US Dollars row",
     .currencies = {"13,8"},
     .expected = {{13, "1.55"}, {8, "166.6667"}},
     .exitCode = 0,
     .quotes = {"XRBP 155.00", "XJY 93.00"},
     .relative = 1},
    {.name = "118 against a stored 1.3 is put back",
     .currencies = {"2"},
     .exitCode = 1,
     .errorPlugin = "Canadian Dollar - from 1.3 to 118.0",
     .errorScripted = "Canadian Dollar - from 1.3 to 118.0",
     .quotes = {"XRCD 0.8474576"},
     .storedBefore = {{2, "1.3"}}},
    {.name = "117 against a stored 1.3 is taken",
     .currencies = {"2"},
     .expected = {{2, "117."}},
     .exitCode = 0,
     .quotes = {"XRCD 0.8547009"},
     .storedBefore = {{2, "1.3"}}},
    {.name = "BUSY",
     .currencies = {"1"},
     .modemFaults = {"--busy"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: BUSY"},
    {.name = "NO CARRIER",
     .currencies = {"1"},
     .modemFaults = {"--no-carrier"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: NO CARRIER"},
    {.name = "NO DIALTONE",
     .currencies = {"1"},
     .modemFaults = {"--no-dialtone"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: NO DIALTONE"},
    {.name = "A bad user ID",
     .currencies = {"1"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Bad User ID",
     .comUser = "70000,999"},
    {.name = "A bad password",
     .currencies = {"1"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Incorrect Password",
     .comPassword = "Wrong-Pw9"},
    {.name = "Silence after CONNECT",
     .currencies = {"1"},
     .modemFaults = {"--silent-host"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Timed out or other error"},
    {.name = "The carrier lost after two quotes",
     .currencies = {"0,1,2"},
     .modemFaults = {"--drop-after-quotes", "2"},
     .expected = {{0, "1.2821"}, {1, ".6452"}, {2, "1.36"}},
     .exitCode = 1,
     .errorPlugin = "Canadian Dollar: not updated, the connection was lost",
     .errorScripted = "Canadian Dollar: not updated, the connection was lost"},
    {.name = "An unknown symbol",
     .currencies = {"1,2"},
     .expected = {{1, ".6452"}, {2, "1.36"}},
     .exitCode = 1,
     .errorPlugin = "Canadian Dollar: not updated, the service does not know the symbol",
     .errorScripted = "Canadian Dollar: not updated, the service does not know the symbol",
     .quotes = {"XRBP 155.00"}},
    // The stored Baud is an index into the list; a value past its end is the
    // list's default, and modemsim only hears a computer set to 9600.
    {.name = "A stored baud of 28800 is no list entry: the update runs at 9600",
     .currencies = {"1"},
     .modemFaults = {"--answer-speed", "9600"},
     .expected = {{1, ".6452"}},
     .exitCode = 0,
     .storedBaud = "28800"},
};

using UpdateRow = std::tuple<size_t, Login>;

class MonetaUpdate : public ::testing::TestWithParam<UpdateRow> {
  protected:
    moneta::CurrencyBook book;
    void SetUp() override {
        if (!std::filesystem::exists(BuiltBinary("tazu")) ||
            !std::filesystem::exists(BuiltBinary("plugins")))
            GTEST_SKIP() << "the host program or the plug-ins are not built in this tree";
        dirs_.emplace("update");
        ASSERT_TRUE(dirs_->ok());
        WriteProfileString("Intl", "sDecimal", ".");
        WriteProfileString("Intl", "sThousand", ",");
        book = {};
        moneta::StartUp(book);
        ini_ = book.file;
    }
    void TearDown() override {
        book = {};
        dirs_.reset();
    }

    void StoreAccount(const UpdateCase& row, Login login) {
        moneta::ComSettings com;
        com.userId = row.comUser;
        com.phoneNumber = kPhone;
        com.rememberPassword = true;
        com.password = row.comPassword;
        com.scripting = login == Login::Scripted;
        const std::optional<std::string> key = moneta::InstallationScrambleKey(StateDirectory());
        ASSERT_TRUE(key);
        ASSERT_TRUE(moneta::SaveComSettings(com, ini_, *key));
        for (const auto& [slot, rate] : row.storedBefore)
            moneta::WriteSetting(moneta::CurrencySection(slot), "Rate", rate, ini_);
        if (row.relative != 13)
            moneta::WriteSetting("Moneta", "Relative Currency", std::to_string(row.relative), ini_);
        if (row.storedBaud) moneta::WriteSetting("Com", "Baud", row.storedBaud, ini_);
    }

    std::string ConnectLog() const { return WholeFile(dirs_->stateDir() + "/connect.log"); }

    /// Asserts that every host seen has ended, and that modemsim ends with its line.
    void ExpectNothingLeft(const UpdateRun& run, std::unique_ptr<ServiceLine> line) {
        EXPECT_FALSE(run.hosts.empty()) << "no server host was ever seen";
        for (pid_t host : run.hosts) {
            EXPECT_FALSE(ProcessRuns(host)) << "tazu " << host << " outlived moneta";
            if (ProcessRuns(host)) kill(host, SIGKILL);
        }
        const pid_t modem = line->pid();
        line.reset();
        EXPECT_FALSE(ProcessRuns(modem));
    }

    std::string ini_;

  private:
    std::optional<ScratchSettingsDirs> dirs_;
};

std::string RowTitle(const ::testing::TestParamInfo<UpdateRow>& info) {
    const auto [index, login] = info.param;
    return RowName(index, kCases[index].name) +
           (login == Login::Plugin ? "_PluginLogin" : "_ScriptedLogin");
}

TEST_P(MonetaUpdate, RatesLogExitStatusAndProcesses) {
    const auto [index, login] = GetParam();
    const UpdateCase& row = kCases[index];
    StoreAccount(row, login);
    const std::string before = WholeFile(ini_);
    ServiceLineOptions options;
    options.user = kUser;
    options.password = kPassword;
    options.quotes = row.quotes;
    options.extra = row.modemFaults;
    auto line = std::make_unique<ServiceLine>(options);
    ASSERT_TRUE(line->ok()) << line->error();

    std::vector<std::string> args = {"--update", "--timeout", "2"};
    for (const std::string& currencies : row.currencies) {
        args.push_back("--currencies");
        args.push_back(currencies);
    }
    const UpdateRun run = RunMoneta(args, "");
    ASSERT_TRUE(run.finished) << "moneta did not end: " << run.err;

    EXPECT_EQ(run.exitCode, row.exitCode) << run.err << run.out;
    const std::string& wanted = login == Login::Plugin ? row.errorPlugin : row.errorScripted;
    if (wanted.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(wanted), std::string::npos) << run.err;
    if (row.expected.empty()) {
        EXPECT_EQ(WholeFile(ini_), before) << "a failed update changed moneta.ini";
    }
    for (const auto& [slot, rate] : row.expected)
        EXPECT_EQ(IniValue(ini_, moneta::CurrencySection(slot), "Rate"), rate) << "slot " << slot;

    const std::string log = ConnectLog();
    EXPECT_NE(log.find("ATDT" + std::string(kPhone)), std::string::npos) << log;
    EXPECT_EQ(log.find(row.comPassword), std::string::npos) << "the password is in connect.log";
    ExpectNothingLeft(run, std::move(line));
}

class MonetaUpdateInterrupted : public MonetaUpdate {};

// SIGINT while the modem dials: the update is cancelled, hangs up, logs off and
// ends its host before moneta ends; nothing is saved.
TEST_P(MonetaUpdateInterrupted, DuringTheDialEndsCleanlyAndSavesNothing) {
    const Login login = std::get<1>(GetParam());
    UpdateCase row = kCases[0];
    StoreAccount(row, login);
    const std::string before = WholeFile(ini_);
    ServiceLineOptions options;
    options.quotes = row.quotes;
    options.password = kPassword;
    options.extra = {"--dial-delay", "4000", "--trace"};
    auto line = std::make_unique<ServiceLine>(options);
    ASSERT_TRUE(line->ok()) << line->error();
    bool interrupted = false;
    const UpdateRun run =
        RunMoneta({"--update", "--timeout", "2", "--currencies", "1"}, "", [&](pid_t moneta) {
            if (interrupted || !line->modem().WaitForLine("command: ATDT" + std::string(kPhone), 5))
                return;
            interrupted = true;
            kill(moneta, SIGINT);
        });
    ASSERT_TRUE(interrupted) << "the dial was never seen";
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("British Pounds: not updated, the update was cancelled"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(WholeFile(ini_), before);
    EXPECT_EQ(ConnectLog().find(kPassword), std::string::npos);
    ExpectNothingLeft(run, std::move(line));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdateInterrupted,
                         ::testing::Combine(::testing::Values<size_t>(0),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         [](const ::testing::TestParamInfo<UpdateRow>& info) {
                             return std::get<1>(info.param) == Login::Plugin ? "PluginLogin"
                                                                             : "ScriptedLogin";
                         });

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdate,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kCases)),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         RowTitle);

}  // namespace
