// SPDX-License-Identifier: GPL-3.0-or-later
// Processor time for the benchmarks' CPU figures: this process's, its reaped
// children's, and another running process's (read from /proc while it runs).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench {

inline double Seconds(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

/// User and system seconds of who (RUSAGE_SELF or RUSAGE_CHILDREN).
inline double UsageSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

/// User and system seconds this process has used so far.
inline double OwnCpuSeconds() {
    return UsageSeconds(RUSAGE_SELF);
}

/// User and system seconds of the children this process has waited for.
inline double ChildrenCpuSeconds() {
    return UsageSeconds(RUSAGE_CHILDREN);
}

/// User and system seconds process pid has used so far; 0 once it has gone.
inline double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');  // the name may hold blanks and parentheses
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    unsigned long long utime = 0, stime = 0;
    fields >> utime >> stime;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
