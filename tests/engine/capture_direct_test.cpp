// Direct-read mode: the capture reads the port itself through the serial
// driver and dispatches no messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/toolkit.h"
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
    r->dwMaxTime = 1;
    char never[] = "NEVER";
    char* list[] = {never};
    EXPECT_EQ(StartCapture(r.get(), list, 1), kCatchTimeout);
    EXPECT_EQ(r->lUserError, kCatchTimeout);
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
    EXPECT_EQ(got, kCatchBufferFull);
    EXPECT_TRUE(endedWhileFlooding) << "the capture kept reading until the line fell silent";
}

}  // namespace
