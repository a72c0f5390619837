// SPDX-License-Identifier: GPL-3.0-or-later
// Direct-read mode: the capture reads the port itself through the serial
// driver and dispatches no messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/toolkit.h"
#include "platform/clock.h"
#include "platform/comm.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "tests/testhost/pty_peer.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"

namespace {

class DirectRead : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        WriteProfileString("ports", "COM7", peer.devicePath().c_str());
        id = OpenComm("COM7", 4096, 4096);
        ASSERT_GE(id, 0);
        r->bNoPeek = 1;
        r->iComm = static_cast<int16_t>(id);
    }
    void TearDown() override {
        if (id >= 0) CloseComm(id);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }

    PtyPeer peer;
    TestRecord r;
    int id = -1;
};

TEST_F(DirectRead, EverythingWaitingIsKeptAndNoMessageIsDispatched) {
    RecordingWindow other;
    PostMessage(other.hwnd(), WM_USER + 9, 0, 0);
    std::string burst(300, 'q');  // more than one 80-byte read
    ASSERT_TRUE(peer.Write(burst + "END"));
    char end[] = "END";
    char* list[] = {end};
    EXPECT_EQ(StartCapture(r.get(), list, 1), 0);
    EXPECT_EQ(r.text(), burst + "END");
    EXPECT_EQ(other.Count(WM_USER + 9), 0);
}

TEST_F(DirectRead, TextArrivingDuringTheWaitEndsIt) {
    std::thread lateModem([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer.Write("\r\nCONNECT 2400\r\n");
    });
    char connect[] = "CONNECT", busy[] = "BUSY";
    char* list[] = {connect, busy};
    uint16_t got = StartCapture(r.get(), list, 2);
    lateModem.join();
    EXPECT_EQ(got, 0);
}

TEST_F(DirectRead, TimesOutWithoutMessages) {
    ScaledClock clock{10};  // the second of time-out passes in a tenth
    r->dwMaxTime = 1;
    char never[] = "NEVER";
    char* list[] = {never};
    EXPECT_EQ(StartCapture(r.get(), list, 1), TAZU_ERR_TIMEOUT);
    EXPECT_EQ(r->lUserError, TAZU_ERR_TIMEOUT);
}

TEST_F(DirectRead, FloodingLineFillsTheBufferAndEndsTheCapture) {
    std::atomic<bool> stop{false}, flooding{true};
    std::thread noisyLine([&] {
        const std::string noise(256, '~');
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!stop && std::chrono::steady_clock::now() < until) peer.Write(noise);
        flooding = false;
    });
    char never[] = "NEVER";
    char* list[] = {never};
    uint16_t got = StartCapture(r.get(), list, 1);
    bool endedWhileFlooding = flooding;
    stop = true;
    noisyLine.join();
    EXPECT_EQ(got, TAZU_ERR_BUFFERFULL);
    EXPECT_TRUE(endedWhileFlooding) << "the capture kept reading until the line fell silent";
}

// A port that can bring nothing more (its far end has hung up, or it was never
// opened) must not turn the wait into a busy loop: the capture then simply
// sleeps until its time-out. The clock counts how often it is read; a loop
// that spins reads it many thousand times in that second.
class CountingClock {
  public:
    // The platform's clock runs ten times as fast meanwhile, so the second of the
    // time-out passes in a tenth of one.
    CountingClock() {
        SetClockSpeed(kSpeedUp);
        int64_t origin = plat::ClockMs();
        SetTickCountSource([this, origin] {
            ++reads;
            return static_cast<DWORD>(100000 + (plat::ClockMs() - origin));
        });
    }
    ~CountingClock() {
        SetTickCountSource({});
        SetClockSpeed(1);
    }
    static constexpr uint32_t kSpeedUp = 10;
    std::atomic<long> reads{0};
};

struct SilentPortCase {
    const char* name;
    bool farEndHangsUp;  // else the identifier names no open port
};

class DirectReadSilentPort : public ::testing::TestWithParam<SilentPortCase> {};

TEST_P(DirectReadSilentPort, WaitsForTheTimeOutWithoutSpinning) {
    auto peer = std::make_unique<PtyPeer>();
    ASSERT_TRUE(peer->ok());
    WriteProfileString("ports", "COM8", peer->devicePath().c_str());
    int id = OpenComm("COM8", 4096, 4096);
    ASSERT_GE(id, 0);
    TestRecord r;
    r->bNoPeek = 1;
    r->dwMaxTime = 1;
    if (GetParam().farEndHangsUp) {
        peer.reset();
        r->iComm = static_cast<int16_t>(id);
    } else {
        r->iComm = 200;
    }
    char never[] = "NEVER";
    char* list[] = {never};
    uint16_t got;
    long reads;
    {
        CountingClock clock;
        got = StartCapture(r.get(), list, 1);
        reads = clock.reads;
    }
    CloseComm(id);
    EXPECT_EQ(got, TAZU_ERR_TIMEOUT);
    EXPECT_LT(reads, 100) << "the clock was read " << reads << " times in one second";
}

INSTANTIATE_TEST_SUITE_P(Ports, DirectReadSilentPort,
                         ::testing::Values(SilentPortCase{"FarEndHungUp", true},
                                           SilentPortCase{"PortNotOpen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
