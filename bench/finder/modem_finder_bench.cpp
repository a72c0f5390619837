// SPDX-License-Identifier: GPL-3.0-or-later
// The modem finder's worst case, through the control's own code and the real
// host program it starts:
// COM1 to COM4 each lead to a modem that never answers (modemsim --silent), so
// all 32 tests of the search run to their end. Prints
//   modem finder, one silent test: T s
//   modem finder, 4 silent ports: T s (32 tests)
// `bench_modem_finder --one` measures the single test only.
// A private session and Windows directory are made for the run.
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/control_proc.h"
#include "control/modem_finder.h"
#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "tests/testhost/modemsim_process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPorts = 4;
constexpr int32_t kRate9600 = 0xFF16;

LRESULT IgnoreAll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string MakeTempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/moneta-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

int Measure(bool oneTestOnly) {
    if (!std::filesystem::exists(ProgramDirectory() + "/tazu")) {
        std::printf("modem finder: skipped (no host program tazu beside this one)\n");
        return 0;
    }
    std::vector<std::unique_ptr<ModemSimProcess>> modems;
    for (int n = 1; n <= kPorts; ++n) {
        modems.push_back(std::make_unique<ModemSimProcess>(std::vector<std::string>{"--silent"}));
        if (!modems.back()->ok()) {
            std::printf("modem finder: modemsim did not start: %s\n",
                        modems.back()->error().c_str());
            return 1;
        }
        std::string key = "COM" + std::to_string(n);
        WriteProfileString("ports", key.c_str(), modems.back()->devicePath().c_str());
    }
    // The client window the host answers, as a control's own would be.
    static const bool registered = RegisterClass("FinderBenchClient", &IgnoreAll, 0);
    HWND client = registered ? CreateWindow("FinderBenchClient", "modem finder bench") : 0;
    tagTAZUCLI instance{};
    tagTAZUCLI* cli = &instance;
    if (!client || !tazuv::LaunchTazu(cli, client)) {
        std::printf("modem finder: the host did not start\n");
        return 1;
    }
    struct EndHost {
        tagTAZUCLI* cli;
        ~EndHost() {
            PostMessage(cli->hTTY, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
            IMEMKILLHEAP(cli->wMem);
        }
    } endHost{cli};
    TZTIMEOUT(cli, nullptr, 4);
    Clock::time_point start = Clock::now();
    int32_t outcome = tazuv::TestPortAtBaud(cli, 1, kRate9600);
    std::printf("modem finder, one silent test: %.1f s%s\n", SecondsSince(start),
                outcome == tazuv::kModemSilent ? "" : " (unexpected: not silent)");
    if (oneTestOnly) return 0;
    uint16_t port = 0;
    int32_t speed = 0;
    start = Clock::now();
    outcome = tazuv::FindModem(cli, &port, &speed);
    std::printf("modem finder, %d silent ports: %.1f s (32 tests)%s\n", kPorts, SecondsSince(start),
                outcome == tazuv::kModemSilent ? "" : " (unexpected: a modem was found)");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool oneTestOnly = argc > 1 && std::strcmp(argv[1], "--one") == 0;
    std::string root = MakeTempDir();
    if (root.empty()) return 1;
    std::filesystem::create_directories(root + "/session");
    std::filesystem::create_directories(root + "/windows");
    setenv("TAZU_SESSION_DIR", (root + "/session").c_str(), 1);
    setenv("TAZU_WINDIR", (root + "/windows").c_str(), 1);
    int status = 0;
    {
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        status = Measure(oneTestOnly);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
