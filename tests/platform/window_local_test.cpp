// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and messages inside one process: classes, creation and destruction,
// extra slots, sends, posts, filters, the quit message and focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"

namespace {

// Exercises window calls inside one process through a window procedure that records what it
// receives. The record is one global list in arrival order, so a test can tell a sent message,
// recorded before the send returns, from a posted one, recorded only once the loop dispatches it.
// The fixture empties the list and the queue before a test, and afterwards destroys the windows
// made through its helper. Creation itself records WM_CREATE, so tests that compare the whole list
// clear it again first.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> seen;
// What the procedure answers to WM_CREATE: 0 lets creation go on, -1 makes CreateWindow give up.
// It is a global because the message arrives before CreateWindow has returned a handle.
LRESULT refuseCreate = 0;

// Records before answering, so a message that sets off others, as WM_CLOSE does through
// DefWindowProc, stands ahead of them in the list.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    seen.push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_CREATE) return refuseCreate;
    if (msg == WM_USER + 1) return lParam * 2;  // an answer that shows the call got through
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<UINT> MessagesOf(HWND hwnd) {
    std::vector<UINT> numbers;
    for (const Seen& s : seen)
        if (s.hwnd == hwnd) numbers.push_back(s.msg);
    return numbers;
}

void DrainQueue() {
    MSG msg;
    // WM_QUIT also counts as a found message, so it needs its own check to end the loop. It is
    // handed out after the queued messages, so none remain behind it.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
    }
}

class LocalWindows : public ::testing::Test {
  protected:
    // Three extra slots give the valid indexes 0 to 2. Registration happens once for the suite
    // because a name can't be registered twice.
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterClass("LocalRecorder", RecordingProc, 3)); }
    void SetUp() override {
        seen.clear();
        refuseCreate = 0;
        DrainQueue();
    }
    void TearDown() override {
        // A test may have destroyed some of these already, directly or with their parent; a handle
        // that is gone just makes DestroyWindow return FALSE.
        for (HWND hwnd : made) DestroyWindow(hwnd);
        DrainQueue();
    }
    HWND Make(HWND parent = 0) {
        HWND hwnd = CreateWindow("LocalRecorder", "title", parent);
        if (hwnd) made.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made;
};

TEST_F(LocalWindows, ClassNamesAreUniqueWithoutRegardToCaseAndNeedAProcedure) {
    EXPECT_FALSE(RegisterClass("localrecorder", RecordingProc, 0));
    EXPECT_FALSE(RegisterClass("NoProcedure", nullptr, 0));
    EXPECT_FALSE(RegisterClass("", RecordingProc, 0));
    EXPECT_EQ(CreateWindow("NeverRegistered", "x"), 0);
}

TEST_F(LocalWindows, CreateSendsCreateAndRefusalDestroysTheWindow) {
    HWND hwnd = Make();
    ASSERT_NE(hwnd, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{WM_CREATE});
    EXPECT_EQ(GetWindowText(hwnd), "title");

    seen.clear();
    refuseCreate = -1;
    // The refused window never yields a handle, so the one checked below comes from the recorded
    // WM_CREATE.
    EXPECT_EQ(CreateWindow("LocalRecorder", "refused"), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, UINT(WM_CREATE));
    EXPECT_EQ(seen[1].msg, UINT(WM_DESTROY));
    EXPECT_FALSE(IsWindow(seen[0].hwnd));
}

TEST_F(LocalWindows, ExtraSlotsStartAtZeroAndKeepPointerSizedValues) {
    HWND hwnd = Make();
    // Needs 45 bits; a slot of only 32 would give back 0x56789ABC.
    const intptr_t wide = intptr_t(0x123456789ABCLL);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(GetWindowLongPtr(hwnd, slot), 0);
    // Each set returns the value it replaces: first 0, then wide.
    EXPECT_EQ(SetWindowLongPtr(hwnd, 2, wide), 0);
    EXPECT_EQ(SetWindowLongPtr(hwnd, 2, 7), wide);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 2), 7);
    // Outside the class's slots: nothing read, nothing written.
    EXPECT_EQ(SetWindowLongPtr(hwnd, 3, 5), 0);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 3), 0);
    EXPECT_EQ(GetWindowLongPtr(hwnd, -1), 0);
}

