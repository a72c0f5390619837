// SPDX-License-Identifier: GPL-3.0-or-later
// The free resources the about windows report: the pools' shares and the
// kernel's report of available memory.
#include "platform/system_figures.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(SystemFigures, FreePercentOfAPool) {
    struct Case {
        uint64_t used, limit;
        int percent;
    };
    const Case cases[] = {{0, 1024, 100},  {1024, 1024, 0}, {2000, 1024, 0},
                          {512, 1024, 50}, {1, 3, 66},      {10, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used << "/" << c.limit);
        EXPECT_EQ(FreePercent(c.used, c.limit), c.percent);
    }
}

TEST(SystemFigures, AvailableMemoryFromTheKernelsReport) {
    struct Case {
        const char* meminfo;
        uint64_t bytes;
    };
    const Case cases[] = {
        {"MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
         "MemAvailable:    8000000 kB\n",
         8'000'000ull * 1024},
        {"MemTotal:       16000000 kB\nMemFree:         1000000 kB\n", 1'000'000ull * 1024},
        // A key that merely ends like another is not taken for it.
        {"SwapMemFree:  5 kB\nMemFree:  7 kB\n", 7 * 1024},
        {"", 0},
        {"MemAvailable: lots\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meminfo);
        EXPECT_EQ(AvailableMemoryFromMeminfo(c.meminfo), c.bytes);
    }
}

TEST(SystemFigures, ThisSystemReportsPlausibleFigures) {
    const SystemFigures figures = ReadSystemFigures();
    EXPECT_GT(figures.qwFreeMemory, 0u);
    for (int percent : {figures.iUserFree, figures.iGdiFree, figures.SystemResourcesFree()}) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
    // This process has files open and memory mapped, so neither pool is untouched.
    EXPECT_LT(figures.iGdiFree + figures.iUserFree, 200);
}

}  // namespace
}  // namespace plat
