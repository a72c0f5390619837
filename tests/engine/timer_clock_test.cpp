// SPDX-License-Identifier: GPL-3.0-or-later
// The capture clock, the poll request and the timed wait, on a clock the tests move.
#include <gtest/gtest.h>

#include <string>

#include "engine/toolkit.h"
#include "platform/window.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"

namespace {

// Drives the timeout, poll and wait functions on a record whose hTTY is a recording window, and
// checks the record's fields, its text and the messages the window got. The window's handler ties
// it together: it notes the clock time of each WM_SVRPOLL, moves the manual clock on WM_TIMER and
// feeds posted text to OutProc. The timeout tests set dwMaxTime, call ResetTimer to mark the
// start, and only then advance the clock and call TimerProc. The last two tests do without the
// fixture, one of them running on the real tick count.
class TimerTest : public ::testing::Test {
  protected:
    TimerTest() {
        host.OnMessage([this](UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            if (msg == WM_SVRPOLL) polls.push_back(clock.now());
            // Nothing else moves the manual clock while Wait runs, so a test that waits for a time
            // must start a timer first.
            if (msg == WM_TIMER) clock.Advance(stepMs);
            if (msg == WM_USER + 1) {
                auto* s = reinterpret_cast<const char*>(lParam);
                OutProc(r.get(), s, static_cast<int16_t>(strlen(s)));
            }
            return 0;
        });
        r->hTTY = host.hwnd();
    }
    ~TimerTest() override {
        // The timer goes first, or it could add messages while the loop empties the queue. The
        // loop removes without dispatching, so leftovers such as the unserved text of
        // WaitZeroReturnsAtOnce don't reach the next test.
        KillTimer(host.hwnd(), 1);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    ManualClock clock{5000};
    TestRecord r;
    RecordingWindow host;
    std::vector<uint32_t> polls;
    uint32_t stepMs = 50;
};

TEST_F(TimerTest, TimeOutOnlyWhenStrictlyPast) {
    r->dwMaxTime = 1;
    ResetTimer(r.get());
    r->bIsCapturing = 1;
    // With a limit of 1 s, 1000 ms is not yet past it; 1001 ms is.
    clock.Advance(1000);
    TimerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 1);
    clock.Advance(1);
    TimerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 0);
    EXPECT_EQ(r->wCatchNum, TAZU_ERR_TIMEOUT);
}

TEST_F(TimerTest, ZeroTimeOutEndsInTheNextMillisecond) {
    r->dwMaxTime = 0;
    ResetTimer(r.get());
    r->bIsCapturing = 1;
    // A limit of 0 does not mean unlimited: 0 ms elapsed is not past it, 1 ms is.
    TimerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 1);
    clock.Advance(1);
    TimerProc(r.get());
    EXPECT_EQ(r->wCatchNum, TAZU_ERR_TIMEOUT);
}

TEST_F(TimerTest, TimeOutChangedDuringCaptureCountsFromItsStart) {
    r->dwMaxTime = 30;
    ResetTimer(r.get());
    r->bIsCapturing = 1;
    clock.Advance(3000);
    TimerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 1);
    // The clock stands still here: the 3000 ms already elapsed are within 30 s but past 2 s, so
    // SetTimeout must not restart the count.
    SetTimeout(r.get(), 2);
    TimerProc(r.get());
    EXPECT_EQ(r->wCatchNum, TAZU_ERR_TIMEOUT);
}

TEST_F(TimerTest, PollRequestAtMostOncePerSecond) {
    r->dwMaxTime = 100;
    ResetTimer(r.get());
    TimerProc(r.get());  // first check only sets the rhythm
    EXPECT_TRUE(polls.empty());
    clock.Advance(1000);
    TimerProc(r.get());
    EXPECT_TRUE(polls.empty());
    clock.Advance(1);
    // No message loop runs in this test, so the request has to reach the handler within the
    // TimerProc call itself.
    TimerProc(r.get());
    ASSERT_EQ(polls.size(), 1u);
    TimerProc(r.get());
    EXPECT_EQ(polls.size(), 1u);
}

TEST_F(TimerTest, TimeOutAcrossTickWrapAround) {
    // 256 ms before the 32-bit wrap: after 600 ms the clock reads 344, and only an unsigned
    // difference still gives 600 elapsed.
    clock.Set(0xFFFFFF00u);
    r->dwMaxTime = 1;
    ResetTimer(r.get());
    r->bIsCapturing = 1;
    clock.Advance(600);  // wraps
    TimerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 1);
    clock.Advance(401);
    TimerProc(r.get());
    EXPECT_EQ(r->wCatchNum, TAZU_ERR_TIMEOUT);
}

