// SPDX-License-Identifier: GPL-3.0-or-later
// The real tazu, started as the client control starts it, measured from the
// outside (its CPU from /proc, what reached its engine from the line log):
//   host idle cpu: P% of one core        connected to modemsim, idle for 10 s
//   host line rate: R bytes/s of L limit, ratio: Q, cpu: P%
//                                        modemsim paced at 115200 baud into the
//                                        host, its window shown (offscreen)
//   host byte latency: median M ms, max X ms
//                                        a byte on the pseudo-terminal until the
//                                        engine's OUTPROC has logged it
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/cpu_time.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "tests/e2e/tazu_client.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/pty_peer.h"

namespace {

constexpr int kIdleSeconds = 10;
constexpr uint32_t kLineRate = 115200;
constexpr int kLineBytes = 115200;  // ten seconds at the line's limit
constexpr int kLatencySamples = 200;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? long(in.tellg()) : 0;
}

/// Opens the line on COMn and dials, so the host is connected as in a call.
bool Call(TazuClient& client, int port) {
    client.Write(TAZU_PROP_PORT, port);
    client.Write(TAZU_PROP_CONNECT, -1);
    if (client.Query(TAZU_PROP_LASTERROR) != 0) return false;
    client.Write(TAZU_PROP_RESETCAPTURE, 0);
    client.WriteText(TAZU_PROP_CAPTURESTRING, "CONNECT");
    client.WriteText(TAZU_PROP_PASSTHRU, "ATDT1\r\n");
    client.PostWrite(TAZU_PROP_CAPTURE, 0);
    return client.WaitForNotice(10000).has_value() && client.Query(TAZU_PROP_CAPTUREINDEX) == 0;
}

void IdleCpu() {
    ModemSimProcess sim;
    TazuClient client;
    if (!sim.ok() || !client.Start()) return void(std::puts("host idle cpu: not measured"));
    MapPort(3, sim.devicePath());
    if (!Call(client, 3)) return void(std::puts("host idle cpu: no call"));
    const double cpuStart = bench::ProcessCpuSeconds(client.pid());
    const auto wallStart = std::chrono::steady_clock::now();
    client.WaitUntil([] { return false; }, kIdleSeconds * 1000);
    const double cpu = bench::ProcessCpuSeconds(client.pid()) - cpuStart;
    std::printf("host idle cpu: %.2f%% of one core\n", 100.0 * cpu / Seconds(wallStart));
    client.Write(TAZU_PROP_CONNECT, 0);
}

void LineRate() {
    ModemSimProcess sim({"--rate", std::to_string(kLineRate)});
    TazuClient client;
    if (!sim.ok() || !client.Start()) return void(std::puts("host line rate: not measured"));
    ShowWindow(client.server(), SW_SHOWNORMAL);
    MapPort(3, sim.devicePath());
    if (!Call(client, 3)) return void(std::puts("host line rate: no call"));
    client.WriteText(TAZU_PROP_LOGFILE, "linerate.log");
    const std::string log = StateDirectory() + "/linerate.log";

    // The echo service sends back what it gets, paced at the line rate.
    std::string line;
    for (int i = 0; i < 78; ++i) line += char('0' + i % 64);
    line += "\r\n";
    const double cpuStart = bench::ProcessCpuSeconds(client.pid());
    const auto wallStart = std::chrono::steady_clock::now();
    std::string chunk;
    for (int i = 0; i < 50; ++i) chunk += line;  // 4000 bytes a write
    for (int sent = 0; sent < kLineBytes; sent += int(chunk.size()))
        client.WriteText(TAZU_PROP_PASSTHRU, chunk);
    const long expected = long((kLineBytes + chunk.size() - 1) / chunk.size() * chunk.size());
    double firstAt = -1, lastAt = 0;
    long firstSize = 0, size = 0;
    client.WaitUntil(
        [&] {
            long now = FileSize(log);
            if (now > size) {
                if (firstAt < 0) {
                    firstAt = Seconds(wallStart);
                    firstSize = now;
                }
                size = now;
                lastAt = Seconds(wallStart);
            }
            return size >= expected;
        },
        60000);
    const double cpu = bench::ProcessCpuSeconds(client.pid()) - cpuStart;
    const double wall = Seconds(wallStart);
    const double rate = lastAt > firstAt ? double(size - firstSize) / (lastAt - firstAt) : 0;
    const double limit = kLineRate / 10.0;
    std::printf("host line rate: %.0f bytes/s of %.0f limit, ratio: %.3f, cpu: %.1f%%\n", rate,
                limit, rate / limit, 100.0 * cpu / wall);
    if (size < expected) std::printf("  (only %ld of %ld bytes arrived)\n", size, expected);
    client.Write(TAZU_PROP_CONNECT, 0);
}

void ByteLatency() {
    PtyPeer peer;
    TazuClient client;
    if (!peer.ok() || !client.Start()) return void(std::puts("host byte latency: not measured"));
    MapPort(2, peer.devicePath());
    client.Write(TAZU_PROP_PORT, 2);
    client.Write(TAZU_PROP_CONNECT, -1);
    client.WriteText(TAZU_PROP_LOGFILE, "latency.log");
    const std::string log = StateDirectory() + "/latency.log";
    int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, log.c_str(), IN_MODIFY);
    std::mt19937 random(7);
    std::vector<double> ms;
    for (int i = 0; i < kLatencySamples; ++i) {
        // Bytes arrive at every phase of the host's 50 ms poll.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        const long before = FileSize(log);
        const auto sent = std::chrono::steady_clock::now();
        peer.Write("x");
        while (FileSize(log) == before) {
            pollfd p{watch, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) break;
            char events[4096];
            if (read(watch, events, sizeof events) < 0) break;
        }
        ms.push_back(Seconds(sent) * 1000);
    }
    close(watch);
    std::sort(ms.begin(), ms.end());
    std::printf("host byte latency: median %.1f ms, max %.1f ms (%d bytes)\n", ms[ms.size() / 2],
                ms.back(), kLatencySamples);
    client.Write(TAZU_PROP_CONNECT, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TempSession session;
    QApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "idle") IdleCpu();
    if (only.empty() || only == "rate") LineRate();
    if (only.empty() || only == "latency") ByteLatency();
    return 0;
}
