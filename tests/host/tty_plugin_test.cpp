// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in bound when the host window goes is ended through its termination
// entry before its library is released.
#include <gtest/gtest.h>

#include "tests/host/host_window.h"
#include "tests/testplugin/plugin_journal.h"

namespace {

namespace journal = plugin_journal;

using HostWithPlugin = HostWindow;

TEST_F(HostWithPlugin, DestroyingTheWindowCallsTheTerminationEntryThenReleasesTheLibrary) {
    journal::Reset();
    ASSERT_EQ(DYNLINK(lpTazuGbl, "TESTPLUG.DLL"), 1);
    ASSERT_NE(lpTazuGbl->hSvcDLL, 0);
    DestroyWindow(hwnd);
    EXPECT_EQ(journal::Count("TermSvc"), 1);
    EXPECT_EQ(journal::Count("unload"), 1);
    EXPECT_EQ(lpTazuGbl->hSvcDLL, 0);
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(HostWithPlugin, ShutdownWithoutALineEndsThePluginOnce) {
    journal::Reset();
    ASSERT_EQ(DYNLINK(lpTazuGbl, "TESTPLUG.DLL"), 1);
    Send(WM_SVRREQUEST, SVRREQ_SHUTDOWN);
    EXPECT_TRUE(RunUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(journal::Count("TermSvc"), 1);
    EXPECT_EQ(journal::Count("unload"), 1);
}

}  // namespace
