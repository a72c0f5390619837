// SPDX-License-Identifier: GPL-3.0-or-later
// Messages between two processes of one session: sends with 32-bit values, posts
// in order, sends served while a send waits, ShowWindow on a foreign window,
// session-wide handles, and peers that are gone.
#include <gtest/gtest.h>
#include <signal.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <set>
#include <vector>

#include "platform/window.h"
#include "tests/platform/window_peer.h"
#include "tests/platform/window_peer_process.h"

namespace {

constexpr DWORD kArrivalMs = 2000;  // bound for a message that should arrive

std::vector<UINT> received;

LRESULT LocalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    received.push_back(msg);
    if (msg == peer::kCallerSend) return lParam * 3;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

/// The next message for hwnd, waiting at most kArrivalMs for it to come.
bool NextMessage(MSG* msg, HWND hwnd) {
    DWORD start = GetTickCount();
    for (;;) {
        if (PeekMessage(msg, hwnd, 0, 0, PM_REMOVE)) return true;
        DWORD spent = GetTickCount() - start;
        if (spent >= kArrivalMs) return false;
        WaitMessageTimeout(kArrivalMs - spent);
    }
}

class CrossProcess : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterClass("CrossLocal", LocalProc, 0); }
    void SetUp() override {
        local = CreateWindow("CrossLocal", "local");
        ASSERT_NE(local, 0);
        received.clear();
        ASSERT_NE(peer.hwnd(), 0) << "the peer program did not start";
    }
    void TearDown() override {
        DestroyWindow(local);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        }
    }
    PeerProcess peer;
    HWND local = 0;
};

TEST_F(CrossProcess, SendCarriesThirtyTwoBitValuesSignExtended) {
    struct Case {
        LPARAM sent;
        LRESULT answer;
    };
    const Case cases[] = {
        {21, 42},
        {-5, -10},
        {LPARAM(0x100000003LL), 6},                // upper bits do not travel
        {LPARAM(0x40000000), LRESULT(INT32_MIN)},  // the answer's bit 31 is its sign
        {LPARAM(0x7FFFFFFF), -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(peer.hwnd(), peer::kDouble, 0, c.sent), c.answer)
            << "lParam " << c.sent;
    }
}

TEST_F(CrossProcess, PostsOfOneSenderArriveInOrder) {
    // Enough to fill the socket buffers both ways, so frames also wait in the outboxes.
    constexpr WPARAM kCount = 5000;
    for (WPARAM i = 0; i < kCount; ++i)
        ASSERT_TRUE(PostMessage(peer.hwnd(), peer::kEcho, i, local));
    MSG msg;
    for (WPARAM i = 0; i < kCount; ++i) {
        ASSERT_TRUE(NextMessage(&msg, local)) << "echo " << i << " never came";
        EXPECT_EQ(msg.message, peer::kEchoed);
        ASSERT_EQ(msg.wParam, i);
        EXPECT_EQ(msg.lParam, peer.hwnd());
    }
}

TEST_F(CrossProcess, WaitingSendServesSentMessagesAndOnlyQueuesPosted) {
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kCallBack, local, 7), 22);
    // The peer posted before it sent: the send was served inside our wait, the post was not.
    EXPECT_EQ(received, std::vector<UINT>{peer::kCallerSend});
    MSG msg;
    ASSERT_TRUE(NextMessage(&msg, local));
    EXPECT_EQ(msg.message, peer::kCallerPost);
}

TEST_F(CrossProcess, QtsOwnLoopServesSendsAndDeliversPosts) {
    // A program in QApplication::exec (no platform loop running) still answers.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(int(kArrivalMs));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (received.size() == 2) loop.exit(0);
    });
    poll.start(5);
    ASSERT_TRUE(PostMessage(peer.hwnd(), peer::kCallBack, local, 4));
    EXPECT_EQ(loop.exec(), 0) << "the peer's send and post did not both arrive";
    // Here the post may come first: nothing waits for a reply that would hold it back.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<UINT>{peer::kCallerPost, peer::kCallerSend}));
}

TEST_F(CrossProcess, ShowWindowReachesTheOwnerAndActivatesItsWindow) {
    EXPECT_FALSE(IsWindowVisible(peer.hwnd()));
    EXPECT_FALSE(ShowWindow(peer.hwnd(), SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(peer.hwnd()));
    EXPECT_EQ(GetActiveWindow(), peer.hwnd());
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kActiveWindow, 0, 0), peer.hwnd());
    EXPECT_TRUE(ShowWindow(peer.hwnd(), SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(peer.hwnd()));
}

TEST_F(CrossProcess, HandlesAreUniqueAcrossTheSession) {
    std::set<HWND> handles{local, peer.hwnd()};
    std::vector<HWND> ours;
    for (int i = 0; i < 40; ++i) {
        HWND mine = CreateWindow("CrossLocal", "more");
        HWND theirs = HWND(SendMessage(peer.hwnd(), peer::kNewWindow, 0, 0));
        ASSERT_NE(mine, 0);
        ASSERT_NE(theirs, 0);
        EXPECT_TRUE(handles.insert(mine).second) << "handle given twice: " << mine;
        EXPECT_TRUE(handles.insert(theirs).second) << "handle given twice: " << theirs;
        EXPECT_TRUE(IsWindow(theirs));
        EXPECT_EQ(GetWindowProc(theirs), nullptr) << "a foreign window has no procedure here";
        ours.push_back(mine);
    }
    for (HWND hwnd : ours) DestroyWindow(hwnd);
}

