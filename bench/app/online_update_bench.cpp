// SPDX-License-Identifier: GPL-3.0-or-later
// A whole `moneta --update` at 9600 baud: moneta, the client control, the host
// program tazu, the engine and the cis plug-in (its own login) against
// modemsim's CompuServe, all 13 fetchable currencies (the twelve slots with a
// ticker and the custom currency, given one). Prints the time the run took
// against the line limit, and the processor time moneta and tazu used together.
//
// Line limit: the bytes that crossed the line, at 960 a second (9600 baud, ten
// bits a byte), plus the waits no faster line removes. The bytes are those the
// modem sent, which connect.log records as they came; what the computer sends
// travels at the same time the other way and is echoed back among them. The
// fixed waits: the plug-in's half second after each of the two confirmed modem
// commands (ATZ, ATH), and modemsim's escape guard time of 50 ms before and
// after the "+++" of a hang-up. modemsim answers the dial at once (no dial delay).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "bench/cpu_time.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "tests/support/service_line.h"
#include "tests/support/temp_session.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBytesPerSecond = 960;
constexpr double kPluginModemWaitsS = 2 * 0.5;
constexpr double kEscapeGuardsS = 2 * 0.050;
constexpr int kCustomSlot = 12;
const char* const kQuotes[] = {"EDA 78.00",  "XRBP 155.00", "XRCD 73.50", "XRFF 19.84",
                               "XRGM 67.56", "XRGD 41.58",  "XIRE 158.7", "XRIL 6.42",
                               "XJY 93.45",  "XRNM 13.31",  "XRNK 15.62", "XRSD 70.92",
                               "XRDK 17.51"};

moneta::CurrencyBook book;

bool PrepareSettings() {
    book = {};
    moneta::StartUp(book);
    moneta::ComSettings com;
    com.userId = "70000,100";
    com.phoneNumber = "5551234";
    com.rememberPassword = true;
    com.password = "bench-pw";
    const std::optional<std::string> key = moneta::InstallationScrambleKey(StateDirectory());
    if (!key || !moneta::SaveComSettings(com, book.file, *key)) return false;
    moneta::WriteSetting(moneta::CurrencySection(kCustomSlot), "Ticker", "XRDK2", book.file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // An optional list of slots (as --currencies takes it) times a smaller update.
    const std::string currencies = argc > 1 ? argv[1] : "all";
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TempSession session;
    WriteProfileString("Intl", "sDecimal", ".");
    WriteProfileString("Intl", "sThousand", ",");
    if (!PrepareSettings()) {
        std::fprintf(stderr, "the settings could not be written\n");
        return 1;
    }
    moneta_test::ServiceLineOptions options;
    options.password = "bench-pw";
    options.quotes.assign(std::begin(kQuotes), std::end(kQuotes));
    options.extra = {"--rate", "9600"};
    moneta_test::ServiceLine line(options);
    if (!line.ok()) {
        std::fprintf(stderr, "modemsim did not start: %s\n", line.error().c_str());
        return 1;
    }

    const std::string errors = session.root() + "/moneta-errors.txt";
    std::vector<std::string> args = {BuiltBinary("moneta"), "--update", "--currencies", currencies};
    std::vector<char*> cargv;
    for (std::string& arg : args) cargv.push_back(arg.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT, 0600);
    const auto start = Clock::now();
    pid_t moneta = -1;
    const int spawned =
        posix_spawn(&moneta, args[0].c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "moneta could not be started\n");
        return 1;
    }
    // The host is no child of ours: its processor time is read while it runs.
    std::map<pid_t, double> hostCpu;
    int status = 0;
    while (waitpid(moneta, &status, WNOHANG) == 0) {
        for (pid_t host : moneta_test::SessionProcessesOf(BuiltBinary("tazu")))
            hostCpu[host] = std::max(hostCpu[host], bench::ProcessCpuSeconds(host));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = bench::ChildrenCpuSeconds();
    for (const auto& [host, used] : hostCpu) cpu += used;

    const std::string log = StateDirectory() + "/connect.log";
    std::error_code missing;
    const double bytes = double(std::filesystem::file_size(log, missing));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || missing) {
        std::ifstream in(errors);
        std::fprintf(stderr, "the update failed (status %d):\n%s\n", status,
                     std::string((std::istreambuf_iterator<char>(in)), {}).c_str());
        return 1;
    }
    const double limit = bytes / kBytesPerSecond + kPluginModemWaitsS + kEscapeGuardsS;
    std::printf("update: %.2f s, line limit: %.2f s, ratio: %.2f (%.0f bytes from the modem)\n",
                seconds, limit, seconds / limit, bytes);
    std::printf("cpu of moneta and tazu: %.1f%% of one core (%.2f s of %.2f s)\n",
                100.0 * cpu / seconds, cpu, seconds);
    return 0;
}
