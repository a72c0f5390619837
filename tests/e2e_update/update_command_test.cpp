// SPDX-License-Identifier: GPL-3.0-or-later
// moneta --update end to end with real processes: moneta loads its update
// library and the client control, which starts the host program tazu; its
// engine binds the cis plug-in, which talks over a pseudo-terminal to
// modemsim playing the modem and CompuServe. Both login methods run every
// case. After each run: the rates in moneta.ini exactly as expected (the whole
// file unchanged after a failure), connect.log with the line traffic and never
// the password, the exit status, and no tazu or modemsim left running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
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

// The account modemsim accepts in the rate test. A row for a bad login changes what moneta has
// stored, never what the service expects.
const char kUser[] = "70000,100";
const char kPassword[] = "Zq7-s3cret";
const char kPhone[] = "5551234";
// Limits the whole polling loop of one run; a moneta still running after 90 seconds is killed and
// reported as not finished.
constexpr int kRunLimitMs = 90000;
// Returned for a missing section or key, so that it differs from a key stored with an empty value.
constexpr const char* kNothingStored = "<absent>";

// Binary mode keeps the line ends, so two readings compare byte for byte. A file that cannot be
// opened reads as "".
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
        // The file is read in binary, so a CR before the line feed is still there; left on,
        // "Rate=.6452" would give ".6452\r" and match no expected rate.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // The whole line must equal the header, so a section whose name merely begins the same
            // does not count. Any other header ends the section.
            inSection = line == "[" + section + "]";
            continue;
        }
        // rfind from position 0 matches at the start of the line only, and the "=" keeps a longer
        // key with the same beginning out. For "Rate=.6452" the value starts at index 5. The first
        // match wins, and case matters.
        if (inSection && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return kNothingStored;
}

// The initial values describe a run that gave no result: a moneta that did not start or was killed
// at the limit comes back with finished false and exitCode -1, and with no output.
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
    // Ends moneta's standard input, so a read after the given text meets the end of file instead
    // of waiting.
    process.closeWriteChannel();
    const std::string tazu = BuiltBinary("tazu");
    QElapsedTimer clock;
    clock.start();
    // waitForFinished doubles as the pause between polls, about 20 ms. Hosts can be looked for
    // only while they live, so each round adds the ones it sees; the set keeps a host seen in many
    // rounds once.
    while (!process.waitForFinished(20) && clock.elapsed() < kRunLimitMs) {
        for (pid_t host : SessionProcessesOf(tazu)) run.hosts.insert(host);
        if (onPoll) onPoll(static_cast<pid_t>(process.processId()));
    }
    // The loop also ends at the time limit. The return leaves finished false, which the tests
    // assert on before they look at anything else.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // A moneta ended by a signal counts as not finished, since its exit code then means nothing.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Decides both the scripting flag stored with the account and which of a row's two error texts is
// expected.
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
    /// The plug-in's login failed: the cause on the line after the failure, and
    /// the hint to try scripting.
    std::string causePlugin = "";
    /// What connect.log must hold besides the dial ("" for nothing more).
    std::string logHolds = "";
    bool dials = true;  ///< the modem takes its set-up, so the dial is in the log
};

