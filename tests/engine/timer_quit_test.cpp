// SPDX-License-Identifier: GPL-3.0-or-later
// Every wait of the engine that meets the quit message ends and leaves the
// message for the program's main loop, so a host whose window goes away while a
// plug-in entry waits still ends.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/toolkit.h"
#include "platform/window.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"

namespace {

struct WaitCase {
    const char* name;
    std::function<void(tagTAZU*)> wait;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

/// Takes the quit message off the queue, answering its exit code (-1 when none waits).
int TakeQuit() {
    MSG msg;
    if (!PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE) || msg.message != WM_QUIT) return -1;
    return int(msg.wParam);
}

class WaitMeetingQuit : public ::testing::TestWithParam<WaitCase> {
  protected:
    void SetUp() override {
        ASSERT_NE(window.hwnd(), 0);
        record->hTTY = window.hwnd();
        record->bIsConnected = 1;
        SetTimeout(record.get(), 30);
    }
    void TearDown() override { TakeQuit(); }
    RecordingWindow window;
    TestRecord record;
};

TEST_P(WaitMeetingQuit, EndsAndLeavesTheQuitForTheMainLoop) {
    PostMessage(window.hwnd(), WM_USER + 1, 0, 0);
    PostQuitMessage(7);
    GetParam().wait(record.get());
    EXPECT_EQ(window.Count(WM_USER + 1), 1) << "what came before the quit is still served";
    EXPECT_EQ(TakeQuit(), 7);
}

const WaitCase kWaits[] = {
    {"Wait", [](tagTAZU* t) { Wait(t, 30000); }},
    {"ClearTTYMsgs", [](tagTAZU* t) { ClearTTYMsgs(t); }},
    {"Capture",
     [](tagTAZU* t) {
         char expected[] = "never sent";
         char* list[] = {expected};
         EXPECT_EQ(StartCapture(t, list, 1), TAZU_ERR_CLOSED);
         EXPECT_EQ(t->lUserError, TAZU_ERR_CLOSED);
     }},
    {"Send", [](tagTAZU* t) { Send(t, "x", 1); }},
};

INSTANTIATE_TEST_SUITE_P(Waits, WaitMeetingQuit, ::testing::ValuesIn(kWaits),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
