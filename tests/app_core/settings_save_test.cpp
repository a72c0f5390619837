// SPDX-License-Identifier: GPL-3.0-or-later
// Saves of moneta.ini by real moneta processes at the same time, and killed
// in the middle: writers of different keys all keep their values, and an
// update's rates, date and source are only ever seen together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <thread>
#include <tuple>

#include "tests/app_core/core_test_support.h"
#include "tests/support/sample_rates.h"
#include "tests/support/temp_session.h"

extern char** environ;

namespace {

using moneta_test::RawValue;

// Starts moneta with args (an argument vector, no shell) and the Windows
// directory winDir, its output thrown away; returns its pid (-1 when it
// could not start).
pid_t StartMoneta(const std::string& winDir, const std::vector<std::string>& args) {
    std::vector<std::string> env = {"TAZU_WINDIR=" + winDir, "QT_QPA_PLATFORM=offscreen",
                                    "XDG_STATE_HOME=" + winDir + "/state"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TAZU_WINDIR=", 0) != 0 && entry.rfind("XDG_STATE_HOME=", 0) != 0)
            env.push_back(entry);
    }
    const std::string program = BuiltBinary("moneta");
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code of pid, -1 when it did not exit by itself.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunMoneta(const std::string& winDir, const std::vector<std::string>& args) {
    const pid_t pid = StartMoneta(winDir, args);
    return pid < 0 ? -1 : Wait(pid);
}

std::vector<std::string> TemporariesIn(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

class SettingsSave : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_EQ(RunMoneta(winDir(), {"--convert", "1"}), 0);  // the default settings file
    }
};

TEST_F(SettingsSave, TwelveSetRatesOfDifferentSlotsAtOnceKeepAllTwelve) {
    std::vector<pid_t> writers;
    for (int slot = 0; slot < 12; ++slot)
        writers.push_back(StartMoneta(
            winDir(), {"--set-rate", std::to_string(slot), std::to_string(slot + 700) + ".5"}));
    for (pid_t pid : writers) {
        ASSERT_GT(pid, 0);
        EXPECT_EQ(Wait(pid), 0);
    }
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(RawValue(iniPath(), moneta::CurrencySection(slot), "Rate"),
                  std::to_string(slot + 700) + ".5")
            << "slot " << slot;
    EXPECT_TRUE(TemporariesIn(winDir()).empty());
}

// What one completed update leaves in the file, or the file before any.
struct Saved {
    std::string pounds, yen, dollars, date, source;
    bool operator<(const Saved& o) const {
        return std::tie(pounds, yen, dollars, date, source) <
               std::tie(o.pounds, o.yen, o.dollars, o.date, o.source);
    }
};

Saved SavedIn(const std::string& ini) {
    return {RawValue(ini, "Currency 1", "Rate"), RawValue(ini, "Currency 8", "Rate"),
            RawValue(ini, "Currency 13", "Rate"), RawValue(ini, "Moneta", "Last Rate Change"),
            RawValue(ini, "Moneta", "Rate Source")};
}

std::string Describe(const Saved& s) {
    return s.pounds + " " + s.yen + " " + s.dollars + " / " + s.date + " / " + s.source;
}

// Rates files of different days and rates: the euro's dollar rate and the
// day differ, so every rate, the date and the source tell the files apart.
std::vector<std::string> WriteRatesFiles(const std::string& dir) {
    const std::string sample = moneta_test::SampleRatesText();
    std::vector<std::string> paths;
    for (int k = 0; k < 3; ++k) {
        std::string text = std::regex_replace(sample, std::regex("time='2017-03-08'"),
                                              "time='2017-03-0" + std::to_string(6 + k) + "'");
        text = std::regex_replace(text, std::regex("currency='USD' rate='1.0556'"),
                                  "currency='USD' rate='1.0" + std::to_string(5 + k) + "'");
        paths.push_back(dir + "/rates-" + std::to_string(k) + ".xml");
        std::ofstream(paths.back(), std::ios::binary) << text;
    }
    return paths;
}

// Each of a dozen settings files is updated over and over from the three
// files, every run killed at a random moment (some finish first). After
// every run the file holds the rates, date and source of one and the same
// run (or of no run yet), and no temporary stays once a run finishes.
TEST_F(SettingsSave, KilledUpdatesLeaveOneRunsRatesDateAndSourceTogether) {
    const std::vector<std::string> files = WriteRatesFiles(winDir());
    // What each file gives when its update completes, and the file before any.
    std::set<Saved> wholeRuns = {SavedIn(iniPath())};
    for (const std::string& file : files) {
        ASSERT_EQ(RunMoneta(winDir(), {"--update", "--source", file, "--force"}), 0) << file;
        wholeRuns.insert(SavedIn(iniPath()));
    }
    ASSERT_EQ(wholeRuns.size(), files.size() + 1);

    constexpr int kDirs = 12, kRunsEach = 25;  // 300 killed runs
    std::vector<std::string> dirs;
    for (int d = 0; d < kDirs; ++d) {
        dirs.push_back(winDir() + "/kill-" + std::to_string(d));
        std::filesystem::create_directory(dirs.back());
        std::filesystem::copy_file(iniPath(), dirs.back() + "/moneta.ini");
    }
    std::vector<std::string> failures;
    int killed = 0, finished = 0;
    std::mutex failuresMutex;
    auto runDir = [&](int d) {
        std::mt19937 random(static_cast<unsigned>(d * 7919 + 1));
        std::uniform_int_distribution<int> delayUs(0, 80000);
        const std::string ini = dirs[static_cast<size_t>(d)] + "/moneta.ini";
        for (int run = 0; run < kRunsEach; ++run) {
            const std::string& file = files[static_cast<size_t>(run) % files.size()];
            const pid_t pid = StartMoneta(dirs[static_cast<size_t>(d)],
                                          {"--update", "--source", file, "--force"});
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            if (pid > 0) kill(pid, SIGKILL);
            const int code = pid > 0 ? Wait(pid) : -1;
            const Saved saved = SavedIn(ini);
            std::lock_guard lock(failuresMutex);
            ++(code == 0 ? finished : killed);
            if (!wholeRuns.count(saved))
                failures.push_back("run " + std::to_string(run) + " in " + std::to_string(d) +
                                   " left " + Describe(saved));
            if (code == 0 && !TemporariesIn(dirs[static_cast<size_t>(d)]).empty())
                failures.push_back("a temporary stayed after a finished run in " +
                                   std::to_string(d));
        }
    };
    std::vector<std::thread> threads;
    for (int d = 0; d < kDirs; ++d) threads.emplace_back(runDir, d);
    for (std::thread& t : threads) t.join();
    // The kills must land both before and after the saves to prove anything.
    EXPECT_GT(killed, 0);
    EXPECT_GT(finished, 0);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures, first: "
                                  << (failures.empty() ? "" : failures.front());
    // A run that is not killed cleans up after the killed ones.
    for (const std::string& dir : dirs) {
        ASSERT_EQ(RunMoneta(dir, {"--update", "--source", files[0], "--force"}), 0);
        EXPECT_TRUE(TemporariesIn(dir).empty()) << dir;
        EXPECT_TRUE(wholeRuns.count(SavedIn(dir + "/moneta.ini")));
    }
}

struct ModeCase {
    const char* name;
    bool existing;    // the file is there before the save
    mode_t before;    // its mode then
    mode_t expected;  // the mode after the save
};

class SettingsFileMode : public moneta_test::CoreTest,
                         public ::testing::WithParamInterface<ModeCase> {};

// The settings file holds the account's user ID and access number: a new
// one is the user's alone, and a replace keeps whatever mode the user gave it.
TEST_P(SettingsFileMode, NewFilesArePrivateAndReplacesKeepTheMode) {
    const ModeCase& c = GetParam();
    if (c.existing) {
        ASSERT_EQ(RunMoneta(winDir(), {"--convert", "1"}), 0);
        ASSERT_EQ(chmod(iniPath().c_str(), c.before), 0);
    }
    ASSERT_EQ(RunMoneta(winDir(), {"--set-rate", "3", "5.5"}), 0);
    struct stat st {};
    ASSERT_EQ(stat(iniPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "5.5");
}

const ModeCase kModeCases[] = {
    {"CreatedByTheFirstStart", false, 0, 0600},
    {"ExistingPrivateFile", true, 0600, 0600},
    {"ExistingFileTheUserSharedForReading", true, 0644, 0644},
    {"ExistingGroupWritableFile", true, 0660, 0660},
};

INSTANTIATE_TEST_SUITE_P(Modes, SettingsFileMode, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
