// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing the line and handing port settings to the host, against
// the test host on a real pseudo-terminal; the small helpers around it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/toolkit.h"
#include "platform/comm.h"
#include "platform/window.h"
#include "tests/testhost/pty_peer.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"
#include "tests/testhost/testhost.h"

namespace {

// Drives the engine's open, close and port-setting calls against a test host whose port 3 is
// mapped to a pseudo-terminal, then checks three places: the engine's record, the host's own
// terminal state and the settings of the open device. Each fixture test starts with the line
// closed, and TearDown closes a line that a test left open. The later tests need no terminal; they
// set up a bare record and recording windows to check availability, completion notices, message
// clearing and string moving.
class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.ok());
        ASSERT_TRUE(peer.ok());
        host.UsePort(3, peer.devicePath());
    }
    void TearDown() override {
        if (t()->bIsConnected) Connect(t(), 0);
    }
    tagTAZU* t() { return host.tazu(); }

    // Members are destroyed in reverse order, so the host goes before the peer whose device it has
    // been using.
    PtyPeer peer;
    TestHost host;
};

TEST_F(ConnectionTest, ConnectTwiceOpensOnce) {
    EXPECT_EQ(Connect(t(), 1), 1);
    EXPECT_EQ(t()->bIsConnected, 1);
    EXPECT_EQ(t()->wState, 1);
    EXPECT_EQ(host.tty().fConnected, 1);
    EXPECT_EQ(Connect(t(), 1), 1);
    // The second open is answered from the record's state; no further command reaches the host.
    EXPECT_EQ(host.connectCommands, 1);
}

TEST_F(ConnectionTest, FailedOpenLeavesTheLineClosedAndRecordsMinusEighty) {
    host.UsePort(9, "/nonexistent/tty");
    EXPECT_EQ(Connect(t(), 1), 0);
    EXPECT_EQ(t()->bIsConnected, 0);
    uint32_t err = 0;
    LastError(t(), &err);
    // 65456 is 0xFFB0, which is -80 in 16 bits, widened with zeros to 32.
    EXPECT_EQ(err, 65456u);
    EXPECT_EQ(SvrAvailable(t()), 0);
}

TEST_F(ConnectionTest, CloseIsSentEvenWhenNotOpenAndSetsTheState) {
    // 7 is only a value other than 1, so the check below proves that Connect wrote the state.
    t()->wState = 7;
    EXPECT_EQ(Connect(t(), 0), 1);
    EXPECT_EQ(host.disconnectCommands, 1);
    EXPECT_EQ(t()->wState, 1);
    ASSERT_EQ(Connect(t(), 1), 1);
    t()->wState = 7;
    EXPECT_EQ(Connect(t(), 0), 1);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(t()->wState, 1);
    EXPECT_EQ(host.tty().fConnected, 0);
}