// With the plug-in login every failure before the first quote ends in this one text, be it a busy
// line, a wrong password or a silent service; the scripted login names the cause.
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
     .errorScripted = "ERROR REPORTED: BUSY",
     .causePlugin = "The modem reported BUSY."},
    {.name = "NO CARRIER",
     .currencies = {"1"},
     .modemFaults = {"--no-carrier"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: NO CARRIER",
     .causePlugin = "The modem reported NO CARRIER."},
    {.name = "NO DIALTONE",
     .currencies = {"1"},
     .modemFaults = {"--no-dialtone"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: NO DIALTONE",
     .causePlugin = "The modem reported NO DIALTONE."},
    {.name = "A bad user ID",
     .currencies = {"1"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Bad User ID",
     .comUser = "70000,999",
     .causePlugin = "The service refused the user ID."},
    {.name = "A bad password",
     .currencies = {"1"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Incorrect Password",
     .comPassword = "Wrong-Pw9",
     .causePlugin = "The service refused the password."},
    {.name = "Silence after CONNECT",
     .currencies = {"1"},
     .modemFaults = {"--silent-host"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Timed out or other error",
     .causePlugin = "No answer came in time"},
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
    {.name = "A modem that answers nothing",
     .currencies = {"1"},
     .modemFaults = {"--silent"},
     .exitCode = 1,
     .errorPlugin = kLoginFailed,
     .errorScripted = "ERROR REPORTED: Timed out or other error",
     .causePlugin = "No answer came in time",
     .logHolds = "> AT",
     .dials = false},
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
        moneta::WriteSetting("Com", moneta::kConnectSettleKey, moneta_test::kQuickConnectSettleMs,
                             ini_);
    }

    std::string ConnectLog() const { return WholeFile(dirs_->stateDir() + "/connect.log"); }

    /// Asserts that every host seen has ended, and that modemsim ends with its line.
    void ExpectNothingLeft(const UpdateRun& run, std::unique_ptr<ServiceLine> line) {
        // Without this check a run that never started a host would pass, as the loop below would
        // have nothing to look at.
        EXPECT_FALSE(run.hosts.empty()) << "no server host was ever seen";
        for (pid_t host : run.hosts) {
            EXPECT_FALSE(ProcessRuns(host)) << "tazu " << host << " outlived moneta";
            // The failure is already recorded; the kill only keeps a leftover host from disturbing
            // the tests that follow.
            if (ProcessRuns(host)) kill(host, SIGKILL);
        }
        // Taken before the reset, since the line that knows the process id is gone afterwards.
        // Ownership came in with the argument, so reset() destroys it here and modemsim must end
        // with it.
        const pid_t modem = line->pid();
        line.reset();
        EXPECT_FALSE(ProcessRuns(modem));
    }

    std::string ini_;

  private:
    std::optional<ScratchSettingsDirs> dirs_;
};

// Every row runs once per login method and test names must be unique, so the method is added to
// the row's name.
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

    if (login == Login::Plugin && !row.causePlugin.empty()) {
        const size_t failed = run.err.find(std::string(kLoginFailed) + "\n\n" + row.causePlugin);
        EXPECT_NE(failed, std::string::npos) << "no cause after the failure: " << run.err;
        EXPECT_NE(run.err.find("There is another method Moneta can use to login called scripting."),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("--scripted"), std::string::npos) << run.err;
    }
    const std::string log = ConnectLog();
    if (row.dials) {
        EXPECT_NE(log.find("ATDT" + std::string(kPhone)), std::string::npos) << log;
    }
    EXPECT_EQ(log.find(row.comPassword), std::string::npos) << "the password is in connect.log";
    if (!row.logHolds.empty()) {
        EXPECT_NE(log.find(row.logHolds), std::string::npos) << log;
    }
    ExpectNothingLeft(run, std::move(line));
}

struct InterruptCase {
    const char* name;
    int signal;
    int exitCode;
    const char* said;
};

const InterruptCase kInterrupts[] = {
    {"SIGINT", SIGINT, 130,
     "Interrupted (SIGINT): the update was cancelled and nothing was saved."},
    {"SIGTERM", SIGTERM, 143,
     "Interrupted (SIGTERM): the update was cancelled and nothing was saved."},
};

// The names in the session directory (sockets, heaps, tables).
std::set<std::string> SessionFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("TAZU_SESSION_DIR")))
        names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> SegmentFiles() {
    std::set<std::string> segments;
    for (const std::string& name : SessionFiles())
        if (name.rfind("segment-", 0) == 0) segments.insert(name);
    return segments;
}