void ExpectGone(HWND gone, HWND local) {
    EXPECT_EQ(SendMessage(gone, peer::kDouble, 0, 21), 0);
    EXPECT_FALSE(PostMessage(gone, peer::kEcho, 0, local));
    EXPECT_FALSE(ShowWindow(gone, SW_SHOW));
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(IsWindowVisible(gone));
}

TEST_F(CrossProcess, GonePeerAnswersZeroAndSwallowsPosts) {
    peer.Kill();
    ExpectGone(peer.hwnd(), local);
}

TEST_F(CrossProcess, GonePeerWeTalkedToAnswersZeroAndSwallowsPosts) {
    ASSERT_EQ(SendMessage(peer.hwnd(), peer::kDouble, 0, 1), 2);  // the connection stays open
    peer.Kill();
    ExpectGone(peer.hwnd(), local);
}

TEST_F(CrossProcess, PeerEndingDuringASendAnswersZero) {
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kDie, 0, 0), 0);
    EXPECT_TRUE(peer.WaitForExit());
    EXPECT_FALSE(IsWindow(peer.hwnd()));
}

TEST_F(CrossProcess, ACheckedSendTellsAnAnswerOfZeroFromAGoneWindow) {
    LRESULT answer = 99;
    EXPECT_TRUE(SendMessageChecked(peer.hwnd(), peer::kDouble, 0, 0, &answer));
    EXPECT_EQ(answer, 0);  // the window answered, with 0
    EXPECT_TRUE(SendMessageChecked(peer.hwnd(), peer::kDouble, 0, 21, &answer));
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(SendMessageChecked(local, peer::kCallerSend, 0, 2, &answer));
    EXPECT_EQ(answer, 6);
    EXPECT_FALSE(SendMessageChecked(peer.hwnd(), peer::kDie, 0, 0, &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(peer.WaitForExit());
    answer = 99;
    EXPECT_FALSE(SendMessageChecked(peer.hwnd(), peer::kDouble, 0, 21, &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(SendMessageChecked(0, peer::kDouble, 0, 21, nullptr));
}

TEST_F(CrossProcess, BoundedWaitWakesForAPostFromAnotherProcess) {
    ASSERT_TRUE(PostMessage(peer.hwnd(), peer::kEcho, 5, local));
    DWORD start = GetTickCount();
    EXPECT_TRUE(WaitMessageTimeout(kArrivalMs));
    EXPECT_LT(GetTickCount() - start, kArrivalMs);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, local, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5);
}

TEST_F(CrossProcess, BoundedWaitEndsOnceASendFromAnotherProcessIsServed) {
    // A sent message can change what the waiting loop waits for (a capture ended
    // from outside), so the wait must not sleep on until its deadline.
    ASSERT_TRUE(PostMessage(peer.hwnd(), peer::kSendBack, local, 6));
    DWORD start = GetTickCount();
    EXPECT_FALSE(WaitMessageTimeout(kArrivalMs));
    EXPECT_LT(GetTickCount() - start, kArrivalMs);
    EXPECT_EQ(received, std::vector<UINT>{peer::kCallerSend});
}

TEST_F(CrossProcess, ClosingThePeerWindowEndsItsLoop) {
    ASSERT_TRUE(PostMessage(peer.hwnd(), WM_CLOSE, 0, 0));
    EXPECT_TRUE(peer.WaitForExit());
}

// Restores the default send bound when the test ends.
struct SendTimeoutScope {
    explicit SendTimeoutScope(DWORD ms) { SetSendTimeout(ms); }
    ~SendTimeoutScope() { SetSendTimeout(0); }
};

// A stopped peer answers a send with 0 once the bound has passed, and its
// windows are gone from then on: later sends answer at once, posts are swallowed.
TEST_F(CrossProcess, StoppedPeerAnswersZeroAfterTheBoundAndCountsAsGone) {
    constexpr DWORD kBoundMs = 300;
    SendTimeoutScope bound(kBoundMs);
    ASSERT_EQ(SendMessage(peer.hwnd(), peer::kDouble, 0, 21), 42);
    ASSERT_EQ(kill(pid_t(peer.pid()), SIGSTOP), 0);
    DWORD start = GetTickCount();
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kDouble, 0, 21), 0);
    DWORD spent = GetTickCount() - start;
    EXPECT_GE(spent, kBoundMs);
    EXPECT_LT(spent, kArrivalMs);
    EXPECT_FALSE(IsWindow(peer.hwnd()));
    start = GetTickCount();
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kDouble, 0, 21), 0);
    EXPECT_LT(GetTickCount() - start, kBoundMs);
    EXPECT_FALSE(PostMessage(peer.hwnd(), peer::kEcho, 1, local));
    kill(pid_t(peer.pid()), SIGCONT);
    peer.Kill();
}

// A peer that takes longer than the bound but keeps serving its messages is
// alive, and its answer is waited for.
TEST_F(CrossProcess, BusyPeerThatServesItsMessagesIsWaitedFor) {
    SendTimeoutScope bound(200);
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kBusy, 0, 900), 900);
    EXPECT_TRUE(IsWindow(peer.hwnd()));
    EXPECT_EQ(SendMessage(peer.hwnd(), peer::kDouble, 0, 4), 8);
}

TEST(SendTimeout, DefaultBoundIsGenerous) {
    EXPECT_EQ(SetSendTimeout(5000), 30000u);
    EXPECT_EQ(SetSendTimeout(0), 5000u);
    EXPECT_EQ(SetSendTimeout(0), 30000u);
}

}  // namespace
