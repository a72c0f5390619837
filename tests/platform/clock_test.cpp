// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's clock made faster: the tick count, timers and bounded waits
// all follow it, so they keep their proportions.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/window.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

LRESULT QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class FastClock : public ::testing::Test {
  protected:
    // One registration serves the whole suite; the timer test creates its window from this class.
    static void SetUpTestSuite() { RegisterClass("ClockWindow", QuietProc, 0); }
    void SetUp() override { SetClockSpeed(kSpeed); }
    // The speed outlives a test, so it goes back to 1 here; otherwise later tests would run on the
    // fast clock.
    void TearDown() override { SetClockSpeed(1); }
    // At 20, a wait of 2000 ms on the clock takes about 100 ms of real time and a 3000 ms timer
    // about 150 ms, well under the limits of 1000 and 1500 below.
    static constexpr uint32_t kSpeed = 20;
};

int64_t RealMsSince(steady_clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
}

TEST_F(FastClock, BoundedWaitLastsItsTimeOnTheClockAndAFractionOfItInRealTime) {
    DWORD ticks = GetTickCount();
    auto start = steady_clock::now();
    EXPECT_FALSE(WaitMessageTimeout(2000));
    // The unsigned difference stays right even if the tick count wraps round during the wait.
    EXPECT_GE(GetTickCount() - ticks, 2000u);
    EXPECT_LT(RealMsSince(start), 1000) << "the wait followed real time";
}

TEST_F(FastClock, TimersFallDueOnTheClock) {
    HWND hwnd = CreateWindow("ClockWindow", "clock");
    ASSERT_NE(hwnd, 0);
    DWORD ticks = GetTickCount();
    auto start = steady_clock::now();
    ASSERT_NE(SetTimer(hwnd, 1, 3000), 0u);
    MSG msg;
    // The filter takes WM_TIMER only, so other messages for the window cannot end the wait early.
    ASSERT_TRUE(GetMessage(&msg, hwnd, WM_TIMER, WM_TIMER));
    EXPECT_GE(GetTickCount() - ticks, 3000u);
    EXPECT_LT(RealMsSince(start), 1500) << "the timer followed real time";
    DestroyWindow(hwnd);
}

TEST(ClockSpeed, GoingBackToRealSpeedNeverTurnsTheClockBack) {
    SetClockSpeed(50);
    DWORD fast = GetTickCount();
    SetClockSpeed(1);
    // The difference is taken modulo 2^32: 5 ticks forward give 5, while 5 ticks back give
    // 0xFFFFFFFB, which lies in the upper half and fails.
    EXPECT_LT(DWORD(GetTickCount() - fast), 0x80000000u) << "the tick count went back";
    EXPECT_EQ(ClockSpeed(), 1u);
    SetClockSpeed(0);  // counts as real speed
    EXPECT_EQ(ClockSpeed(), 1u);
}

}  // namespace
