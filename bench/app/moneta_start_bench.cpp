// SPDX-License-Identifier: GPL-3.0-or-later
// A command-line mode of moneta as a whole process: loading, reading the
// settings file, working and printing, until the process has ended.
// bench_moneta_start times `moneta --convert 100`, bench_moneta_export
// (built with MONETA_BENCH_EXPORT) times `moneta --export`.
//
//   bench_moneta_start [PATH-TO-MONETA] [RUNS]
//
// Runs the program RUNS times (default 50) in a private Windows directory (the
// first, untimed run creates the settings file) and prints the median.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifdef MONETA_BENCH_EXPORT
const std::vector<std::string> kModeArgs = {"--export"};
constexpr const char* kModeName = "moneta --export";
#else
const std::vector<std::string> kModeArgs = {"--convert", "100"};
constexpr const char* kModeName = "moneta --convert 100 start";
#endif

std::string DefaultProgram() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / "moneta").string();
}

// Runs program --convert 100 with its output discarded; returns its exit status (-1: not run).
int RunOnce(const std::string& program) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = kModeArgs;
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = argc > 1 ? argv[1] : DefaultProgram();
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench_moneta_start: %s is not an executable program\n",
                     program.c_str());
        return 1;
    }
    std::string dir = std::filesystem::temp_directory_path().string() + "/moneta-start-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::perror("bench_moneta_start: mkdtemp");
        return 1;
    }
    setenv("TAZU_WINDIR", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    int failed = RunOnce(program) != 0;  // creates moneta.ini
    std::vector<double> ms;
    for (int i = 0; i < runs && !failed; ++i) {
        auto start = std::chrono::steady_clock::now();
        failed = RunOnce(program) != 0;
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (failed) {
        std::fprintf(stderr, "bench_moneta_start: %s did not end with status 0\n", kModeName);
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms over %d runs (min %.1f, max %.1f)\n", kModeName,
                ms[ms.size() / 2], runs, ms.front(), ms.back());
    return 0;
}
