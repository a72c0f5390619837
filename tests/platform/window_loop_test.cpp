// SPDX-License-Identifier: GPL-3.0-or-later
// Message loops, bounded waits, timers and the tick count within one process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <vector>

#include "platform/clock.h"
#include "platform/window.h"

namespace {

// Checks how the loop calls block, wake and serve timers in one process. The window procedure
// notes what is dispatched to it and can run a second loop inside a dispatch, while a timer
// procedure keeps its own list of ids. Several tests let Qt timers post while GetMessage is
// blocked, so the platform's wait has to keep Qt's events running. Clock source and clock speed
// outlast the test that changes them, so the teardown resets both.
constexpr UINT kEnterInnerLoop = WM_USER + 20;
constexpr UINT kLeaveInnerLoop = WM_USER + 21;
constexpr UINT kPlain = WM_USER + 22;
constexpr DWORD kArrivalMs = 2000;  // bound for something that should arrive

std::vector<MSG> dispatched;

LRESULT LoopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    dispatched.push_back(MSG{hwnd, msg, wParam, lParam, 0});
    if (msg == kEnterInnerLoop) {
        MSG inner;
        // The leave message is taken here but not dispatched, so it never shows in the record.
        // Dispatching to the same window enters this procedure again.
        while (GetMessage(&inner, 0, 0, 0) && inner.message != kLeaveInnerLoop)
            DispatchMessage(&inner);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<UINT> timerProcIds;
void RecordTimer(HWND, UINT msg, UINT id, DWORD) {
    if (msg == WM_TIMER) timerProcIds.push_back(id);
}

// User plus system time of the whole process: 1 s and 250000 µs give 1.25.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Lets `clockMs` of the platform's clock pass without taking any message.
void LetTimePass(DWORD clockMs) {
    // Sleeping the thread keeps any loop from running meanwhile. At speed 10, 120 ms on the
    // platform's clock take 12 real ms.
    QThread::msleep(static_cast<unsigned long>(plat::RealMsFor(clockMs)));
}

// The timer tests run on a clock ten times as fast: their periods and waits
// keep their proportions and pass in a tenth of the time.
constexpr uint32_t kTimerSpeedUp = 10;

// Counts by removing, so the messages are gone afterwards; msg as both ends of the range matches
// that number alone.
int CountQueued(HWND hwnd, UINT msg) {
    int count = 0;
    MSG found;
    while (PeekMessage(&found, hwnd, msg, msg, PM_REMOVE)) ++count;
    return count;
}

class Loops : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterClass("LoopWindow", LoopProc, 0); }
    void SetUp() override {
        hwnd = CreateWindow("LoopWindow", "loops");
        ASSERT_NE(hwnd, 0);
        // Comes after the creation, whose own messages would otherwise spoil the exact
        // comparisons.
        dispatched.clear();
        timerProcIds.clear();
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        // An empty source brings the real tick count back.
        SetTickCountSource({});
        SetClockSpeed(1);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        }
    }
    HWND hwnd = 0;
};

TEST_F(Loops, NestedLoopTakesMessagesUntilItsEndThenTheOuterGoesOn) {
    for (UINT msg : {kEnterInnerLoop, kPlain, kLeaveInnerLoop, UINT(kPlain + 1)})
        PostMessage(hwnd, msg, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    DispatchMessage(&msg);  // runs the inner loop
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, kPlain + 1);
    DispatchMessage(&msg);
    std::vector<UINT> order;
    for (const MSG& m : dispatched) order.push_back(m.message);
    // The leave message is missing because the inner loop consumed it.
    EXPECT_EQ(order, (std::vector<UINT>{kEnterInnerLoop, kPlain, UINT(kPlain + 1)}));
}

TEST_F(Loops, BlockedGetMessageWakesForAQuitFromQtsLoop) {
    QTimer::singleShot(20, [] { PostQuitMessage(4); });
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4);
}

TEST_F(Loops, BlockedGetMessageWithAFilterSleepsThroughOtherMessages) {
    HWND other = CreateWindow("LoopWindow", "other");
    QTimer::singleShot(10, [other] { PostMessage(other, kPlain, 1, 0); });
    QTimer::singleShot(40, [this] { PostMessage(hwnd, kPlain, 2, 0); });
    MSG msg;
    // The post at 10 ms is for the other window and must not end this wait; the one at 40 ms does.
    // The first stays queued for the peek below.
    ASSERT_TRUE(GetMessage(&msg, hwnd, 0, 0));
    EXPECT_EQ(msg.wParam, 2);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    DestroyWindow(other);
}

TEST_F(Loops, BoundedWaitSleepsUntilItsDeadline) {
    constexpr DWORD kWaitMs = 150;
    DWORD start = GetTickCount();
    double cpuBefore = CpuSeconds();
    EXPECT_FALSE(WaitMessageTimeout(kWaitMs));
    double cpu = CpuSeconds() - cpuBefore;
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, kWaitMs);
    // A loop that spun would burn the whole wait.
    EXPECT_LT(cpu, 0.5 * elapsed / 1000.0);
}

