// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the client control, each on a line of its own:
//   log-on dialog idle: C% of one core
//   control start: T ms                       (median of several starts)
//   property read: A us, platform round trip: B us, ratio: R
// The last two need the host program beside this one; without it they say so.
// A private session and Windows directory are made for the run.
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/cpu_time.h"
#include "control/face/tazu_control.h"
#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/windir.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kIdleSeconds = 3;
constexpr int kStarts = 7;
// 20 rounds of 100 give 2000 samples of each kind.
constexpr int kRounds = 20;
constexpr int kPerRound = 100;

// Works on a copy. The 7 starts yield index 3, the true middle; 2000 reads yield index 1000, the
// upper of the two middle ones. An empty list yields 0.
double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The dialog as the application opens it: Login written to a control on a
// form; it is cancelled with its own button once the figure is taken.
void MeasureIdleDialog() {
    QWidget form;
    form.show();
    TazuControl control(&form);
    double cpuAtOpen = 0;
    Clock::time_point wallAtOpen;
    QTimer::singleShot(0, [&] {
        cpuAtOpen = bench::OwnCpuSeconds();
        wallAtOpen = Clock::now();
    });
    QTimer::singleShot(kIdleSeconds * 1000, [&] {
        double cpu = bench::OwnCpuSeconds() - cpuAtOpen;
        double wall = std::chrono::duration<double>(Clock::now() - wallAtOpen).count();
        std::printf("log-on dialog idle: %.2f%% of one core\n", 100.0 * cpu / wall);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowTitle() != "Log on") continue;
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == "Cancel") button->click();
        }
    });
    control.write("Login", int32_t(-1));
}

bool HostProgramBeside() {
    return std::filesystem::exists(ProgramDirectory() + "/tazu");
}

// Without the host program both figures still get a line of their own, so the output keeps its
// shape.
void MeasureControl() {
    if (!HostProgramBeside()) {
        std::printf("control start: skipped (no host program tazu beside this one)\n");
        std::printf("property read: skipped (no host program tazu beside this one)\n");
        return;
    }
    QWidget form;
    form.show();
    std::vector<double> starts;
    for (int i = 0; i < kStarts; ++i) {
        auto begin = Clock::now();
        TazuControl control(&form);
        // The read belongs to the timed span: a start counts as over once the control has answered
        // a first property. The control is destroyed at the end of the round, after the clock was
        // read, so its teardown is not timed.
        control.readNumber("LastError");
        starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    std::printf("control start: %.1f ms\n", Median(starts));

    // The controls of the loop above are gone by now; this one lives through all the reads below.
    TazuControl control(&form);
    auto* cli = static_cast<tagTAZUCLI*>(CtlInstanceData(control.handle()));
    // hTTY is the window the round trips are sent to, so without it there is nothing to compare
    // the reads with.
    if (!cli || !cli->hTTY) {
        std::printf("property read: the host did not start\n");
        return;
    }
    // Looked up once, so that finding the name is not timed with every read.
    int quote = control.indexOf("StockQuote");
    std::vector<double> reads, trips;
    // Reads and round trips alternate in blocks of 100, so a slow change in the machine's load
    // falls on both and hardly shifts their ratio.
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i) {
            auto begin = Clock::now();
            control.read(quote);
            reads.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
        }
        for (int i = 0; i < kPerRound; ++i) {
            auto begin = Clock::now();
            SendMessage(cli->hTTY, WM_SVRREQUEST, 1, 0);  // the host answers 0 at once
            trips.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
        }
    }
    // A read of 30 us against a trip of 20 us gives 1.50; the test on b avoids dividing by zero.
    double a = Median(reads), b = Median(trips);
    std::printf("property read: %.1f us, platform round trip: %.1f us, ratio: %.2f\n", a, b,
                b > 0 ? a / b : 0);
}

// mkdtemp replaces the X's in place, so `pattern` becomes the real path. An empty string means
// failure, and main then ends with 1.
std::string MakeTempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/moneta-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string root = MakeTempDir();
    if (root.empty()) return 1;
    std::filesystem::create_directories(root + "/session");
    std::filesystem::create_directories(root + "/windows");
    // Both variables are set before the QApplication, the dialog or any control exists, so nothing
    // starts with the user's own directories.
    setenv("TAZU_SESSION_DIR", (root + "/session").c_str(), 1);
    setenv("TAZU_WINDIR", (root + "/windows").c_str(), 1);
    int status = 0;
    {
        // The inner block destroys the application before the directories it ran in are removed.
        QApplication app(argc, argv);
        MeasureIdleDialog();
        MeasureControl();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return status;
}
