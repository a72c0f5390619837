// SPDX-License-Identifier: GPL-3.0-or-later
// Property writes served by the toolkit or by the dispatcher itself, and the
// numbers that are not served at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/windir.h"
#include "platform/window.h"
#include "tests/testplugin/server_fixture.h"

namespace {

namespace journal = plugin_journal;

// Opening through the property write reaches the host exactly once, sets wState to 1 and posts no
// notice. The zero block count shows that the request's memory was given back once the write had
// been handled.
TEST(ConnectWrite, OpensTheLineThroughTheHostAndStaysQuiet) {
    ServerFixture server;
    EXPECT_EQ(server.Write(TAZU_PROP_CONNECT, 0xFFFF), 0);
    EXPECT_EQ(server.hostLog, std::vector<std::string>{"connect"});
    EXPECT_EQ(server.tazu()->bIsConnected, 1);
    EXPECT_EQ(server.tazu()->wState, 1);
    EXPECT_TRUE(server.TakeNotices().empty());
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

// Each write here asks for the state the line already has. The proof is twofold: the host log
// stays empty, and hSvcDLL stays nonzero with no TermSvc call, since a close that went through
// would have ended the plug-in.
TEST(ConnectWrite, ARequestThatWouldNotChangeTheConnectionIsRefused) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    // Drops whatever binding has logged, so the empty log expected below speaks for the refused
    // close alone.
    server.hostLog.clear();
    server.Write(TAZU_PROP_CONNECT, 0);  // close while closed
    EXPECT_TRUE(server.hostLog.empty());
    EXPECT_NE(server.tazu()->hSvcDLL, 0);
    server.Connect();
    server.hostLog.clear();
    server.Write(TAZU_PROP_CONNECT, 0xFFFF);  // open while open
    // 0xFFFF and 1 are both tried because either counts as a request to open; neither may reach
    // the host a second time.
    server.Write(TAZU_PROP_CONNECT, 1);
    EXPECT_TRUE(server.hostLog.empty());
    EXPECT_EQ(server.tazu()->bIsConnected, 1);
    EXPECT_NE(server.tazu()->hSvcDLL, 0);
    EXPECT_EQ(journal::Count("TermSvc"), 0);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

// Closing tells the host to disconnect, calls TermSvc once, unloads the library once and zeroes
// hSvcDLL. With no plug-in bound, the login write can't reach Login, yet one notice is still
// posted, so a caller waiting for the answer isn't left hanging.
TEST(ConnectWrite, ClosingEndsThePluginSoALaterLoginCallsNothingButIsStillAnswered) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.Connect();
    server.Write(TAZU_PROP_CONNECT, 0);
    EXPECT_EQ(server.tazu()->bIsConnected, 0);
    EXPECT_EQ(server.hostLog.back(), "disconnect");
    EXPECT_EQ(journal::Count("TermSvc"), 1);
    EXPECT_EQ(journal::Count("unload"), 1);
    EXPECT_EQ(server.tazu()->hSvcDLL, 0);
    // Empties the queue of notices from the connect and close, so the single notice counted at the
    // end belongs to the login.
    server.TakeNotices();
    server.Write(TAZU_PROP_LOGIN, -1);
    EXPECT_EQ(journal::Count("Login"), 0);
    EXPECT_EQ(server.TakeNotices().size(), 1u);
}

TEST(ConnectWrite, APortThatCannotBeOpenedLeavesMinus80ForLastError) {
    ServerFixture server;
    // Makes the host answer the connect with a failure.
    server.connectAnswer = -1;
    server.Write(TAZU_PROP_CONNECT, 0xFFFF);
    EXPECT_EQ(server.tazu()->bIsConnected, 0);
    // The error reads back as an unsigned 16-bit word: -80 becomes 65536 - 80 = 65456, so callers
    // comparing with a negative number would miss it.
    EXPECT_EQ(server.Query(TAZU_PROP_LASTERROR), 65456);
    EXPECT_TRUE(server.TakeNotices().empty());
}

TEST(ProviderWrite, WhileTheLineIsClosedSendsDisconnectFirstThenBindsWithNoErrorLeft) {
    ServerFixture server;
    // Starts from a nonzero error, so the 0 expected below shows that the write cleared it rather
    // than that it was never set.
    server.tazu()->lUserError = 0xFFFF;
    server.WriteText(TAZU_PROP_PROVIDER, "TESTPLUG.DLL");
    // Compares the whole journal, so the order counts too: the host is told to disconnect before
    // the library loads, and InitSvc runs only after the load.
    EXPECT_EQ(journal::Entries(), (std::vector<std::string>{"host:disconnect", "load", "InitSvc"}));
    EXPECT_NE(server.tazu()->hSvcDLL, 0);
    EXPECT_EQ(server.tazu()->lUserError, 0);
    EXPECT_TRUE(server.TakeNotices().empty());
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(ProviderWrite, IsRefusedWhileTheLineIsAvailable) {
    ServerFixture server;
    server.Connect();
    // An arbitrary marker: a refused write must leave even the error alone, whereas one that goes
    // ahead resets it to 0.
    server.tazu()->lUserError = 7;
    server.WriteText(TAZU_PROP_PROVIDER, "TESTPLUG.DLL");
    EXPECT_EQ(server.tazu()->hSvcDLL, 0);
    EXPECT_EQ(journal::Count("load"), 0);
    EXPECT_EQ(server.tazu()->lUserError, 7);
    EXPECT_EQ(server.tazu()->bIsConnected, 1);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

// A running capture makes the line unavailable, so the refusal for an open line doesn't apply and
// the bind goes through. The host is then called when iComm is 0 and left alone when it is -1.
TEST(ProviderWrite, DuringACaptureItBindsAndOnlyAnIcommOfMinusOneKeepsTheLineOpen) {
    for (int16_t iComm : {int16_t{0}, int16_t{-1}}) {
        SCOPED_TRACE(iComm);
        ServerFixture server;
        server.Connect();
        server.tazu()->bIsCapturing = 1;
        server.tazu()->iComm = iComm;
        server.hostLog.clear();
        server.WriteText(TAZU_PROP_PROVIDER, "TESTPLUG.DLL");
        EXPECT_NE(server.tazu()->hSvcDLL, 0);
        // One check for both passes: the log must be empty for -1 and must hold something for 0.
        EXPECT_EQ(server.hostLog.empty(), iComm == -1);
        // Puts both fields back before the server is destroyed at the end of the pass, so its
        // teardown doesn't find a capture still marked as running.
        server.tazu()->bIsCapturing = 0;
        server.tazu()->iComm = 0;
    }
}

// When the load fails, InitSvc must not be called and hSvcDLL stays 0. lUserError also stays 0, so
// the handle is what tells a failed bind from a good one here.
TEST(ProviderWrite, ALibraryThatCannotBeBoundLeavesTheServerUnbound) {
    ServerFixture server;
    server.WriteText(TAZU_PROP_PROVIDER, "TPNO_TRENDFETCH.DLL");
    EXPECT_EQ(server.tazu()->hSvcDLL, 0);
    EXPECT_EQ(journal::Count("InitSvc"), 0);
    EXPECT_EQ(server.tazu()->lUserError, 0);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(PassThruWrite, WritesTheTextExactlyAndOnlyWhileConnected) {
    ServerFixture server;
    server.WriteText(TAZU_PROP_PASSTHRU, "ATZ");
    // The first write came before Connect, so its text is dropped, not kept for later; otherwise
    // the next check would see "ATZATZ".
    EXPECT_EQ(server.written, "");
    server.Connect();
    server.WriteText(TAZU_PROP_PASSTHRU, "ATZ");
    EXPECT_EQ(server.written, "ATZ");
    EXPECT_TRUE(server.TakeNotices().empty());
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(ModemCommandWrite, SendsTheCommandWithItsLineEndAndPostsTheNotice) {
    ServerFixture server;
    server.Connect();
    // The reply the host gives as soon as the command is written, so the command has an answer to
    // find.
    server.echoOnWrite = "OK\r\n";
    server.TakeNotices();
    server.WriteText(TAZU_PROP_MODEMCOMMAND, "ATM0");
    // Unlike a pass-through write, which sends its text as it is, a modem command gets a carriage
    // return and line feed added.
    EXPECT_EQ(server.written, "ATM0\r\n");
    EXPECT_EQ(server.TakeNotices(), std::vector<int32_t>{0});
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

// Only the low 16 bits reach the host, read as unsigned: 0xFF16 arrives as 65302 rather than a
// negative number, and 0x1FF14 loses its top bit and arrives as 0xFF14, 65300.
TEST(PortSettingWrites, EachIsHandedToTheHostWithTheLowWordOfTheValue) {
    const struct {
        uint16_t wProp;
        int32_t value;
        const char* seen;
    } rows[] = {{TAZU_PROP_BAUDRATE, 0xFF16, "baud=65302"},
                {TAZU_PROP_BAUDRATE, 0x1FF14, "baud=65300"},
                {TAZU_PROP_PORT, 2, "port=2"},
                {TAZU_PROP_PARITY, 1, "parity=1"},
                {TAZU_PROP_STOPBITS, 2, "stop=2"},
                {TAZU_PROP_BYTESIZE, 7, "bytes=7"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seen);
        // A new server for each row keeps the log to one entry, so the comparison also proves that
        // no other host call was made.
        ServerFixture server;
        server.Write(row.wProp, row.value);
        EXPECT_EQ(server.hostLog, std::vector<std::string>{row.seen});
        EXPECT_EQ(server.RequestBlocksInUse(), 0u);
        EXPECT_TRUE(server.TakeNotices().empty());
    }
}

TEST(StateAndTimeoutWrites, StoreTheirValues) {
    ServerFixture server;
    // wState keeps just the low word: 0x10007 is stored as 7.
    server.Write(TAZU_PROP_STATE, 0x10007);
    EXPECT_EQ(server.tazu()->wState, 7);
    server.Write(TAZU_PROP_TIMEOUT, 45);
    EXPECT_EQ(server.tazu()->dwMaxTime, 45u);
    EXPECT_EQ(server.Query(TAZU_PROP_TIMEOUT), 45);
    EXPECT_EQ(server.Query(TAZU_PROP_STATE), 7);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(ResetErrorWrite, ClearsTheLastError) {
    ServerFixture server;
    server.tazu()->lUserError = 0xFFFC;
    server.Write(TAZU_PROP_RESETERROR, -1);
    EXPECT_EQ(server.Query(TAZU_PROP_LASTERROR), 0);
}

TEST(CaptureWrites, TheControlsCaptureRunsOverItsSlotsOnlyWhileTheLineIsAvailable) {
    ServerFixture server;
    server.WriteText(TAZU_PROP_CAPTURESTRING, "Host Name:");  // refused: not connected
    EXPECT_EQ(server.tazu()->wCaptureIndex, 0);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);

    server.Connect();
    server.WriteText(TAZU_PROP_CAPTURESTRING, "User ID:");
    server.WriteText(TAZU_PROP_CAPTURESTRING, "Host Name:");
    // Each accepted string takes the next slot and moves the index on: two strings give 2. The one
    // refused before the connection took no slot.
    EXPECT_EQ(server.Query(TAZU_PROP_CAPTUREINDEX), 2);
    // The text comes in before the capture starts and ends with the string in slot 1, so the
    // capture can be met from what has already been received.
    OUTPROC(server.tazu(), "CompuServe Host Name:", 21);
    server.TakeNotices();
    server.Write(TAZU_PROP_CAPTURE, -1);
    EXPECT_EQ(server.Query(TAZU_PROP_CAPTUREINDEX), 1);  // the index of the string found
    EXPECT_EQ(server.TakeNotices(), std::vector<int32_t>{0});

    server.Write(TAZU_PROP_CAPTUREINDEX, 0);
    EXPECT_EQ(server.Query(TAZU_PROP_CAPTUREINDEX), 0);
    server.Write(TAZU_PROP_RESETCAPTURE, -1);
    EXPECT_STREQ(server.tazu()->lpCapture, "");
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(CaptureWrites, CaptureAndCaptureIndexAreRefusedWhileACaptureRuns) {
    ServerFixture server;
    server.Connect();
    // A value other than the 1 written below, so an index write that got through would show.
    server.tazu()->wCaptureIndex = 3;
    server.tazu()->bIsCapturing = 1;
    server.TakeNotices();
    server.Write(TAZU_PROP_CAPTUREINDEX, 1);
    server.Write(TAZU_PROP_CAPTURE, -1);
    EXPECT_EQ(server.tazu()->wCaptureIndex, 3);
    EXPECT_TRUE(server.TakeNotices().empty());
    server.tazu()->bIsCapturing = 0;
}

TEST(WaitWrite, WaitsThenPostsTheNotice) {
    ServerFixture server;
    server.TakeNotices();
    const DWORD start = GetTickCount();
    server.Write(TAZU_PROP_WAIT, 100);
    // The subtraction is unsigned, so the elapsed time stays right even if the tick counter wraps
    // between the two readings.
    EXPECT_GE(GetTickCount() - start, 100u);
    EXPECT_EQ(server.TakeNotices().size(), 1u);
}

TEST(WaitWrite, ANegativeWaitDoesNotWait) {
    ServerFixture server;
    const DWORD start = GetTickCount();
    server.Write(TAZU_PROP_WAIT, -5);
    // A generous limit: -5 taken as an unsigned count would wait for weeks, so staying under a
    // second shows the sign is respected. The notice is still posted.
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(server.TakeNotices().size(), 1u);
}

TEST(LogFileWrite, OpensTheNamedLogInTheStateDirectoryAndFreesTheRequest) {
    ServerFixture server;
    server.WriteText(TAZU_PROP_LOGFILE, "dispatch.log");
    ASSERT_NE(server.tazu()->hLogFile, 0);
    OUTPROC(server.tazu(), "line text", 9);
    ::close(server.tazu()->hLogFile);
    // The test has closed the descriptor itself, so the field is zeroed to keep the server from
    // using or closing a stale one later.
    server.tazu()->hLogFile = 0;
    int fd = ::open((StateDirectory() + "/dispatch.log").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Zero-filled, so the nine bytes read are followed by a terminator and can be compared as a
    // string.
    char text[32] = {};
    EXPECT_EQ(::read(fd, text, sizeof text), 9);
    ::close(fd);
    EXPECT_STREQ(text, "line text");
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(UnservedWrites, AreFreedAndAnsweredZeroWithNothingElseHappening) {
    // As the control sends them: a text for its text properties, a number else.
    const struct {
        uint16_t wProp;
        bool text;
    } writes[] = {{TAZU_PROP_STOCKQUOTE, false},
                  {TAZU_PROP_STOCKCLOSE, false},
                  {TAZU_PROP_STOCKOPEN, false},
                  {TAZU_PROP_STOCKHI, false},
                  {TAZU_PROP_STOCKLO, false},
                  {TAZU_PROP_STOCKVOLUME, false},
                  {TAZU_PROP_NEWSFIRST, false},
                  {TAZU_PROP_NEWSAVAILABLE, false},
                  {TAZU_PROP_NEWSHEADLINE, true},
                  {TAZU_PROP_NEWSSTORY, true},
                  {TAZU_PROP_MAILFIRST, false},
                  {TAZU_PROP_MAILAVAILABLE, false},
                  {TAZU_PROP_MAILSUBJ, true},
                  {TAZU_PROP_MAILMSG, true},
                  {TAZU_PROP_MAILNEXT, false},
                  {TAZU_PROP_LASTERROR, false},
                  {TAZU_PROP_CAPTUREBUFFER, true},
                  {TAZU_PROP_STOCKBID, false},
                  {TAZU_PROP_STOCKASK, false},
                  {TAZU_PROP_ERRORHANGUP, false},
                  {TAZU_PROP_PRICEAVAILABLE, false},
                  {TAZU_PROP_PRICEDATE, true},
                  {TAZU_PROP_PRICEVOLUME, false},
                  {TAZU_PROP_PRICEHI, false},
                  {TAZU_PROP_PRICELO, false},
                  {TAZU_PROP_PRICECLOSE, false},
                  {0, false},
                  {7, false},
                  {TAZU_PROP_BLOCK, false},
                  {TAZU_PROP_SERVERVISIBLE, false},
                  {1000, false},
                  {65535, false}};
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.Connect();
    server.TakeNotices();
    // Binding and connecting make plug-in calls of their own; they are cleared so that any call
    // found afterwards came from an unserved write.
    journal::Calls().clear();
    const tagTAZU before = *server.tazu();
    // All rows go to the same server, so the comparison after the loop catches a change left by
    // any one of them.
    for (const auto& write : writes) {
        SCOPED_TRACE(write.wProp);
        EXPECT_EQ(write.text ? server.WriteText(write.wProp, "text") : server.Write(write.wProp, 5),
                  0);
        EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    }
    EXPECT_TRUE(journal::Calls().empty());
    EXPECT_TRUE(server.TakeNotices().empty());
    EXPECT_EQ(std::memcmp(&before, server.tazu(), sizeof before), 0);
}

TEST(UnservedWrites, TheValueOfANumberPropertyIsNeverTakenForAStringToFree) {
    ServerFixture server;
    // A number that happens to read as a block of the request heap.
    const uint32_t lookalike = server.MakeRecord(0, 0);
    for (uint16_t wProp : {uint16_t{24}, uint16_t{29}, uint16_t{49}, uint16_t{61}}) {
        server.Write(wProp, static_cast<int32_t>(lookalike));
        // One block must remain each time: the write's own record is freed, while the block whose
        // reference was passed as the number survives. A count of 0 would mean the number had been
        // treated as a string and freed.
        EXPECT_EQ(server.RequestBlocksInUse(), 1u) << wProp;
    }
}

TEST(UnservedWrites, ARecordThatCannotBeLockedIsLeftAlone) {
    ServerFixture server;
    const uint32_t record = server.MakeRecord(TAZU_PROP_LOGIN, -1);
    // A reference holds the heap in its high word and the block in its low word. The three cases
    // are no reference at all, a real block with heap 0, and the real heap with a block number it
    // hasn't given out.
    const LPARAM broken[] = {0, static_cast<LPARAM>(LOWORD(record)),
                             static_cast<LPARAM>(MAKELONG(0x7FF0, server.requestHeap()))};
    for (LPARAM lp : broken) {
        EXPECT_EQ(
            TAZUWINDOWPROC(server.tazu(), server.hostWindow(), WM_SVRREQUEST, SVRREQ_SETPROP, lp),
            0);
        EXPECT_EQ(
            TAZUWINDOWPROC(server.tazu(), server.hostWindow(), WM_SVRREQUEST, SVRREQ_GETPROP, lp),
            0);
    }
    // The one block is the valid record made at the start, which none of the broken references may
    // free.
    EXPECT_EQ(server.RequestBlocksInUse(), 1u);
    EXPECT_TRUE(server.TakeNotices().empty());
}

TEST(OtherRequests, AnyOtherSubCodeAnswersZeroAndChangesNothing) {
    ServerFixture server;
    // A record that would set wState to 9 if it were served, so the unchanged state shows that the
    // sub-code decides, not the record's contents.
    const uint32_t record = server.MakeRecord(TAZU_PROP_STATE, 9);
    const tagTAZU before = *server.tazu();
    for (WPARAM code : {WPARAM{3}, WPARAM{4}, WPARAM{10}, WPARAM{1049}}) {
        EXPECT_EQ(TAZUWINDOWPROC(server.tazu(), server.hostWindow(), WM_SVRREQUEST, code,
                                 static_cast<LPARAM>(record)),
                  0);
    }
    EXPECT_EQ(std::memcmp(&before, server.tazu(), sizeof before), 0);
    // The record is still allocated: an unknown sub-code doesn't take over the block it is handed.
    EXPECT_EQ(server.RequestBlocksInUse(), 1u);
}

}  // namespace
