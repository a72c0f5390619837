// SPDX-License-Identifier: GPL-3.0-or-later
// Time from a byte arriving at the pseudo-terminal to StartCapture returning
// its index: a writer thread puts the byte on the line at a random moment while
// the capture waits. Measured with the host's 50 ms poll alone, and with the
// serial driver's receive notifications as well.
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "engine/toolkit.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/pty_peer.h"
#include "tests/testhost/testhost.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 60;

struct Figures {
    double median = 0, max = 0;
    bool ok = false;
};

// Takes kSamples latencies on a fresh pseudo-terminal and host. Every early return leaves ok
// false, which main turns into exit status 1.
Figures Measure(const char* label, TestHost::Options options) {
    Figures figures;
    PtyPeer peer;
    TestHost host(options);
    host.UsePort(1, peer.devicePath());
    tagTAZU* t = host.tazu();
    if (!peer.ok() || !host.ok() || Connect(t, 1) != 1) {
        std::fprintf(stderr, "%s: the test host could not open the line\n", label);
        return figures;
    }
    SetTimeout(t, 5);
    char x[] = "X";
    char* expected[] = {x};
    // The fixed seed gives both runs the same delays. Their range of 5 to 120 ms spans more than
    // two 50 ms poll periods, so bytes arrive at varying points of a period.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> delayMs(5, 120);
    std::vector<double> latencies;
    for (int i = 0; i < kSamples; ++i) {
        ClearCapture(t);
        std::atomic<Clock::rep> wroteAt{0};
        int delay = delayMs(random);
        std::thread line([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            // Stamped before the write, so the time is already stored when the capture can see the
            // byte, and the write itself counts towards the latency.
            wroteAt = Clock::now().time_since_epoch().count();
            peer.Write("X");
        });
        uint16_t result = StartCapture(t, expected, 1);
        // Read before the join, so that the writer thread's ending adds nothing to the sample.
        auto returned = Clock::now();
        // The join must come before the early return below: destroying a thread that is still
        // joinable ends the program.
        line.join();
        // The only expected string has index 0, so any other result is a failure.
        if (result != 0) {
            std::fprintf(stderr, "%s: capture ended with %u\n", label, result);
            return figures;
        }
        Clock::time_point wrote{Clock::duration(wroteAt.load())};
        latencies.push_back(std::chrono::duration<double, std::milli>(returned - wrote).count());
    }
    Connect(t, 0);
    std::sort(latencies.begin(), latencies.end());
    // With 60 sorted samples this is element 30, the upper of the two middle values.
    figures.median = latencies[latencies.size() / 2];
    figures.max = latencies.back();
    figures.ok = true;
    std::printf("byte-to-capture latency, %s: median %.1f ms, max %.1f ms over %d bytes\n", label,
                figures.median, figures.max, kSamples);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    TempSession session;
    QCoreApplication app(argc, argv);
    TestHost::Options pollOnly;
    TestHost::Options notified;
    notified.notifyThreshold = 1;
    bool ok = Measure("50 ms poll alone", pollOnly).ok;
    // The call stands left of && so that the second run takes place even when the first has
    // failed.
    ok = Measure("50 ms poll and receive notifications", notified).ok && ok;
    return ok ? 0 : 1;
}