TEST_F(LocalWindows, DestroyTakesChildrenQueuedMessagesAndTheHandle) {
    HWND parent = Make();
    HWND child = Make(parent);
    ASSERT_NE(child, 0);
    EXPECT_EQ(GetParent(child), parent);
    // Left in the queue on purpose: the unfiltered peek below finds nothing only if destruction
    // removed it.
    ASSERT_TRUE(PostMessage(child, WM_USER, 1, 2));
    seen.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(MessagesOf(parent), std::vector<UINT>{WM_DESTROY});
    EXPECT_EQ(MessagesOf(child), std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(DestroyWindow(parent));
    // A procedure still reached would answer 21 * 2 = 42, so 0 shows that the call did not get
    // through.
    EXPECT_EQ(SendMessage(parent, WM_USER + 1, 0, 21), 0);
    EXPECT_FALSE(PostMessage(parent, WM_USER, 0, 0));
}

TEST_F(LocalWindows, SendCallsTheProcedureAtOnceWithFullWidthValues) {
    HWND hwnd = Make();
    // This is 2 to the power 32: cut to 32 bits it would become 0, and so would the answer.
    const LPARAM wide = LPARAM(0x100000000LL);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, wide), wide * 2);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, -4), -8);
}

TEST_F(LocalWindows, PostsArriveInOrderAndDispatchReachesTheProcedure) {
    HWND hwnd = Make();
    seen.clear();
    for (WPARAM i = 0; i < 5; ++i) ASSERT_TRUE(PostMessage(hwnd, WM_USER + 2, i, LPARAM(i) * 10));
    EXPECT_TRUE(seen.empty()) << "a post must wait for the loop";
    MSG msg;
    for (WPARAM i = 0; i < 5; ++i) {
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        EXPECT_EQ(msg.hwnd, hwnd);
        EXPECT_EQ(msg.wParam, i);
        // DefWindowProc answers 0 here, which proves little; the recorded entries show that the
        // procedure ran, the last with 4 * 10 = 40.
        EXPECT_EQ(DispatchMessage(&msg), 0);
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].lParam, 40);
}

TEST_F(LocalWindows, PeekFiltersByWindowAndRangeAndNoRemoveLeavesTheMessage) {
    HWND a = Make();
    HWND b = Make();
    PostMessage(a, WM_USER + 5, 1, 0);
    PostMessage(b, WM_USER + 6, 2, 0);
    PostMessage(a, WM_USER + 7, 3, 0);
    MSG msg;
    struct Case {
        HWND hwnd;
        UINT min, max;
        bool found;
        WPARAM wParam;
    };
    // These peeks remove nothing, so the cases all see the same three messages, told apart by
    // wParam 1, 2 and 3. A range of 0 to 0 means no range filter.
    const Case cases[] = {
        {b, 0, 0, true, 2},                       // window filter skips a's first message
        {a, WM_USER + 6, WM_USER + 9, true, 3},   // window and range together
        {0, WM_USER + 6, WM_USER + 6, true, 2},   // range only
        {a, WM_USER + 6, WM_USER + 6, false, 0},  // nothing of that number for a
        {0, 0, 0, true, 1},                       // no filter: the oldest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter hwnd " << c.hwnd << " range " << c.min);
        ASSERT_EQ(PeekMessage(&msg, c.hwnd, c.min, c.max, PM_NOREMOVE), c.found ? TRUE : FALSE);
        if (c.found) {
            EXPECT_EQ(msg.wParam, c.wParam);
        }
    }
    // Taking b's message from the middle must leave a's two, 1 and 3, in their order.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(LocalWindows, QuitComesAfterQueuedMessagesAndEndsGetMessage) {
    HWND hwnd = Make();
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3);
    // The quit is handed out once; after that the queue is simply empty.
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(LocalWindows, ThreadMessagesGoToTheOwnQueue) {
    ASSERT_TRUE(PostMessage(0, WM_USER + 9, 4, 5));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, 0);
    EXPECT_EQ(msg.message, UINT(WM_USER + 9));
}

TEST_F(LocalWindows, CloseByDefaultDestroysTheWindow) {
    HWND hwnd = Make();
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(LocalWindows, FocusMovesWithSetAndKillFocusMessages) {
    HWND a = Make();
    HWND b = Make();
    // Clears any focus left from before, so that the next call has 0 to return as the previous
    // holder.
    SetFocus(0);
    EXPECT_EQ(SetFocus(a), 0);
    EXPECT_EQ(GetFocus(), a);
    seen.clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, a);
    EXPECT_EQ(seen[0].msg, UINT(WM_KILLFOCUS));
    EXPECT_EQ(seen[1].hwnd, b);
    EXPECT_EQ(seen[1].msg, UINT(WM_SETFOCUS));
    // WM_SETFOCUS names the window that lost the focus.
    EXPECT_EQ(seen[1].wParam, a);
    // Focus does not fall back to a when its holder is destroyed.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(LocalWindows, ShowingATopLevelWindowMakesItActive) {
    HWND hwnd = Make();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    seen.clear();
    // The result is the earlier visibility, not success: FALSE on the first show, TRUE on the
    // later hide.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    // An exact match, so activation may not bring the procedure a further message such as
    // WM_SETFOCUS.
    EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{WM_SHOWWINDOW});
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), 0);
}

}  // namespace
