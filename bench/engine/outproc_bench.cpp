// SPDX-License-Identifier: GPL-3.0-or-later
// OutProc's cost for one 80-byte block when the buffer already holds 24,000
// characters and five expected strings are searched (none of them present, so
// every search runs over the whole text).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "engine/toolkit.h"

namespace {

constexpr size_t kBuffered = 24000;
constexpr int16_t kBlock = 80;

void BM_OutProcBlockOnFullBuffer(benchmark::State& state) {
    auto t = std::make_unique<tagTAZU>();
    memset(t.get(), 0, sizeof *t);
    // Text that looks like a quote screen: lines of letters, digits and blanks.
    const char line[] = "IBM     104 1/4   +3/8    103 7/8   104 5/8   1,234,500\r\n";
    for (size_t i = 0; i < kBuffered; ++i) t->lpCapture[i] = line[i % (sizeof line - 1)];
    char block[kBlock];
    for (int i = 0; i < kBlock; ++i) block[i] = line[i % (sizeof line - 1)];
    char s0[] = "CONNECT", s1[] = "BUSY", s2[] = "NO CARRIER",
         s3[] = "Host Name:", s4[] = "Enter choice !";
    char* expected[] = {s0, s1, s2, s3, s4};
    t->lpCatch = expected;
    t->wNumCatch = 5;
    for (auto _ : state) {
        t->lpCur = t->lpCapture + kBuffered;
        *t->lpCur = '\0';
        t->bIsCapturing = 1;
        OutProc(t.get(), block, kBlock);
        benchmark::DoNotOptimize(t->lpCapture[kBuffered + kBlock - 1]);
    }
    if (t->bIsCapturing != 1) state.SkipWithError("an expected string matched");
}

BENCHMARK(BM_OutProcBlockOnFullBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
