// SPDX-License-Identifier: GPL-3.0-or-later
// The host window's procedure: its commands, the host's requests, the system
// menu's close and the ends of the program.
#include "host/tty_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QWidget>

#include "host/tty_comm.h"
#include "host/tty_face.h"
#include "host/tty_screen.h"
#include "platform/comm.h"
#include "tests/host/host_window.h"
#include "tests/testhost/pty_peer.h"

namespace {

using HostProcedure = HostWindow;

// Sends messages to the host window's procedure and checks what they leave in the record, the
// menu, the port and the engine's capture. The first tests need no working serial line; those on
// HostPort give port 4 a pseudo-terminal whose far end the test reads and writes. There, Open must
// come before anything that expects bytes to pass. Tests that single out one way of reading switch
// the driver's notifications off after opening and then send the wanted message themselves or
// leave the reading to the timer.
TEST_F(HostProcedure, PortSettingRequestsStoreTheLowPartOfTheirValue) {
    struct Case {
        WPARAM code;
        LPARAM value;
        // A function and not a pointer, because the fields differ in type and are compared as int.
        std::function<int()> field;
        int expected;
    };
    // Apart from the stop bits, the values carry extra high bits that must be dropped: 0x1203
    // leaves the byte 3, and 0x1FF18 leaves the 16 bits 0xFF18.
    const Case cases[] = {
        {SVRREQ_PORT, 0x1203, [&] { return int(info->bPort); }, 3},
        {SVRREQ_BYTESIZE, 0x0107, [&] { return int(info->bByteSize); }, 7},
        {SVRREQ_STOPBITS, 2, [&] { return int(info->bStopBits); }, 2},
        {SVRREQ_BAUDRATE, 0x1FF18, [&] { return int(info->wBaudRate); }, 0xFF18},
        {SVRREQ_PARITY, 0x0402, [&] { return int(info->bParity); }, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(WM_SVRREQUEST, c.code, c.value), 0);
        EXPECT_EQ(c.field(), c.expected) << "sub-code " << c.code;
    }
}

TEST_F(HostProcedure, RegisterNamesTheClientAndSubCodeOneGoesNowhere) {
    EXPECT_EQ(Send(WM_SVRREQUEST, SVRREQ_REGISTER, 0x70041), 0);
    // The handle is the low 16 bits of 0x70041; the 7 above them is cut off.
    EXPECT_EQ(lpTazuGbl->hCli, 0x41);
    EXPECT_EQ(Send(WM_SVRREQUEST, 1, 12345), 0);
}

TEST_F(HostProcedure, TransactionsReachTheEngineWithTheHostsRecord) {
    // A record reference that names no block: the engine answers a query with 0
    // and touches nothing, which proves the request went there and came back.
    EXPECT_EQ(Send(WM_SVRREQUEST, SVRREQ_GETPROP, 0x12345678), 0);
    EXPECT_EQ(lpTazuGbl->hTTY, hwnd);
}

TEST_F(HostProcedure, SystemMenuCloseLeavesTheProgramRunning) {
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_CLOSE), 0);
    EXPECT_TRUE(IsWindow(hwnd));
    TTYFrameOf(hwnd)->close();  // the window manager's close button
    EXPECT_TRUE(IsWindow(hwnd));
    // TakeQuit gives -1 when no quit is waiting, which keeps that apart from a quit with exit code
    // 0.
    EXPECT_EQ(TakeQuit(), -1);
}