// Whether a program could take the device for itself (nobody holds it).
bool PortIsFree(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Waits (at most limitMs) until none of the processes runs.
bool AllEnd(const std::set<pid_t>& processes, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    auto anyRuns = [&] {
        for (pid_t pid : processes)
            if (ProcessRuns(pid)) return true;
        return false;
    };
    while (anyRuns() && clock.elapsed() < limitMs) QThread::msleep(20);
    return !anyRuns();
}

class MonetaUpdateKilled : public MonetaUpdate {
  protected:
    /// Starts an update of British Pounds whose dial takes four seconds and calls
    /// kill(process, SIGKILL) on the one picked once the modem hears the dial.
    UpdateRun KillDuringTheDial(ServiceLine& line, const std::function<pid_t(pid_t)>& victim) {
        StoreAccount(kCases[0], std::get<1>(GetParam()));
        bool killed = false;
        UpdateRun run =
            RunMoneta({"--update", "--timeout", "2", "--currencies", "1"}, "", [&](pid_t moneta) {
                if (killed || !line.modem().WaitForLine("command: ATDT" + std::string(kPhone), 5))
                    return;
                const pid_t chosen = victim(moneta);
                if (chosen <= 0) return;
                killed = true;
                kill(chosen, SIGKILL);
            });
        EXPECT_TRUE(killed) << "the dial was never seen";
        return run;
    }

    std::unique_ptr<ServiceLine> DialingLine() {
        ServiceLineOptions options;
        options.quotes = kCases[0].quotes;
        options.password = kPassword;
        options.extra = {"--dial-delay", "4000", "--trace"};
        auto line = std::make_unique<ServiceLine>(options);
        EXPECT_TRUE(line->ok()) << line->error();
        return line;
    }
};

// moneta killed outright sends no shutdown: its host finds out by itself, hangs
// up, gives the port back and takes its socket and heaps with it.
TEST_P(MonetaUpdateKilled, TheHostOfAKilledClientEndsAndFreesThePort) {
    auto line = DialingLine();
    ASSERT_TRUE(line->ok());
    const UpdateRun run = KillDuringTheDial(*line, [](pid_t moneta) { return moneta; });
    ASSERT_FALSE(run.hosts.empty()) << "no server host was ever seen";
    EXPECT_TRUE(AllEnd(run.hosts, 10000)) << "the host outlived its killed client";
    EXPECT_TRUE(PortIsFree(line->modem().devicePath())) << "the port is still held";
    for (pid_t host : run.hosts) {
        EXPECT_EQ(SessionFiles().count(std::to_string(host) + ".sock"), 0u) << host;
        if (ProcessRuns(host)) kill(host, SIGKILL);
    }
}

// A host killed outright leaves its socket and its reply heap; the next program
// of the session that starts takes them away, and keeps what is still in use.
TEST_P(MonetaUpdateKilled, FilesOfAKilledHostGoAtTheNextStart) {
    auto line = DialingLine();
    ASSERT_TRUE(line->ok());
    const std::string tazu = BuiltBinary("tazu");
    pid_t host = 0;
    const UpdateRun killed = KillDuringTheDial(*line, [&](pid_t) {
        const std::vector<pid_t> hosts = SessionProcessesOf(tazu);
        host = hosts.empty() ? 0 : hosts.front();
        return host;
    });
    ASSERT_GT(host, 0);
    ASSERT_TRUE(AllEnd({host}, 5000));
    ASSERT_TRUE(killed.finished) << "moneta did not end after its host was killed";
    const std::set<std::string> left = SegmentFiles();
    ASSERT_EQ(SessionFiles().count(std::to_string(host) + ".sock"), 1u)
        << "nothing left to clean up: the test shows nothing";
    ASSERT_FALSE(left.empty());
    line.reset();

    ServiceLineOptions fresh;
    fresh.password = kPassword;
    fresh.quotes = kCases[0].quotes;
    auto second = std::make_unique<ServiceLine>(fresh);
    ASSERT_TRUE(second->ok()) << second->error();
    const UpdateRun run = RunMoneta({"--update", "--timeout", "2", "--currencies", "1"}, "");
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SessionFiles().count(std::to_string(host) + ".sock"), 0u);
    for (const std::string& segment : left)
        EXPECT_EQ(SessionFiles().count(segment), 0u) << segment << " of the killed host stayed";
    ExpectNothingLeft(run, std::move(second));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdateKilled,
                         ::testing::Combine(::testing::Values<size_t>(0),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         [](const ::testing::TestParamInfo<UpdateRow>& info) {
                             return std::get<1>(info.param) == Login::Plugin ? "PluginLogin"
                                                                             : "ScriptedLogin";
                         });

class MonetaUpdatesAtOnce : public MonetaUpdate {};

// Five updates at the same moment, each with its own settings and its own
// modem, in one session: every one logs in, fetches its rate, saves it, and
// ends its own host; none takes another's host, heap or port.
TEST_P(MonetaUpdatesAtOnce, EachRunsAsIfAlone) {
    constexpr int kRuns = 5;
    constexpr int kRounds = 2;
    StoreAccount(kCases[0], std::get<1>(GetParam()));
    std::vector<std::unique_ptr<ServiceLine>> lines;
    for (int k = 0; k < kRuns; ++k) {
        ServiceLineOptions options;
        options.password = kPassword;
        options.quotes = kCases[0].quotes;
        lines.push_back(std::make_unique<ServiceLine>(options));
        ASSERT_TRUE(lines.back()->ok()) << lines.back()->error();
    }
    // Each run gets a copy of the settings, COM1 its own modem; the state
    // directory (connect.log, the password key) is the one user's, shared.
    const std::filesystem::path windows = std::filesystem::path(ini_).parent_path();
    std::vector<QProcessEnvironment> environments;
    std::vector<std::string> inis;
    for (int k = 0; k < kRuns; ++k) {
        const std::filesystem::path root = windows.parent_path() / ("run-" + std::to_string(k));
        std::filesystem::create_directories(root);
        std::filesystem::copy(windows, root / "windows", std::filesystem::copy_options::recursive);
        inis.push_back((root / "windows" / "moneta.ini").string());
        moneta::WriteSetting("ports", "COM1", lines[k]->modem().devicePath(),
                             (root / "windows" / "win.ini").string());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TAZU_WINDIR", QString::fromStdString((root / "windows").string()));
        environments.push_back(environment);
    }
    const std::string tazu = BuiltBinary("tazu");
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int k = 0; k < kRuns; ++k) {
            moneta::WriteSetting(moneta::CurrencySection(1), "Rate", "2.5", inis[k]);
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environments[k]);
            process->start(QString::fromStdString(BuiltBinary("moneta")),
                           {"--update", "--timeout", "3", "--currencies", "1"});
            runs.push_back(std::move(process));
        }
        std::set<pid_t> hosts;
        QElapsedTimer clock;
        clock.start();
        for (auto& process : runs) {
            while (!process->waitForFinished(20) && clock.elapsed() < kRunLimitMs)
                for (pid_t host : SessionProcessesOf(tazu)) hosts.insert(host);
        }
        for (int k = 0; k < kRuns; ++k) {
            QProcess& process = *runs[k];
            ASSERT_EQ(process.state(), QProcess::NotRunning) << "run " << k << " hangs";
            EXPECT_EQ(process.exitCode(), 0) << "round " << round << ", run " << k << ": "
                                             << process.readAllStandardError().toStdString();
            EXPECT_EQ(IniValue(inis[k], moneta::CurrencySection(1), "Rate"), ".6452")
                << "round " << round << ", run " << k;
        }
        EXPECT_GE(hosts.size(), size_t(kRuns)) << "fewer hosts than runs were seen";
        EXPECT_TRUE(AllEnd(hosts, 5000)) << "a host outlived its run";
        for (pid_t host : hosts)
            if (ProcessRuns(host)) kill(host, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdatesAtOnce,
                         ::testing::Combine(::testing::Values<size_t>(0),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         [](const ::testing::TestParamInfo<UpdateRow>& info) {
                             return std::get<1>(info.param) == Login::Plugin ? "PluginLogin"
                                                                             : "ScriptedLogin";
                         });

// A pseudo-terminal left for the taking: a [ports] entry that named it outlived
// the simulator, and another user's terminal now has the number.
class StrangersTerminal {
  public:
    StrangersTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            if (const char* name = ptsname(master_)) path_ = name;
        owned_ = !path_.empty() && chown(path_.c_str(), kStranger, -1) == 0;
    }
    ~StrangersTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    StrangersTerminal(const StrangersTerminal&) = delete;
    StrangersTerminal& operator=(const StrangersTerminal&) = delete;
    bool ok() const { return owned_; }
    const std::string& path() const { return path_; }
    std::string Received() {
        std::string got;
        char chunk[256];
        for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;)
            got.append(chunk, size_t(n));
        return got;
    }
    static constexpr uid_t kStranger = 65534;  // "nobody"

  private:
    int master_ = -1;
    std::string path_;
    bool owned_ = false;
};