TEST_F(TimerTest, LongTimeOutDoesNotFoldIntoShortOne) {
    // 4294968000 ms cut to 32 bits would be 704 ms, and the 1000 ms below would then wrongly time
    // out.
    r->dwMaxTime = 4294968;  // times 1000 exceeds 32 bits
    ResetTimer(r.get());
    r->bIsCapturing = 1;
    clock.Advance(1000);
    TimerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 1);
}

TEST_F(TimerTest, SetAndGetTimeOut) {
    SetTimeout(r.get(), 5);
    uint32_t secs = 0;
    EXPECT_EQ(GetTimeout(r.get(), &secs), 1);
    EXPECT_EQ(secs, 5u);
}

TEST_F(TimerTest, WaitSendsNoPollRequestsAndRunsTheLoop) {
    SetTimer(host.hwnd(), 1, 1);
    uint32_t start = clock.now();
    // Posted before the wait, so the text can only arrive if Wait dispatches messages. The handler
    // gets a bare pointer, which a string literal keeps valid until then.
    PostMessage(host.hwnd(), WM_USER + 1, 0, reinterpret_cast<LPARAM>("arrived"));
    Wait(r.get(), 1500);
    EXPECT_GE(clock.now() - start, 1500u);
    EXPECT_LT(clock.now() - start, 1500u + 2 * stepMs);
    EXPECT_TRUE(polls.empty());
    EXPECT_EQ(r.text(), "arrived");
}

TEST_F(TimerTest, WaitZeroReturnsAtOnce) {
    PostMessage(host.hwnd(), WM_USER + 1, 0, reinterpret_cast<LPARAM>("x"));
    Wait(r.get(), 0);
    EXPECT_EQ(host.Count(WM_USER + 1), 0);
}

TEST_F(TimerTest, LastErrorIsZeroExtended) {
    r->lUserError = TAZU_ERR_NOCONNECT;
    uint32_t err = 0;
    EXPECT_EQ(LastError(r.get(), &err), 1);
    // 65456 is 65536 - 80, the low 16 bits of -80; sign extension would give 4294967216 instead.
    EXPECT_EQ(err, 65456u);
    EXPECT_EQ(ResetError(r.get()), 1);
    EXPECT_EQ(r->lUserError, 0);
}

TEST_F(TimerTest, NextDeadlineIsTimeOutOrPoll) {
    r->dwMaxTime = 30;
    ResetTimer(r.get());
    // Starts the poll rhythm now, so the poll is due in 1001 ms and the timeout in 30001 ms; the
    // nearer one is the answer.
    r->dwTimer = clock.now();
    EXPECT_EQ(MsUntilNextDeadline(r.get()), 1001u);
    r->dwMaxTime = 0;
    EXPECT_EQ(MsUntilNextDeadline(r.get()), 1u);
    clock.Advance(5);
    // The deadline passed 4 ms ago: the answer stops at 0 and does not wrap to a huge wait.
    EXPECT_EQ(MsUntilNextDeadline(r.get()), 0u);
}

TEST(TimerRealClock, WaitOfHalfASecondKeepsTextArriving) {
    TestRecord r;
    RecordingWindow line;
    SetTimer(line.hwnd(), 7, 200);  // text that arrives while the wait runs
    line.OnMessage([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_TIMER) {
            OutProc(r.get(), "late", 4);
            // Makes the timer fire once; another tick near 400 ms would add a second "late".
            KillTimer(line.hwnd(), 7);
        }
        return 0;
    });
    uint32_t start = GetTickCount();
    Wait(r.get(), 500);
    EXPECT_GE(GetTickCount() - start, 500u);
    EXPECT_EQ(r.text(), "late");
}

TEST(DialogProc, InitCommandAndOthers) {
    RecordingWindow dialog;
    HWND h = dialog.hwnd();
    EXPECT_EQ(tazuDlgProc(h, 0x0110, 0, 0), 0);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(tazuDlgProc(h, WM_PAINT, 0, 0), 1);
    EXPECT_TRUE(IsWindow(h));
    // This command destroys the window, so it has to be the last message sent.
    EXPECT_EQ(tazuDlgProc(h, WM_COMMAND, 1, 0), 1);
    EXPECT_FALSE(IsWindow(h));
}

}  // namespace
