// SPDX-License-Identifier: GPL-3.0-or-later
// The import of the bank's full history (about 6,700 days of 41 currencies,
// made up by the benchmark in the bank's CSV shape) by `moneta
// --import-history` into a new history, against the sqlite3 shell's own
// `.import` of the same file into a new database, each as a whole process,
// in one run. The figures are processor seconds (user and system) of each
// process, the median of several runs; the wall-clock medians follow.
//
//   bench_history_import [PATH-TO-MONETA] [RUNS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/app/history_bench_support.h"

int main(int argc, char** argv) {
    std::error_code error;
    const std::string self =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
    const std::string program = argc > 1 ? argv[1] : self + "/moneta";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string sqlite = "/usr/bin/sqlite3";
    if (access(program.c_str(), X_OK) != 0 || access(sqlite.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_history_import: needs %s and %s\n", program.c_str(),
                     sqlite.c_str());
        return 1;
    }
    std::string dir =
        std::filesystem::temp_directory_path().string() + "/moneta-history-import-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::perror("bench_history_import: mkdtemp");
        return 1;
    }
    setenv("TAZU_WINDIR", dir.c_str(), 1);
    const std::string csv = dir + "/eurofxref-hist.csv";
    bool failed = !bench::WriteEcbHistoryCsv(csv, 6700);
    failed =
        failed || bench::RunTimed({program, "--convert", "1"}).status != 0;  // the settings file
    std::vector<double> oursCpu, oursWall, shellCpu, shellWall;
    for (int i = 0; i < runs && !failed; ++i) {
        const std::string data = dir + "/data-" + std::to_string(i);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        bench::ProcessTimes ours = bench::RunTimed({program, "--import-history", csv});
        bench::ProcessTimes shell =
            bench::RunTimed({sqlite, dir + "/shell-" + std::to_string(i) + ".sqlite",
                             ".import --csv " + csv + " rates"});
        failed = ours.status != 0 || shell.status != 0;
        oursCpu.push_back(ours.cpu);
        oursWall.push_back(ours.wall);
        shellCpu.push_back(shell.cpu);
        shellWall.push_back(shell.wall);
    }
    std::filesystem::remove_all(dir, error);
    if (failed) {
        std::fprintf(stderr, "bench_history_import: an import did not end with status 0\n");
        return 1;
    }
    const double t = bench::Median(oursCpu);
    const double s = bench::Median(shellCpu);
    std::printf("history import: %.3f s, sqlite3 .import: %.3f s, ratio: %.2f\n", t, s,
                s > 0 ? t / s : 0);
    std::printf("(processor time, median of %d runs; wall clock: %.3f s and %.3f s)\n", runs,
                bench::Median(oursWall), bench::Median(shellWall));
    return 0;
}