struct AttackCase {
    const char* name;
    bool throughLink;  ///< COM1 names a link in a directory everybody may write to
    const char* reason;
};

const AttackCase kAttacks[] = {
    {"AnotherUsersTerminal", false, "it is a pseudo-terminal that belongs to another user"},
    {"ALinkInAnotherUsersSharedDirectory", true, "a directory that other users can write to"},
};

class MonetaUpdateRefusesThePort : public MonetaUpdate {};

// The password never reaches a terminal that is not ours: the update names the
// port and why, and nothing at all is written to the device.
TEST_P(MonetaUpdateRefusesThePort, NamesThePortAndSendsNothing) {
    const AttackCase& attack = kAttacks[std::get<0>(GetParam())];
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a terminal to another user";
    StoreAccount(kCases[0], std::get<1>(GetParam()));
    StrangersTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    std::string device = terminal.path();
    if (attack.throughLink) {
        const std::filesystem::path shared =
            std::filesystem::path(ini_).parent_path().parent_path() / "shared";
        std::filesystem::create_directory(shared);
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        ASSERT_EQ(chown(shared.c_str(), StrangersTerminal::kStranger, -1), 0);
        ASSERT_EQ(chown(terminal.path().c_str(), geteuid(), -1), 0);  // the link alone is bad
        device = (shared / "modem").string();
        std::filesystem::create_symlink(terminal.path(), device);
    }
    WriteProfileString("ports", "COM1", device.c_str());
    const std::string before = WholeFile(ini_);

    const UpdateRun run = RunMoneta({"--update", "--timeout", "2", "--currencies", "1"}, "");
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("COM1 (" + device + ") is refused: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(attack.reason), std::string::npos) << run.err;
    EXPECT_EQ(terminal.Received(), "") << "something was sent to the terminal";
    EXPECT_TRUE(run.hosts.empty()) << "a host was started for a refused port";
    EXPECT_EQ(WholeFile(ini_), before);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdateRefusesThePort,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kAttacks)),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         [](const ::testing::TestParamInfo<UpdateRow>& info) {
                             return std::string(kAttacks[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Login::Plugin ? "_PluginLogin"
                                                                              : "_ScriptedLogin");
                         });

