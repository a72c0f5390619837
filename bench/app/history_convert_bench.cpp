// SPDX-License-Identifier: GPL-3.0-or-later
// `moneta --convert 100 --date D` against `moneta --convert 100`, each as a
// whole process, with the bank's full history (about 6,700 days of 41
// currencies) imported: the dated conversion loads the history library and
// reads the history, the plain one neither. Processor seconds (user and
// system) of each process, median of many runs, in one run.
//
//   bench_history_convert [PATH-TO-MONETA] [RUNS]
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/app/history_bench_support.h"

int main(int argc, char** argv) {
    // Both programs run on the processor this one started on: moved between
    // processors of other speeds and caches, runs spread the medians by more
    // than the difference measured.
    if (const int cpu = sched_getcpu(); cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    std::error_code error;
    const std::string self =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
    const std::string program = argc > 1 ? argv[1] : self + "/moneta";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_history_convert: %s is not an executable program\n",
                     program.c_str());
        return 1;
    }
    std::string dir =
        std::filesystem::temp_directory_path().string() + "/moneta-history-convert-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::perror("bench_history_convert: mkdtemp");
        return 1;
    }
    setenv("TAZU_WINDIR", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    const std::string csv = dir + "/eurofxref-hist.csv";
    const char* day = "2017-03-08";
    bool failed = !bench::WriteEcbHistoryCsv(csv, 6700);
    failed = failed || bench::RunTimed({program, "--import-history", csv}).status != 0;
    std::vector<double> dated, plain, datedWall, plainWall;
    for (int i = 0; i < runs && !failed; ++i) {
        // Taken in turns, so a change in the machine's load falls on both.
        bench::ProcessTimes d = bench::RunTimed({program, "--convert", "100", "--date", day});
        bench::ProcessTimes p = bench::RunTimed({program, "--convert", "100"});
        failed = d.status != 0 || p.status != 0;
        dated.push_back(d.cpu * 1000);
        plain.push_back(p.cpu * 1000);
        datedWall.push_back(d.wall * 1000);
        plainWall.push_back(p.wall * 1000);
    }
    std::filesystem::remove_all(dir, error);
    if (failed) {
        std::fprintf(stderr, "bench_history_convert: a conversion did not end with status 0\n");
        return 1;
    }
    const double t = bench::Median(dated);
    const double s = bench::Median(plain);
    std::printf(
        "moneta --convert 100 --date %s: %.1f ms, moneta --convert 100: %.1f ms, ratio: %.2f\n",
        day, t, s, s > 0 ? t / s : 0);
    std::printf("(processor time, median of %d runs each; wall clock: %.1f ms and %.1f ms)\n", runs,
                bench::Median(datedWall), bench::Median(plainWall));
    return 0;
}
