// SPDX-License-Identifier: GPL-3.0-or-later
// CPU used by the test host while a capture waits 10 seconds for text that
// never comes, with modemsim on the other end of the line.

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

#include "bench/cpu_time.h"
#include "engine/toolkit.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/testhost.h"

// The session object is declared first, so it is destroyed last, after the application, the
// simulator and the host.
int main(int argc, char** argv) {
    TempSession session;
    QCoreApplication app(argc, argv);
    ModemSimProcess sim;
    if (!sim.ok()) {
        std::fprintf(stderr, "modemsim: %s\n", sim.error().c_str());
        return 1;
    }
    TestHost host;
    host.UsePort(1, sim.devicePath());
    tagTAZU* t = host.tazu();
    if (!host.ok() || Connect(t, 1) != 1) {
        std::fprintf(stderr, "the test host could not open the line\n");
        return 1;
    }
    // Nothing on the line matches the expected string, so this time-out is what ends the capture,
    // and it sets the length of the measured wait.
    SetTimeout(t, 10);
    char never[] = "NEVER";
    char* expected[] = {never};

    // Only StartCapture runs between the two pairs of readings, so opening and closing the line
    // stay out of the figure.
    auto wallStart = std::chrono::steady_clock::now();
    double cpuStart = bench::OwnCpuSeconds();
    uint16_t result = StartCapture(t, expected, 1);
    double cpu = bench::OwnCpuSeconds() - cpuStart;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Connect(t, 0);

    // An index or another error would mean the wait was cut short, and its percentage would not
    // describe ten idle seconds.
    if (result != TAZU_ERR_TIMEOUT) {
        std::fprintf(stderr, "the capture ended with %u instead of its time-out\n", result);
        return 1;
    }
    // For example, 0.05 s of processor time over 10 s of waiting prints 0.50%.
    std::printf("capture idle cpu: %.2f%% of one core\n", 100.0 * cpu / wall);
    std::printf("(%.1f ms of processor time in %.2f s of waiting, %d poll requests)\n", cpu * 1000,
                wall, host.pollRequests);
    return 0;
}