struct StubbornModemCase {
    const char* name;
    std::vector<std::string> faults;
    bool interrupt;      ///< SIGINT once the call is up, so the hang-up finds it up
    const char* report;  ///< what the host says of the hang-up
    const char* onLog;   ///< what connect.log shows of the hang-up ("": nothing to look for)
};

// After sign-off the service has dropped the call, so ATH is all the hang-up
// needs; a call still up when it is interrupted needs the escape first.
const StubbornModemCase kStubbornModems[] = {
    {"IgnoresATHAfterTheSignOff",
     {"--ignore-ath"},
     false,
     "the hang-up command; dropping DTR",
     "ATH"},
    // The slow host keeps the call short of its sign-off until the signal is in.
    {"IgnoresTheEscapeWhenInterrupted",
     {"--ignore-escape", "--slow-host", "400"},
     true,
     "confirmed neither the escape nor the hang-up command; dropping DTR",
     ""},
};

class MonetaUpdateStubbornModem : public MonetaUpdate {};

// A modem that will not hang up holds the update up for a few seconds, not for
// the time-out of every exchange: escape, ATH, then DTR, and it is reported.
// The time-out is a minute, so a hang-up that waited it out shows.
TEST_P(MonetaUpdateStubbornModem, HangsUpWithinSecondsAndSaysSo) {
    const StubbornModemCase& modem = kStubbornModems[std::get<0>(GetParam())];
    StoreAccount(kCases[0], std::get<1>(GetParam()));
    const std::string before = WholeFile(ini_);
    ServiceLineOptions options;
    options.password = kPassword;
    options.quotes = kCases[0].quotes;
    options.extra = modem.faults;
    options.extra.push_back("--trace");
    auto line = std::make_unique<ServiceLine>(options);
    ASSERT_TRUE(line->ok()) << line->error();
    bool interrupted = false;
    QElapsedTimer clock;
    clock.start();
    const UpdateRun run =
        RunMoneta({"--update", "--timeout", "60", "--currencies", "1"}, "", [&](pid_t moneta) {
            // Before the host is online a signal would end the dial, and a
            // modem back in command mode needs no escape; the first byte it
            // sends online shows it is past the CONNECT.
            if (!modem.interrupt || interrupted || !line->modem().WaitForLine("data", 5)) return;
            interrupted = true;
            kill(moneta, SIGINT);
        });
    const qint64 tookMs = clock.elapsed();
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_LT(tookMs, 40000) << "the hang-up waited out the time-out";
    if (modem.interrupt) {
        EXPECT_EQ(run.exitCode, 130) << run.err;
        EXPECT_EQ(WholeFile(ini_), before);
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(IniValue(ini_, moneta::CurrencySection(1), "Rate"), ".6452") << run.err;
    }
    EXPECT_NE(run.err.find(modem.report), std::string::npos) << run.err;
    if (*modem.onLog) {
        EXPECT_NE(ConnectLog().find(modem.onLog), std::string::npos) << ConnectLog();
    }
    ExpectNothingLeft(run, std::move(line));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdateStubbornModem,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kStubbornModems)),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         [](const ::testing::TestParamInfo<UpdateRow>& info) {
                             return std::string(kStubbornModems[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Login::Plugin ? "_PluginLogin"
                                                                              : "_ScriptedLogin");
                         });

