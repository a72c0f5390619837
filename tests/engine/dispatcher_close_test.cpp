// SPDX-License-Identifier: GPL-3.0-or-later
// The server window closing or being destroyed while the engine works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/testplugin/server_fixture.h"

namespace {

namespace journal = plugin_journal;

// Adds a named entry to the plug-in journal, so that a moment in a test can be placed in order
// among the plug-in's own calls. The tests close or destroy the server window during a capture,
// while not connected and while connected, and check the capture's end code, the single end of the
// plug-in and the emptied binding. The last two send messages that must change nothing, and
// messages with a null record.
void Marker(const char* what) {
    PluginCallRecord marker;
    marker.entry = what;
    journal::Calls().push_back(marker);
}

TEST(WindowEnd, DestructionDuringACaptureEndsItWithMinus2AndEndsThePluginOnce) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.Connect();
    uint16_t captureEnd = 0;
    journal::Script().onCall = [&](const std::string& entry, tagTAZU* t) {
        if (entry != "Login") return;
        // The message is posted, so it is handled only when the capture below dispatches it, that
        // is, while Login is still on the stack.
        PostMessage(server.hostWindow(), WM_DESTROY, 0, 0);
        char expected[] = "never comes";
        char* list[] = {expected};
        captureEnd = STARTCAPTURE(t, list, 1);
        Marker("capture-ended");
    };
    // Drops what the set-up left behind, so the lists below hold only the effects of this write.
    journal::Calls().clear();
    server.TakeNotices();
    server.Write(TAZU_PROP_LOGIN, -1);

    EXPECT_EQ(captureEnd, 0xFFFE);
    EXPECT_EQ(server.tazu()->lUserError, 0xFFFE);
    // 65534 is 0xFFFE widened with zeros; exactly one notice is sent for the whole write.
    EXPECT_EQ(server.TakeNotices(), std::vector<int32_t>{65534});
    // The plug-in is ended at once, but its library stays until Login returned.
    EXPECT_EQ(journal::Entries(),
              (std::vector<std::string>{"Login", "TermSvc", "capture-ended", "unload"}));
    EXPECT_EQ(server.tazu()->hSvcDLL, 0);
    // The unary plus yields the pointer's value, so the macro does not bind a reference to the
    // field.
    EXPECT_EQ(+server.tazu()->lpfnLogin, nullptr);

    // A second destroy message finds no plug-in bound, and TermSvc stays at one call.
    EXPECT_EQ(TAZUWINDOWPROC(server.tazu(), server.hostWindow(), WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(journal::Count("TermSvc"), 1);
}

TEST(WindowEnd, CloseWhileNotConnectedEndsThePluginAndLeavesTheCaptureOutcome) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    // 3 stands for an earlier capture's outcome, which a close must not overwrite when the line is
    // not connected.
    server.tazu()->wCatchNum = 3;
    // A separate window takes the close request, because the default processing destroys the
    // window it is given.
    HWND doomed = CreateWindow("TazuRecordingWindow", "closing");
    ASSERT_NE(doomed, 0);
    TAZUWINDOWPROC(server.tazu(), doomed, WM_CLOSE, 0, 0);
    EXPECT_EQ(server.tazu()->wCatchNum, 3);
    EXPECT_EQ(journal::Count("TermSvc"), 1);
    EXPECT_EQ(server.tazu()->hSvcDLL, 0);
    // The default processing of a close request destroys the window.
    EXPECT_FALSE(IsWindow(doomed));
}

TEST(WindowEnd, ClosingWhileConnectedMarksTheCaptureOutcome) {
    ServerFixture server;
    // No plug-in is bound here, so the marking of the outcome does not depend on one.
    server.Connect();
    server.tazu()->bIsCapturing = 1;
    EXPECT_EQ(TAZUWINDOWPROC(server.tazu(), server.hostWindow(), WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(server.tazu()->wCatchNum, 0xFFFE);
    EXPECT_EQ(server.tazu()->bIsCapturing, 0);
}

TEST(OtherMessages, GetTheDefaultProcessingAndChangeNothing) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    for (UINT msg : {WM_CREATE, WM_PAINT, WM_TIMER, WM_SVRPOLL, WM_USER + 99}) {
        EXPECT_EQ(TAZUWINDOWPROC(server.tazu(), server.hostWindow(), msg, 0, 0), 0) << msg;
    }
    EXPECT_NE(server.tazu()->hSvcDLL, 0);
    EXPECT_EQ(journal::Count("TermSvc"), 0);
    EXPECT_TRUE(IsWindow(server.hostWindow()));
}

TEST(NullRecord, EveryMessageIsAnsweredWithoutTouchingAnything) {
    ServerFixture server;
    const uint32_t record = server.MakeRecord(TAZU_PROP_STATE, 3);
    EXPECT_EQ(TAZUWINDOWPROC(nullptr, server.hostWindow(), WM_SVRREQUEST, SVRREQ_SETPROP,
                             static_cast<LPARAM>(record)),
              0);
    EXPECT_EQ(TAZUWINDOWPROC(nullptr, server.hostWindow(), WM_DESTROY, 0, 0), 0);
}

}  // namespace