TEST_F(Loops, BoundedWaitWithoutTimeOnlyLooks) {
    EXPECT_FALSE(WaitMessageTimeout(0));
    PostMessage(hwnd, kPlain, 0, 0);
    EXPECT_TRUE(WaitMessageTimeout(0));
}

TEST_F(Loops, BoundedWaitEndsWhenATimerFalls) {
    ASSERT_EQ(SetTimer(hwnd, 1, 30), 1u);
    // Returning TRUE only reports the message; the peek below takes it.
    EXPECT_TRUE(WaitMessageTimeout(kArrivalMs));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.wParam, 1);
    EXPECT_TRUE(KillTimer(hwnd, 1));
}

TEST_F(Loops, AtMostOneTimerMessageWaitsAndKillDropsIt) {
    SetClockSpeed(kTimerSpeedUp);
    ASSERT_EQ(SetTimer(hwnd, 2, 10), 2u);
    // Twelve periods of 10 ms, yet only one message may be waiting.
    LetTimePass(120);  // many periods pass while nobody takes the message
    EXPECT_EQ(CountQueued(hwnd, WM_TIMER), 1);
    EXPECT_TRUE(WaitMessageTimeout(kArrivalMs)) << "the timer goes on after its message was taken";
    // Gives the timer time to queue a new message, which KillTimer must then drop.
    LetTimePass(30);
    EXPECT_TRUE(KillTimer(hwnd, 2));
    EXPECT_EQ(CountQueued(hwnd, WM_TIMER), 0);
    EXPECT_FALSE(KillTimer(hwnd, 2));
    EXPECT_FALSE(WaitMessageTimeout(60));
}

TEST_F(Loops, DestroyingAWindowStopsItsTimers) {
    SetClockSpeed(kTimerSpeedUp);
    HWND other = CreateWindow("LoopWindow", "timed");
    ASSERT_EQ(SetTimer(other, 3, 10), 3u);
    // Two periods pass, so a timer message can be waiting when the window goes; the last wait must
    // see neither that one nor a later one.
    LetTimePass(20);
    DestroyWindow(other);
    EXPECT_FALSE(KillTimer(other, 3));
    EXPECT_FALSE(WaitMessageTimeout(50));
}

TEST_F(Loops, TimersNeedAnOwnWindowOrGetAnIdOfTheirOwn) {
    EXPECT_EQ(SetTimer(HWND(0xFFFE), 1, 10), 0u);
    // Without a window the id passed in does not count: the call picks a fresh one and returns it.
    UINT first = SetTimer(0, 0, 1000);
    UINT second = SetTimer(0, 0, 1000);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(KillTimer(0, first));
    EXPECT_TRUE(KillTimer(0, second));
}

TEST_F(Loops, TimerProcedureIsCalledByDispatchAndForgedTimersAreNot) {
    UINT id = SetTimer(0, 0, 10, RecordTimer);
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, WM_TIMER, WM_TIMER));
    // The message carries the procedure's address, which dispatch calls for a timer that really
    // exists.
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&RecordTimer));
    DispatchMessage(&msg);
    EXPECT_EQ(timerProcIds, std::vector<UINT>{id});
    KillTimer(0, id);
    // A posted WM_TIMER naming an address is not a reason to jump there.
    PostMessage(0, WM_TIMER, WPARAM(id), reinterpret_cast<LPARAM>(&RecordTimer));
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_EQ(timerProcIds.size(), 1u);
}

TEST_F(Loops, ReplacedClockStampsMessagesAndLeavesTimersRunning) {
    // A clock that stands still, 16 ticks below the 32-bit wrap. The timer must fall all the same,
    // so it can't be measured by this source.
    SetTickCountSource([] { return DWORD(0xFFFFFFF0u); });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    PostMessage(hwnd, kPlain, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.time, 0xFFFFFFF0u);
    SetTimer(hwnd, 4, 20);
    EXPECT_TRUE(WaitMessageTimeout(kArrivalMs));
    // Also drops the waiting WM_TIMER, which would otherwise end the 20 ms wait below at once.
    KillTimer(hwnd, 4);
    SetTickCountSource({});
    DWORD before = GetTickCount();
    EXPECT_NE(before, 0xFFFFFFF0u);
    WaitMessageTimeout(20);
    // Unsigned subtraction keeps the difference right even if the count wraps in between.
    EXPECT_GE(GetTickCount() - before, 20u);
}

TEST_F(Loops, QtsLoopDeliversWindowMessagesWhenNoPlatformLoopRuns) {
    PostMessage(hwnd, kPlain, 9, 0);
    PostMessage(0, kPlain, 10, 0);  // a thread message has no procedure to go to
    QCoreApplication::processEvents();
    // Only the window's message was dispatched; the thread message stays queued for the peek.
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].wParam, 9);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 10);
}

}  // namespace
