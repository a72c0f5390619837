// SPDX-License-Identifier: GPL-3.0-or-later
// Running a capture: the wait, its end codes, nesting and the prompt wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/toolkit.h"
#include "platform/window.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"

namespace {

constexpr UINT kDeliver = WM_USER + 100;  // "a block arrives": lParam names the text

/// A record whose messages arrive through one window; each kDeliver message
/// hands its text to OutProc, as the host does with what it reads.
class CaptureRun : public ::testing::Test {
  protected:
    CaptureRun() {
        line.OnMessage([this](UINT msg, WPARAM, LPARAM lParam) -> LRESULT {
            if (msg == kDeliver) {
                auto* s = reinterpret_cast<const char*>(lParam);
                OutProc(r.get(), s, static_cast<int16_t>(strlen(s)));
            }
            if (onMessage) onMessage(msg);
            return 0;
        });
    }
    ~CaptureRun() override {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    void Arrive(const char* text) {
        PostMessage(line.hwnd(), kDeliver, 0, reinterpret_cast<LPARAM>(text));
    }

    TestRecord r;
    RecordingWindow line;
    std::function<void(UINT)> onMessage;
};

TEST_F(CaptureRun, NoRecord) {
    EXPECT_EQ(StartCapture(nullptr, nullptr, 0), TAZU_ERR_NORECORD);
}

TEST_F(CaptureRun, StringAlreadyThereIsFoundWithoutDispatching) {
    OutProc(r.get(), "\r\nOK\r\n", 6);
    PostMessage(line.hwnd(), WM_USER + 1, 0, 0);
    char ok[] = "OK";
    char* list[] = {ok};
    EXPECT_EQ(StartCapture(r.get(), list, 1), 0);
    EXPECT_EQ(line.Count(WM_USER + 1), 0);
}

TEST_F(CaptureRun, TextArrivingWhileWaitingEndsIt) {
    Arrive("\r\nBU");
    Arrive("SY\r\n");
    char a[] = "CONNECT", b[] = "BUSY";
    char* list[] = {a, b};
    EXPECT_EQ(StartCapture(r.get(), list, 2), 1);
    EXPECT_EQ(r->bIsCapturing, 0);
    EXPECT_EQ(r->lUserError, 0);
    EXPECT_EQ(r.text(), "\r\nBUSY\r\n");
}

TEST_F(CaptureRun, PromptWaitGoesOnAfterStringFound) {
    Arrive("Host Name");
    Arrive(" more text");
    Arrive(":  ");
    bool availableDuringPromptWait = false;
    r->bIsConnected = 1;
    onMessage = [&](UINT msg) {
        if (msg == kDeliver && !r->bIsCapturing && WaitingForPrompt(r.get(), ":"))
            availableDuringPromptWait = SvrAvailable(r.get());
    };
    char host[] = "Host Name";
    char* list[] = {host};
    EXPECT_EQ(StartPromptCapture(r.get(), list, 1, ":"), 0);
    EXPECT_EQ(r.text(), "Host Name more text:  ");
    EXPECT_TRUE(availableDuringPromptWait);
}

TEST_F(CaptureRun, LineIsNotAvailableWhileCapturing) {
    r->bIsConnected = 1;
    int seen = -1;
    onMessage = [&](UINT msg) {
        if (msg == WM_USER + 2) seen = SvrAvailable(r.get());
    };
    PostMessage(line.hwnd(), WM_USER + 2, 0, 0);
    Arrive("OK");
    char ok[] = "OK";
    char* list[] = {ok};
    EXPECT_EQ(StartCapture(r.get(), list, 1), 0);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(SvrAvailable(r.get()), 1);
}

TEST_F(CaptureRun, NestedCaptureEmptiesBufferAndItsOutcomeWins) {
    OutProc(r.get(), "old", 3);
    char never[] = "NEVER", old[] = "old", x[] = "X";
    char* outer[] = {never};
    char* inner[] = {old, x};
    uint16_t innerResult = 0xAAAA;
    onMessage = [&](UINT msg) {
        if (msg == WM_USER + 3) innerResult = StartCapture(r.get(), inner, 2);
    };
    PostMessage(line.hwnd(), WM_USER + 3, 0, 0);
    Arrive("X");
    EXPECT_EQ(StartCapture(r.get(), outer, 1), 1);
    EXPECT_EQ(innerResult, 1);  // "old" was emptied away before the inner test
}

TEST_F(CaptureRun, RunningCaptureStartedAgainEmptiesBuffer) {
    OutProc(r.get(), "OK", 2);
    r->bIsCapturing = 1;  // as if another capture were waiting
    Arrive("OK");
    char ok[] = "OK";
    char* list[] = {ok};
    EXPECT_EQ(StartCapture(r.get(), list, 1), 0);
    EXPECT_EQ(r.text(), "OK");
    EXPECT_EQ(line.Count(kDeliver), 1);
}

TEST_F(CaptureRun, BufferFullEndsWithMinusFourAndClosesLog) {
    std::string path = ::testing::TempDir() + "capture_full_" + std::to_string(getpid());
    int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GT(fd, 0);
    r->hLogFile = static_cast<uint16_t>(fd);
    r.Fill(24500);
    static std::string big(80, 'y');
    Arrive(big.c_str());
    char never[] = "NEVER";
    char* list[] = {never};
    EXPECT_EQ(StartCapture(r.get(), list, 1), TAZU_ERR_BUFFERFULL);
    EXPECT_EQ(r->lUserError, TAZU_ERR_BUFFERFULL);
    EXPECT_EQ(r->hLogFile, 0);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // closed
    ::unlink(path.c_str());
}

TEST_F(CaptureRun, ClosingServerEndsWithMinusTwo) {
    onMessage = [&](UINT msg) {
        if (msg == WM_USER + 4) {  // what the dispatcher does on close while connected
            r->wCatchNum = TAZU_ERR_CLOSED;
            r->bIsCapturing = 0;
        }
    };
    PostMessage(line.hwnd(), WM_USER + 4, 0, 0);
    char never[] = "NEVER";
    char* list[] = {never};
    EXPECT_EQ(StartCapture(r.get(), list, 1), TAZU_ERR_CLOSED);
    EXPECT_EQ(r->lUserError, TAZU_ERR_CLOSED);
}

class CaptureTimeout : public CaptureRun {
  protected:
    CaptureTimeout() {
        onMessage = [this](UINT msg) {
            if (msg == WM_TIMER) clock.Advance(stepMs);
        };
        SetTimer(line.hwnd(), 1, 1);
    }
    ~CaptureTimeout() override { KillTimer(line.hwnd(), 1); }
    ScaledClock timers{10};  // the host ticks come ten times as often in real time
    ManualClock clock;
    uint32_t stepMs = 50;  // each timer message stands for one 50 ms host tick
};

TEST_F(CaptureTimeout, EndsWithinOneTickAfterTheTimeOut) {
    r->dwMaxTime = 2;
    uint32_t start = clock.now();
    char never[] = "NEVER";
    char* list[] = {never};
    EXPECT_EQ(StartCapture(r.get(), list, 1), TAZU_ERR_TIMEOUT);
    EXPECT_GT(clock.now() - start, 2000u);
    EXPECT_LE(clock.now() - start, 2050u);
    EXPECT_EQ(r->lUserError, TAZU_ERR_TIMEOUT);
    EXPECT_EQ(r->bIsCapturing, 0);
}

TEST_F(CaptureTimeout, PromptThatNeverComesTimesOutAfterStringFound) {
    r->dwMaxTime = 1;
    OutProc(r.get(), "Password", 8);
    char pw[] = "Password";
    char* list[] = {pw};
    EXPECT_EQ(StartPromptCapture(r.get(), list, 1, ":"), TAZU_ERR_TIMEOUT);
}

TEST_F(CaptureTimeout, PollRequestsDuringTenSeconds) {
    RecordingWindow host;
    std::vector<uint32_t> polls;
    host.OnMessage([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_SVRPOLL) polls.push_back(clock.now());
        return 0;
    });
    r->hTTY = host.hwnd();
    r->dwMaxTime = 10;
    char never[] = "NEVER";
    char* list[] = {never};
    EXPECT_EQ(StartCapture(r.get(), list, 1), TAZU_ERR_TIMEOUT);
    EXPECT_GE(polls.size(), 9u);
    EXPECT_LE(polls.size(), 10u);
    for (size_t i = 1; i < polls.size(); ++i) EXPECT_GT(polls[i] - polls[i - 1], 1000u);
}

TEST_F(CaptureTimeout, LastErrorKeepsTimeOutAfterLaterSuccess) {
    r->dwMaxTime = 1;
    char ok[] = "OK";
    char* list[] = {ok};
    EXPECT_EQ(StartCapture(r.get(), list, 1), TAZU_ERR_TIMEOUT);
    OutProc(r.get(), "OK", 2);
    EXPECT_EQ(StartCapture(r.get(), list, 1), 0);
    uint32_t err = 0;
    LastError(r.get(), &err);
    EXPECT_EQ(err, 65535u);
    ResetError(r.get());
    LastError(r.get(), &err);
    EXPECT_EQ(err, 0u);
}

}  // namespace

namespace {

// The once-a-second poll request may itself bring the awaited text (the host
// reads the port inside it); the capture must then end at once instead of
// sleeping until the next deadline. A 300 ms timer stands guard: the capture
// ends long before it fires; a capture that went to sleep is woken by it and
// leaves its message queued.
TEST(CapturePoll, TextBroughtByThePollRequestEndsTheWaitAtOnce) {
    ManualClock clock;
    TestRecord r;
    RecordingWindow host;
    host.OnMessage([&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_SVRPOLL) OutProc(r.get(), "\r\nOK\r\n", 6);
        return 0;
    });
    r->hTTY = host.hwnd();
    r->dwTimer = clock.now() - 1001;  // the next check sends the poll request
    SetTimer(host.hwnd(), 7, 300);
    char ok[] = "OK";
    char* list[] = {ok};
    EXPECT_EQ(StartCapture(r.get(), list, 1), 0);
    EXPECT_EQ(host.Count(WM_SVRPOLL), 1);
    MSG guard;
    EXPECT_FALSE(PeekMessage(&guard, host.hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE))
        << "the capture slept after its text had come";
    KillTimer(host.hwnd(), 7);
}

}  // namespace