TEST_F(HostProcedure, ExitClosesTheWindowAndEndsTheLoopWithZero) {
    EXPECT_EQ(Send(WM_COMMAND, IDM_EXIT), 0);
    EXPECT_TRUE(IsWindow(hwnd)) << "Exit posts the close";
    // The close is only waiting in the queue at this point, so messages have to run before the
    // window goes.
    EXPECT_TRUE(RunUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(HostProcedure, ShutdownWhileNotConnectedClosesAtOnce) {
    EXPECT_EQ(Send(WM_SVRREQUEST, SVRREQ_SHUTDOWN), 0);
    EXPECT_TRUE(RunUntil([&] { return !IsWindow(hwnd); }));
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(HostProcedure, ConnectOnAPortThatDoesNotExistAnswersMinusOne) {
    UsePort(7, "/dev/no-such-serial-port");
    EXPECT_EQ(Send(WM_COMMAND, IDM_CONNECT), -1);
    EXPECT_EQ(info->fConnected, 0);
    EXPECT_FALSE(IsTTYMenuItemEnabled(hwnd, IDM_DISCONNECT));
    EXPECT_TRUE(IsTTYMenuItemEnabled(hwnd, IDM_CONNECT));
}

// A host window whose port 4 leads to a pseudo-terminal. The port is set but still closed after
// SetUp, so a test can change the record or write to the screen before it calls Open.
class HostPort : public HostWindow {
  protected:
    void SetUp() override {
        HostWindow::SetUp();
        ASSERT_TRUE(peer.ok());
        UsePort(4, peer.devicePath());
    }
    void Open() {
        ASSERT_EQ(Send(WM_COMMAND, IDM_CONNECT), 0);
        ASSERT_EQ(info->fConnected, 1);
    }
    // A member of the fixture, so each test gets a new pair and finds no bytes left over from
    // another.
    PtyPeer peer;
};

TEST_F(HostPort, ConnectAndDisconnectSwapTheMenuCommands) {
    Open();
    EXPECT_TRUE(IsTTYMenuItemEnabled(hwnd, IDM_DISCONNECT));
    EXPECT_FALSE(IsTTYMenuItemEnabled(hwnd, IDM_CONNECT));
    DCB dcb;
    ASSERT_EQ(GetCommState(info->idComDev, &dcb), 0);
    // The baud value reaches the driver's settings just as the record holds it.
    EXPECT_EQ(dcb.BaudRate, 0xFF16u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_TRUE(dcb.fOutX && dcb.fInX) << "XON/XOFF from bit 2 of the flow bits";
    EXPECT_FALSE(dcb.fOutxCtsFlow || dcb.fOutxDsrFlow);
    EXPECT_EQ(Send(WM_COMMAND, IDM_DISCONNECT), 0);
    EXPECT_EQ(info->fConnected, 0);
    EXPECT_FALSE(IsTTYMenuItemEnabled(hwnd, IDM_DISCONNECT));
    EXPECT_TRUE(IsTTYMenuItemEnabled(hwnd, IDM_CONNECT));
}

TEST_F(HostPort, TheOpenPortIsHeldExclusively) {
    Open();
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    int fd = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        // Only a privileged program gets past the exclusive mode; the lock still holds it off.
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
        ::close(fd);
    }
}

TEST_F(HostPort, APortAnotherProgramHoldsDoesNotOpen) {
    int fd = ::open(peer.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file, not to the process, so this second descriptor can play the
    // other program from within the test.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Send(WM_COMMAND, IDM_CONNECT), -1);
    EXPECT_EQ(info->fConnected, 0);
    ::close(fd);
    EXPECT_EQ(Send(WM_COMMAND, IDM_CONNECT), 0) << "free again once the other program let go";
}

TEST_F(HostPort, ThePollDeliversWaitingBytesToTheEngineAndTheScreen) {
    Open();
    // The poll reads for the engine only while this is set, as the next test shows from the other
    // side.
    lpTazuGbl->bIsConnected = 1;
    // No driver notification can help: they are off, only the 50 ms timer reads.
    EnableCommNotification(info->idComDev, 0, -1, -1);
    const std::string thirty = "0123456789abcdefghijklmnopqrst";
    ASSERT_TRUE(peer.Write(thirty));
    EXPECT_TRUE(RunUntil([&] { return std::string(lpTazuGbl->lpCapture) == thirty; }));
    EXPECT_EQ(Row(0).substr(0, 30), thirty);
    lpTazuGbl->bIsConnected = 0;
}

TEST_F(HostPort, WithoutTheEnginesLineThePollReadsNothing) {
    Open();
    EnableCommNotification(info->idComDev, 0, -1, -1);
    ASSERT_TRUE(peer.Write("ignored for now"));
    // Both ways into the poll are tried, the timer's message and the direct request; neither may
    // fetch the waiting bytes.
    Send(WM_TIMER, kPollTimerId);
    Send(WM_SVRPOLL);
    EXPECT_EQ(std::string(lpTazuGbl->lpCapture), "");
}

TEST_F(HostPort, ReceiveModeIgnoresEveryNotificationButReceive) {
    Open();
    EnableCommNotification(info->idComDev, 0, -1, -1);
    ASSERT_TRUE(peer.Write("waiting"));
    // The condition is never true, so this just runs messages for 50 ms and gives the bytes time
    // to arrive. The poll leaves them alone, because bIsConnected is not set.
    RunUntil([] { return false; }, 50);
    // 4 is the event notification and 1 the receive one; the text must stay in the port until the
    // second.
    Send(WM_COMMNOTIFY, WPARAM(info->idComDev), 4);
    EXPECT_EQ(std::string(lpTazuGbl->lpCapture), "");
    Send(WM_COMMNOTIFY, WPARAM(info->idComDev), 1);
    EXPECT_EQ(std::string(lpTazuGbl->lpCapture), "waiting");
}

TEST_F(HostPort, EventModeReadsOnAnyNotification) {
    // With receive mode off, the event notification that the test above saw ignored is enough to
    // read.
    info->fUseCNReceive = 0;
    Open();
    EnableCommNotification(info->idComDev, 0, -1, -1);
    ASSERT_TRUE(peer.Write("event"));
    RunUntil([] { return false; }, 50);
    Send(WM_COMMNOTIFY, WPARAM(info->idComDev), 4);
    EXPECT_EQ(std::string(lpTazuGbl->lpCapture), "event");
}

TEST_F(HostPort, TypedCharactersGoToThePortAndWithLocalEchoToTheEngine) {
    Open();
    Send(WM_CHAR, 'a');
    info->fLocalEcho = 1;
    Send(WM_CHAR, 'b');
    std::string heard;
    EXPECT_TRUE(RunUntil([&] {
        // The bytes may come in pieces, so the answers are joined until both letters are there.
        heard += peer.ReadAvailable();
        return heard == "ab";
    }));
    // The letter typed before local echo was on went to the port alone, so the capture and the
    // screen start with b.
    EXPECT_EQ(std::string(lpTazuGbl->lpCapture), "b");
    EXPECT_EQ(Row(0).substr(0, 2), "b ");
}

TEST_F(HostPort, TypedCharactersAndWritesWithThePortClosedAreDropped) {
    EXPECT_EQ(ProcessTTYCharacter(hwnd, 'x'), 0);
    tagCOMMWRITE cw{5, "hello"};
    EXPECT_EQ(Send(WM_SVRREQUEST, SVRREQ_WRITE, LPARAM(&cw)), 0);
    // Opening afterwards shows that the typed letter and the block were dropped and not kept for
    // later.
    Open();
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(peer.ReadAvailable(), "");
}

TEST_F(HostPort, WriteRequestsReachThePortWhileOpen) {
    Open();
    // The request carries the address of this record, which must stay alive until Send returns.
    tagCOMMWRITE cw{5, "hello"};
    EXPECT_EQ(Send(WM_SVRREQUEST, SVRREQ_WRITE, LPARAM(&cw)), 0);
    std::string heard;
    EXPECT_TRUE(RunUntil([&] {
        heard += peer.ReadAvailable();
        return heard == "hello";
    }));
}

TEST_F(HostPort, TheScreenKeepsItsTextAcrossConnections) {
    WriteTTYBlock(hwnd, "kept", 4);
    Open();
    Send(WM_COMMAND, IDM_DISCONNECT);
    EXPECT_EQ(Row(0).substr(0, 4), "kept");
}

TEST(HostStart, WithoutItsReplyHeapTheWindowIsNotMadeAndTheReasonIsKept) {
    // Stands in for the heap maker and answers 0, the failure that window creation has to report.
    // Passing nullptr puts the usual one back, so the second attempt below succeeds and clears the
    // reason.
    SetReplyHeapMaker([](uint16_t*, uint16_t*, uint16_t) -> uint16_t { return 0; });
    HWND hwnd = CreateTTYWindow();
    SetReplyHeapMaker(nullptr);
    EXPECT_EQ(hwnd, 0);
    ASSERT_NE(StartFailure(), nullptr);
    EXPECT_NE(std::string(StartFailure()).find("reply heap"), std::string::npos);
    HWND later = CreateTTYWindow();
    EXPECT_NE(later, 0);
    EXPECT_EQ(StartFailure(), nullptr);
    DestroyWindow(later);
    MSG quit;
    // Destroying the window leaves a quit message behind; it is taken out so that a later test's
    // loop does not end on it.
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    if (lpTazuGbl->wMem) IMEMKILLHEAP(lpTazuGbl->wMem);
}

}  // namespace