// Rows: an index into kInterrupts and the login method.
class MonetaUpdateInterrupted : public MonetaUpdate {};

// A signal while the modem dials: the update is cancelled, hangs up, logs off
// and ends its host before moneta ends; nothing is saved, and the exit status
// names the signal as a shell does.
TEST_P(MonetaUpdateInterrupted, DuringTheDialEndsCleanlyAndSavesNothing) {
    const InterruptCase& signal = kInterrupts[std::get<0>(GetParam())];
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
            kill(moneta, signal.signal);
        });
    ASSERT_TRUE(interrupted) << "the dial was never seen";
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, signal.exitCode);
    EXPECT_NE(run.err.find("British Pounds: not updated, the update was cancelled"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(signal.said), std::string::npos) << run.err;
    EXPECT_EQ(WholeFile(ini_), before);
    EXPECT_EQ(ConnectLog().find(kPassword), std::string::npos);
    ExpectNothingLeft(run, std::move(line));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdateInterrupted,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kInterrupts)),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         [](const ::testing::TestParamInfo<UpdateRow>& info) {
                             return std::string(kInterrupts[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Login::Plugin ? "_PluginLogin"
                                                                              : "_ScriptedLogin");
                         });

// The range follows the table's size, so a new row runs without a change here: 14 rows with 2
// login methods make 28 tests.
INSTANTIATE_TEST_SUITE_P(EndToEnd, MonetaUpdate,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kCases)),
                                            ::testing::Values(Login::Plugin, Login::Scripted)),
                         RowTitle);

}  // namespace
