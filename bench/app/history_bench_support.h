// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the benchmarks of the rate history: a history file of the bank's
// CSV shape made up for the run, and programs timed as whole processes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/cpu_time.h"

extern char** environ;

namespace bench {

/// The 41 currencies of the bank's full history file, in its column order.
inline const std::vector<std::string>& EcbHistoryCodes() {
    static const std::vector<std::string> codes = {
        "USD", "JPY", "BGN", "CYP", "CZK", "DKK", "EEK", "GBP", "HUF", "LTL", "LVL",
        "MTL", "PLN", "ROL", "RON", "SEK", "SIT", "SKK", "CHF", "ISK", "NOK", "HRK",
        "RUB", "TRL", "TRY", "AUD", "BRL", "CAD", "CNY", "HKD", "IDR", "ILS", "INR",
        "KRW", "MXN", "MYR", "NZD", "PHP", "SGD", "THB", "ZAR"};
    return codes;
}

/// Writes a history of `days` working days ending on 31 December 2024 in the
/// bank's CSV shape (newest first, every line ending in a comma, a few
/// currencies "N/A" as in the real file). False when it cannot be written.
inline bool WriteEcbHistoryCsv(const std::string& path, int days) {
    std::ofstream out(path);
    out << "Date,";
    for (const std::string& code : EcbHistoryCodes()) out << code << ",";
    out << "\n";
    using namespace std::chrono;
    int written = 0;
    for (sys_days day = sys_days(year(2024) / December / 31); written < days;
         day -= std::chrono::days(1)) {
        const weekday wd(day);
        if (wd == Saturday || wd == Sunday) continue;
        const year_month_day ymd(day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u,", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        out << text;
        for (size_t c = 0; c < EcbHistoryCodes().size(); ++c) {
            if ((c == 3 || c == 6) &&
                written % 7 == 0) {  // as the currencies the euro replaced later
                out << "N/A,";
                continue;
            }
            char rate[32];
            std::snprintf(rate, sizeof rate, "%.4f,",
                          (1.0 + static_cast<double>(c)) * (1 + 0.1 * std::sin(written / 50.0)));
            out << rate;
        }
        out << "\n";
        ++written;
    }
    return static_cast<bool>(out);
}

/// What one run of a program took.
struct ProcessTimes {
    int status = -1;  ///< exit status; -1: not run or not ended normally
    double cpu = 0;   ///< user and system seconds of the process
    double wall = 0;  ///< seconds from start to end
};

/// Runs argv (argv[0] the program's path) with its output discarded.
inline ProcessTimes RunTimed(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ProcessTimes times;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return times;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return times;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    times.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return times;
}

/// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