TEST_F(ConnectionTest, OpenHandsWhatTheHostQueuedToItsHandlersAtOnce) {
    RecordingWindow other;
    PostMessage(host.hwnd(), WM_USER + 40, 0, 0);
    PostMessage(other.hwnd(), WM_USER + 41, 0, 0);
    ASSERT_EQ(Connect(t(), 1), 1);
    // The host's own message went through the engine's window procedure (if
    // any) and is gone; the other window's message waits for the main loop.
    MSG msg;
    // Without a message range this matches whatever is still queued for the host window, so it
    // shows that nothing at all is left.
    EXPECT_FALSE(PeekMessage(&msg, host.hwnd(), 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessage(&msg, other.hwnd(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 41));
}

TEST_F(ConnectionTest, RateSetWhileOpenWaitsForTheNextOpen) {
    ASSERT_EQ(BaudRate(t(), CBR_2400), 1);
    ASSERT_EQ(Connect(t(), 1), 1);
    DCB open;
    // This reads the settings of the open device, not the ones the host has stored for later.
    ASSERT_EQ(GetCommState(host.tty().idComDev, &open), 0);
    EXPECT_EQ(open.BaudRate, CBR_2400);

    // The answer 1 means that the host took the setting, not that the open line changed; the
    // device still shows 2400 until it is reopened.
    EXPECT_EQ(BaudRate(t(), CBR_19200), 1);
    ASSERT_EQ(GetCommState(host.tty().idComDev, &open), 0);
    EXPECT_EQ(open.BaudRate, CBR_2400);

    Connect(t(), 0);
    ASSERT_EQ(Connect(t(), 1), 1);
    ASSERT_EQ(GetCommState(host.tty().idComDev, &open), 0);
    EXPECT_EQ(open.BaudRate, CBR_19200);
}

TEST_F(ConnectionTest, SettingsReachTheHostWidenedWithZeros) {
    EXPECT_EQ(Port(t(), 4), 1);
    EXPECT_EQ(ByteSize(t(), 7), 1);
    EXPECT_EQ(Parity(t(), EVENPARITY), 1);
    EXPECT_EQ(StopBits(t(), TWOSTOPBITS), 1);
    // 0xFF27 has its top bit set and must still arrive unchanged.
    EXPECT_EQ(BaudRate(t(), 0xFF27), 1);
    EXPECT_EQ(host.tty().bPort, 4);
    EXPECT_EQ(host.tty().bByteSize, 7);
    EXPECT_EQ(host.tty().bParity, EVENPARITY);
    EXPECT_EQ(host.tty().bStopBits, TWOSTOPBITS);
    EXPECT_EQ(host.tty().wBaudRate, 0xFF27);
}

TEST(ConnectionWithoutHost, EverySettingAndOpenAnswersZero) {
    TestRecord r;
    using Setting = uint16_t (*)(tagTAZU*, uint16_t);
    for (Setting setting : {&BaudRate, &Port, &Parity, &StopBits, &ByteSize})
        EXPECT_EQ(setting(r.get(), 1), 0);
    EXPECT_EQ(Connect(r.get(), 1), 0);
    EXPECT_EQ(Connect(r.get(), 0), 0);
    EXPECT_EQ(r->bIsConnected, 0);
    // With a host, a close sets the state to 1; here it stays 0, and no error is recorded either.
    EXPECT_EQ(r->wState, 0);
    EXPECT_EQ(r->lUserError, 0);
}

TEST(LineAvailability, ConnectedAndNotCapturing) {
    TestRecord r;
    struct Case {
        int16_t connected, capturing;
        uint16_t available;
    };
    // All four combinations are tried; only connected without a capture gives 1.
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{1, 1, 0}, Case{0, 1, 0}}) {
        r->bIsConnected = c.connected;
        r->bIsCapturing = c.capturing;
        EXPECT_EQ(SvrAvailable(r.get()), c.available) << c.connected << c.capturing;
    }
}

TEST(CompletionNotice, PostedToTheClientWithTheCode) {
    TestRecord r;
    RecordingWindow client;
    r->hCli = client.hwnd();
    EXPECT_EQ(Complete(r.get(), 65535), 1);
    MSG msg;
    // The notice is read from the queue, so it must have been posted and not delivered by a direct
    // call.
    ASSERT_TRUE(PeekMessage(&msg, client.hwnd(), WM_SVRCOMPLETE, WM_SVRCOMPLETE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0);
    EXPECT_EQ(msg.lParam, 65535);
}

TEST(CompletionNotice, GoneClientAnswersZero) {
    TestRecord r;
    HWND gone;
    {
        // The inner scope destroys the window, which leaves a handle that is not zero but no
        // longer names a window.
        RecordingWindow client;
        gone = client.hwnd();
    }
    r->hCli = gone;
    EXPECT_EQ(Complete(r.get(), 0), 0);
    r->hCli = 0;
    EXPECT_EQ(Complete(r.get(), 0), 0);
}

TEST(ClearTTYMessages, TakesOnlyTheServerWindowsMessages) {
    TestRecord r;
    RecordingWindow server, other;
    r->hTTY = server.hwnd();
    PostMessage(server.hwnd(), WM_USER + 1, 0, 0);
    PostMessage(other.hwnd(), WM_USER + 2, 0, 0);
    PostMessage(server.hwnd(), WM_USER + 3, 0, 0);
    // Two messages were waiting, so the 1 is not a count of them. The server's counters below show
    // that its messages were dispatched rather than thrown away.
    EXPECT_EQ(ClearTTYMsgs(r.get()), 1);
    EXPECT_EQ(server.Count(WM_USER + 1), 1);
    EXPECT_EQ(server.Count(WM_USER + 3), 1);
    EXPECT_EQ(other.Count(WM_USER + 2), 0);
    MSG msg;
    // Empties the queue of the message left for the other window, so later tests in this process
    // do not meet it.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
}

TEST(StringMoveBack, MovesATailLeftInsideOneText) {
    char text[] = "xxHello";
    EXPECT_EQ(SafeStrMoveBack(text, text + 2), 5);
    EXPECT_STREQ(text, "Hello");
    char empty[] = "ab";
    // The source is the terminator itself, so only that is moved and the length is 0.
    EXPECT_EQ(SafeStrMoveBack(empty, empty + 2), 0);
    EXPECT_STREQ(empty, "");
}

}  // namespace
