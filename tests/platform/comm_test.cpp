// SPDX-License-Identifier: GPL-3.0-or-later
// The serial driver on real pseudo-terminals: the driver opens the terminal end
// through its COMn mapping, the test plays the far end on the master side.
#include "platform/comm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/comm_settings.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "tests/support/row_name.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One pseudo-terminal; the master end belongs to the test.
class PseudoTerminal {
  public:
    // The terminal end can be opened only after grantpt and unlockpt have succeeded. If any step
    // fails, path_ stays empty and ok() returns false, which SetUp checks before it goes on.
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            // ptsname returns a buffer that a later call may overwrite, so the name is copied at
            // once.
            const char* name = ptsname(master_);
            if (name) path_ = name;
        }
        // Receive and Drain read until nothing is left; on a blocking descriptor that last read
        // would hang the test.
        if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() { Hangup(); }
    bool ok() const { return master_ >= 0 && !path_.empty(); }
    const std::string& path() const { return path_; }

    // A short write counts as a failure too. The assertion leaves only this method, so the calling
    // test runs on after it.
    void Send(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What has arrived at the far end, waiting up to timeoutMs for count bytes in all.
    std::string Receive(size_t count, int timeoutMs = 2000) {
        // On timeout the result is simply shorter than count. It can also be longer, since each
        // read takes up to 4096 bytes, so surplus output shows up when the caller compares.
        std::string got;
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count && Clock::now() < deadline) {
            char chunk[4096];
            ssize_t n = read(master_, chunk, sizeof chunk);
            if (n > 0) {
                got.append(chunk, static_cast<size_t>(n));
                continue;
            }
            // The driver moves its transmit queue from the event loop, as in a program.
            QCoreApplication::processEvents();
            // The wait is capped at 10 ms so that the event loop above gets its turn again even
            // while nothing arrives.
            pollfd p{master_, POLLIN, 0};
            poll(&p, 1, 10);
        }
        return got;
    }
    // Everything that is waiting now.
    std::string Drain() {
        std::string got;
        char chunk[4096];
        // Ends at the first read that yields no bytes, whether the line is empty or has failed.
        for (ssize_t n; (n = read(master_, chunk, sizeof chunk)) > 0;) {
            got.append(chunk, static_cast<size_t>(n));
        }
        return got;
    }
    // Resetting the descriptor lets a test hang up early and the destructor call this again
    // without closing a number that may by then belong to another file.
    void Hangup() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    std::string path_;
};

// The file is truncated, so each call replaces the whole mapping and nothing from an earlier one
// remains.
void WriteWinIni(const std::string& text) {
    std::ofstream(WindowsDirectory() + "/win.ini", std::ios::trunc) << text;
}

LRESULT SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class CommTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterClass("CommSink", SinkProc, 0); }

    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        // The mapping has to be on disk before OpenComm looks up COM3. The identifier is the port
        // number less one, hence 2 for COM3.
        WriteWinIni("[ports]\nCOM3=" + pty_.path() + "\n");
        id_ = OpenComm("COM3", 4096, 4096);
        ASSERT_EQ(id_, 2);
    }
    void TearDown() override {
        // The port is closed before the queue is emptied, so notifications posted up to then are
        // removed with the rest and do not reach the next test. Tests that close the port
        // themselves set id_ to -1 or open it again.
        if (id_ >= 0) CloseComm(id_);
        if (window_) DestroyWindow(window_);
        MSG stale;
        while (PeekMessage(&stale, 0, WM_COMMNOTIFY, WM_COMMNOTIFY, PM_REMOVE)) {
        }
        fs::remove(WindowsDirectory() + "/win.ini");
    }

    // Created on first use, so only the tests that ask for notifications have a window.
    // NextNotification filters on window_, so this has to be called first.
    HWND Window() {
        if (!window_) window_ = CreateWindow("CommSink", "sink");
        return window_;
    }
    // The next WM_COMMNOTIFY for our window, waiting up to timeoutMs.
    bool NextNotification(MSG* msg, int timeoutMs = 2000) {
        // The queue is looked at before the time is checked, so a message already there is found
        // even when the time is up. The wait may also end for some other message; the loop then
        // goes on with the time that is left.
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (PeekMessage(msg, window_, WM_COMMNOTIFY, WM_COMMNOTIFY, PM_REMOVE)) return true;
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            WaitMessageTimeout(static_cast<DWORD>(left.count()));
        }
    }
    // Waits until count bytes wait at the device, looking past the driver so that
    // its state (errors, notifications) stays as it was.
    void AwaitReceived(int count) {
        auto deadline = Clock::now() + std::chrono::seconds(2);
        int waiting = 0;
        do {
            // FIONREAD only counts the waiting bytes and leaves them in place for ReadComm.
            ioctl(CommFileDescriptor(id_), FIONREAD, &waiting);
            if (waiting >= count) return;
            pollfd p{CommFileDescriptor(id_), POLLIN, 0};
            poll(&p, 1, 10);
        } while (Clock::now() < deadline);
        // This ends only the helper; the test itself continues and its next read comes up short.
        FAIL() << "only " << waiting << " of " << count << " bytes arrived";
    }
    std::string ReadAll(int size = 256) {
        std::string buffer(static_cast<size_t>(size), '\0');
        int n = ReadComm(id_, buffer.data(), size);
        // ReadComm returns a negative count when an error is pending. That fails here, but the
        // size of the number is still the byte count, so the bytes are kept for the caller's
        // comparison.
        EXPECT_GE(n, 0);
        buffer.resize(static_cast<size_t>(std::abs(n)));
        return buffer;
    }

    PseudoTerminal pty_;
    // Below zero means that no port is open, and TearDown then skips the close.
    int id_ = -1;
    HWND window_ = 0;
};

TEST_F(CommTest, BytesTravelBothWays) {
    EXPECT_EQ(WriteComm(id_, "ATDT555\r", 8), 8);
    EXPECT_EQ(pty_.Receive(8), "ATDT555\r");
    pty_.Send("CONNECT 9600\r\n");
    AwaitReceived(14);
    EXPECT_EQ(ReadAll(), "CONNECT 9600\r\n");
    EXPECT_EQ(ReadAll(), "");  // nothing waiting: 0, never a wait
}

// Raw mode: no byte is changed or eaten on the way in or out.
TEST_F(CommTest, EveryByteValuePassesUnchanged) {
    // The range includes the bytes a terminal in line mode would act on, such as 0x03 for
    // interrupt, 0x0D for line end and 0x11 and 0x13 for flow control.
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    ASSERT_EQ(WriteComm(id_, all.data(), 256), 256);
    EXPECT_EQ(pty_.Receive(256), all);
    pty_.Send(all);
    AwaitReceived(256);
    // The buffer is larger than the 256 bytes sent, so an added byte would be seen as well as a
    // lost one.
    EXPECT_EQ(ReadAll(512), all);
}

TEST_F(CommTest, ReadTakesAtMostTheBufferSize) {
    pty_.Send("0123456789");
    AwaitReceived(10);
    EXPECT_EQ(ReadAll(4), "0123");
    COMSTAT stat;
    EXPECT_EQ(GetCommError(id_, &stat), 0);
    // Ten bytes sent less the four just read leaves six, and asking for the count does not consume
    // them.
    EXPECT_EQ(stat.cbInQue, 6u);
    EXPECT_EQ(ReadAll(80), "456789");
}

TEST_F(CommTest, FlushDiscardsReceiveQueue) {
    pty_.Send("stale");
    AwaitReceived(5);
    EXPECT_EQ(FlushComm(id_, 1), 0);
    COMSTAT stat;
    GetCommError(id_, &stat);
    EXPECT_EQ(stat.cbInQue, 0u);
    EXPECT_EQ(ReadAll(), "");
    // Queue 1 is the receive queue, as shown above; 0 is accepted as well, while 2 and an unknown
    // identifier are refused.
    EXPECT_EQ(FlushComm(id_, 0), 0);
    EXPECT_LT(FlushComm(id_, 2), 0);
    EXPECT_LT(FlushComm(99, 1), 0);
}

TEST_F(CommTest, SecondOpenIsRefusedUntilClosed) {
    EXPECT_EQ(OpenComm("COM3", 4096, 4096), IE_OPEN);
    EXPECT_EQ(CloseComm(id_), 0);
    EXPECT_LT(CloseComm(id_), 0);
    // The port name is matched without regard to case, and the port gets the same identifier
    // again.
    id_ = OpenComm("com3", 4096, 4096);
    EXPECT_EQ(id_, 2);
}

// Another program holding the device keeps us out.
TEST_F(CommTest, DeviceHeldElsewhereIsBusy) {
    ASSERT_EQ(CloseComm(id_), 0);
    id_ = -1;
    int other = open(pty_.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The lock is what marks the device as taken: the probe in the next test holds it open without
    // a lock, and OpenComm succeeds there.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(OpenComm("COM3", 4096, 4096), IE_OPEN);
    // Closing the only descriptor of this open file also releases its flock, so the port can be
    // opened next.
    close(other);
    id_ = OpenComm("COM3", 4096, 4096);
    EXPECT_EQ(id_, 2);
}

// Closing puts back the terminal settings the device had before.
TEST_F(CommTest, CloseRestoresTheDeviceSettings) {
    ASSERT_EQ(CloseComm(id_), 0);
    id_ = -1;
    // Stays open throughout, so the settings can be read before, during and after the driver has
    // the device.
    int probe = open(pty_.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    termios before;
    ASSERT_EQ(tcgetattr(probe, &before), 0);
    ASSERT_NE(before.c_lflag & ICANON, 0u);  // a fresh terminal is in line mode
    id_ = OpenComm("COM3", 4096, 4096);
    ASSERT_EQ(id_, 2);
    termios open;
    ASSERT_EQ(tcgetattr(probe, &open), 0);
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO), 0u);
    ASSERT_EQ(CloseComm(id_), 0);
    id_ = -1;
    termios after;
    ASSERT_EQ(tcgetattr(probe, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    close(probe);
}

struct RateCase {
    UINT code;
    UINT bitsPerSecond;
};

// CommTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CommRateTest : public CommTest, public ::testing::WithParamInterface<RateCase> {};

// The rate must really be on the device, also the rates that have no B constant.
TEST_P(CommRateTest, RateReachesTheDevice) {
    DCB dcb;
    ASSERT_EQ(GetCommState(id_, &dcb), 0);
    EXPECT_EQ(dcb.Id, id_);
    dcb.BaudRate = GetParam().code;
    ASSERT_EQ(SetCommState(&dcb), 0);
    termios now;
    ASSERT_EQ(tcgetattr(CommFileDescriptor(id_), &now), 0);
    EXPECT_EQ(DcbFromAttributes(CommFileDescriptor(id_), now).BaudRate, GetParam().bitsPerSecond);
    DCB back;
    ASSERT_EQ(GetCommState(id_, &back), 0);
    // The state comes back in the form it was given: CBR_9600 returns as that code and a plain
    // 9600 as 9600, though both put the same rate on the device.
    EXPECT_EQ(back.BaudRate, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommRateTest,
                         ::testing::Values(RateCase{CBR_110, 110}, RateCase{CBR_300, 300},
                                           RateCase{CBR_1200, 1200}, RateCase{CBR_2400, 2400},
                                           RateCase{CBR_9600, 9600}, RateCase{CBR_14400, 14400},
                                           RateCase{CBR_19200, 19200}, RateCase{CBR_38400, 38400},
                                           RateCase{CBR_56000, 56000}, RateCase{CBR_128000, 128000},
                                           RateCase{CBR_256000, 256000}, RateCase{9600, 9600},
                                           RateCase{28800, 28800}, RateCase{115200, 115200}),
                         [](const auto& info) {
                             // 9600 occurs twice, once by code and once as a number, so the index
                             // is needed to keep the names apart.
                             return RowName(info.index,
                                            std::to_string(info.param.bitsPerSecond) + "bps");
                         });

struct RefusedStateCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(DCB&);
    int expected;
};

// Each row spoils a state that was accepted just before. The two stop bit rows are about
// combinations: one and a half stop bits do not go with eight data bits, nor two with five, though
// each value is valid in another frame.
const RefusedStateCase kRefusedStates[] = {
    {"ByteSizeFour", [](DCB& d) { d.ByteSize = 4; }, IE_BYTESIZE},
    {"ByteSizeNine", [](DCB& d) { d.ByteSize = 9; }, IE_BYTESIZE},
    {"RateZero", [](DCB& d) { d.BaudRate = 0; }, IE_BAUDRATE},
    {"UnassignedRateCode", [](DCB& d) { d.BaudRate = 0xFF19; }, IE_BAUDRATE},
    {"CodeAboveTheTable", [](DCB& d) { d.BaudRate = 0xFF28; }, IE_BAUDRATE},
    {"RateTooHigh", [](DCB& d) { d.BaudRate = 5000000; }, IE_BAUDRATE},
    {"UnknownParity", [](DCB& d) { d.Parity = 7; }, IE_DEFAULT},
    {"UnknownStopBits", [](DCB& d) { d.StopBits = 3; }, IE_DEFAULT},
    {"OneAndAHalfWithEightBits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }, IE_DEFAULT},
    {"TwoWithFiveBits", [](DCB& d) { d.ByteSize = 5, d.StopBits = TWOSTOPBITS; }, IE_DEFAULT},
    {"UnknownPort", [](DCB& d) { d.Id = 77; }, IE_BADID},
};

class CommRefusedStateTest : public CommTest,
                             public ::testing::WithParamInterface<RefusedStateCase> {};

TEST_P(CommRefusedStateTest, LeavesThePortAsItWas) {
    DCB good;
    ASSERT_EQ(GetCommState(id_, &good), 0);
    // A state that has been set and accepted first gives the refused call something to disturb,
    // such as a rate applied before the bad field was noticed.
    good.BaudRate = CBR_2400;
    ASSERT_EQ(SetCommState(&good), 0);
    termios before;
    ASSERT_EQ(tcgetattr(CommFileDescriptor(id_), &before), 0);
    DCB bad = good;
    GetParam().change(bad);
    EXPECT_EQ(SetCommState(&bad), GetParam().expected);
    termios after;
    ASSERT_EQ(tcgetattr(CommFileDescriptor(id_), &after), 0);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    // The device was checked above; this checks that the driver's own record of the state did not
    // take over the refused values either.
    DCB kept;
    ASSERT_EQ(GetCommState(id_, &kept), 0);
    EXPECT_EQ(kept.BaudRate, CBR_2400);
    EXPECT_EQ(kept.ByteSize, good.ByteSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommRefusedStateTest, ::testing::ValuesIn(kRefusedStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommTest, NullStateIsRefused) {
    EXPECT_LT(SetCommState(nullptr), 0);
    EXPECT_LT(GetCommState(id_, nullptr), 0);
    DCB dcb;
    EXPECT_EQ(GetCommState(99, &dcb), IE_BADID);
}

TEST_F(CommTest, FlowControlReachesTheDevice) {
    DCB dcb;
    ASSERT_EQ(GetCommState(id_, &dcb), 0);
    dcb.fOutxCtsFlow = true;
    dcb.fOutX = dcb.fInX = true;
    ASSERT_EQ(SetCommState(&dcb), 0);
    termios now;
    ASSERT_EQ(tcgetattr(CommFileDescriptor(id_), &now), 0);
    EXPECT_NE(now.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(now.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    // The test sets no flow characters, so these are the ones GetCommState supplied: 0x11 and
    // 0x13, the ASCII codes for XON and XOFF.
    EXPECT_EQ(now.c_cc[VSTART], 0x11);
    EXPECT_EQ(now.c_cc[VSTOP], 0x13);
    // Switching off again shows that the bits are also cleared and not just added to what the
    // device had.
    dcb.fOutxCtsFlow = dcb.fOutX = dcb.fInX = false;
    ASSERT_EQ(SetCommState(&dcb), 0);
    ASSERT_EQ(tcgetattr(CommFileDescriptor(id_), &now), 0);
    EXPECT_EQ(now.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(now.c_iflag & (IXON | IXOFF), 0u);
}

// XOFF holds our output back at the device until XON.
TEST_F(CommTest, EscapeFunctions) {
    // A pseudo-terminal has no modem lines to look at, so only the result can be checked: the four
    // known functions succeed, an unknown function or port does not.
    EXPECT_EQ(EscapeCommFunction(id_, SETDTR), 0);
    EXPECT_EQ(EscapeCommFunction(id_, CLRDTR), 0);
    EXPECT_EQ(EscapeCommFunction(id_, SETRTS), 0);
    EXPECT_EQ(EscapeCommFunction(id_, CLRRTS), 0);
    EXPECT_LT(EscapeCommFunction(id_, 99), 0);
    EXPECT_LT(EscapeCommFunction(99, SETDTR), 0);

    ASSERT_EQ(EscapeCommFunction(id_, SETXOFF), 0);
    ASSERT_EQ(WriteComm(id_, "held", 4), 4);
    // Nothing should come, so this waits its full time; 100 ms keeps the test short.
    EXPECT_EQ(pty_.Receive(4, 100), "");
    ASSERT_EQ(EscapeCommFunction(id_, SETXON), 0);
    EXPECT_EQ(pty_.Receive(4), "held");
}

// What the device cannot take waits in the transmit queue of the size given to
// OpenComm; beyond that the write is cut, reported negative, and CE_TXFULL set.
// Nothing accepted is lost or reordered.
TEST_F(CommTest, FullTransmitQueueCutsTheWrite) {
    ASSERT_EQ(CloseComm(id_), 0);
    id_ = OpenComm("COM3", 4096, 64);
    ASSERT_EQ(id_, 2);
    ASSERT_EQ(EscapeCommFunction(id_, SETXOFF), 0);  // the device takes nothing for now
    std::string sent;
    int result = 0;
    int round = 0;
    do {
        std::string block(1000, static_cast<char>('a' + round % 26));
        result = WriteComm(id_, block.data(), 1000);
        // The size of the result is the number of bytes accepted, also when it is negative: -64
        // means that 64 of the 1000 went in. Only that part is recorded, and the letter changes
        // with each round so that reordered blocks would not match.
        sent += block.substr(0, static_cast<size_t>(std::abs(result)));
    } while (result == 1000 && ++round < 10000);
    // The round limit ends the loop if writes never stop being accepted in full; the result is
    // then still 1000 and fails here.
    ASSERT_LT(result, 1000) << "the writes never filled the device and the queue";
    // A cut write is never reported as a positive count; 0 means that not one byte fitted.
    EXPECT_LE(result, 0);
    COMSTAT stat;
    EXPECT_EQ(GetCommError(id_, &stat) & CE_TXFULL, CE_TXFULL);
    EXPECT_GE(stat.cbOutQue, 64u);
    EXPECT_EQ(GetCommError(id_, &stat), 0);  // reading the error clears it

    ASSERT_EQ(EscapeCommFunction(id_, SETXON), 0);
    std::string arrived;
    auto deadline = Clock::now() + std::chrono::seconds(2);
    while (arrived.size() < sent.size() && Clock::now() < deadline) {
        // The wait is kept to 20 ms so that the call below gets its turn often while output is
        // still queued.
        arrived += pty_.Receive(sent.size() - arrived.size(), 20);
        GetCommError(id_, &stat);  // moves the queue on, as the program's poll does
    }
    EXPECT_EQ(arrived.size(), sent.size());
    // Compared as a plain condition, so a mismatch does not print both long strings.
    EXPECT_TRUE(arrived == sent);
}

TEST_F(CommTest, ReceiveNotificationAboveThreshold) {
    // The threshold of 8 is for received bytes, and the ten sent exceed it; -1 leaves the transmit
    // notification off.
    ASSERT_TRUE(EnableCommNotification(id_, Window(), 8, -1));
    pty_.Send("0123456789");
    MSG msg;
    ASSERT_TRUE(NextNotification(&msg));
    EXPECT_EQ(msg.hwnd, window_);
    EXPECT_EQ(msg.wParam, id_);
    EXPECT_EQ(msg.lParam & CN_RECEIVE, CN_RECEIVE);
}

// A reply shorter than the threshold is still announced, after a short time.
TEST_F(CommTest, ShortReplyIsAnnouncedToo) {
    ASSERT_TRUE(EnableCommNotification(id_, Window(), 80, -1));
    pty_.Send("OK\r\n");
    MSG msg;
    ASSERT_TRUE(NextNotification(&msg));
    EXPECT_EQ(msg.lParam & CN_RECEIVE, CN_RECEIVE);
    EXPECT_EQ(ReadAll(), "OK\r\n");
}

// Unread bytes are announced once; reading makes the driver announce again.
TEST_F(CommTest, NoFloodWhileBytesWaitUnread) {
    ASSERT_TRUE(EnableCommNotification(id_, Window(), 1, -1));
    pty_.Send("a");
    MSG msg;
    ASSERT_TRUE(NextNotification(&msg));
    pty_.Send("b");
    AwaitReceived(2);
    // The second byte has reached the device, so silence here means that the driver held back the
    // notice and not that the byte was late.
    EXPECT_FALSE(NextNotification(&msg, 50));
    // One byte is left after this read, which still meets the threshold of 1, so a new notice is
    // due without anything further being sent.
    EXPECT_EQ(ReadAll(1), "a");
    ASSERT_TRUE(NextNotification(&msg));
    EXPECT_EQ(ReadAll(), "b");
}

TEST_F(CommTest, EventNotificationForReceivedCharacter) {
    UINT* events = SetCommEventMask(id_, EV_RXCHAR);
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(EnableCommNotification(id_, Window(), -1, -1));
    pty_.Send("x");
    MSG msg;
    ASSERT_TRUE(NextNotification(&msg));
    EXPECT_EQ(msg.lParam, CN_EVENT);  // no receive threshold: no CN_RECEIVE
    // The pointer from SetCommEventMask shows the event without another call to the driver. It has
    // to be looked at before GetCommEventMask, which clears the bits it returns.
    EXPECT_EQ(*events & EV_RXCHAR, EV_RXCHAR);
    EXPECT_EQ(GetCommEventMask(id_, EV_RXCHAR), UINT(EV_RXCHAR));
    EXPECT_EQ(ReadAll(), "x");
    // The fetch two lines up took the event away, so it is gone now.
    EXPECT_EQ(GetCommEventMask(id_, EV_RXCHAR), 0u);
}

TEST_F(CommTest, UnmaskedEventsAreNotRecorded) {
    SetCommEventMask(id_, EV_BREAK);
    pty_.Send("x");
    AwaitReceived(1);
    // All events are asked for, so the mask set above is the only thing that can keep EV_RXCHAR
    // out.
    EXPECT_EQ(GetCommEventMask(id_, 0xFFFF) & EV_RXCHAR, 0u);
}

TEST_F(CommTest, NotificationsTurnedOff) {
    ASSERT_TRUE(EnableCommNotification(id_, Window(), 1, -1));
    // The first call had switched notices on for a single byte; a window of 0 with both thresholds
    // at -1 takes that back.
    ASSERT_TRUE(EnableCommNotification(id_, 0, -1, -1));
    pty_.Send("quiet");
    AwaitReceived(5);
    MSG msg;
    EXPECT_FALSE(NextNotification(&msg, 150));  // longer than the short-reply delay
}

TEST_F(CommTest, TransmitNotificationWhenQueueDrains) {
    ASSERT_EQ(CloseComm(id_), 0);
    // A queue of 1048576 bytes holds the whole block of 100000, so the write below is accepted in
    // full while output is stopped.
    id_ = OpenComm("COM3", 4096, 1 << 20);
    ASSERT_EQ(id_, 2);
    ASSERT_TRUE(EnableCommNotification(id_, Window(), -1, 16));
    ASSERT_EQ(EscapeCommFunction(id_, SETXOFF), 0);
    std::string block(100000, 'z');
    ASSERT_EQ(WriteComm(id_, block.data(), static_cast<int>(block.size())),
              static_cast<int>(block.size()));
    COMSTAT stat;
    GetCommError(id_, &stat);
    // The notice is for a queue falling below 16, so it must stand above that first or there would
    // be nothing to announce.
    ASSERT_GT(stat.cbOutQue, 16u);
    ASSERT_EQ(EscapeCommFunction(id_, SETXON), 0);
    std::string arrived;
    MSG msg;
    bool announced = false;
    auto deadline = Clock::now() + std::chrono::seconds(2);
    // Both halves of the loop are needed: draining makes room at the device, and waiting for a
    // message gives the driver time to move more of its queue there. It runs until the notice and
    // all the bytes have come.
    while ((!announced || arrived.size() < block.size()) && Clock::now() < deadline) {
        arrived += pty_.Drain();
        if (NextNotification(&msg, 10)) announced |= (msg.lParam & CN_TRANSMIT) != 0;
    }
    EXPECT_TRUE(announced);
    EXPECT_EQ(arrived.size(), block.size());
}

// A far end that goes away is an error the program can see, not silence.
TEST_F(CommTest, HangupIsReportedAsError) {
    pty_.Hangup();
    char buffer[16];
    // The read itself gives only 0, the same as for an idle line; the error has to be asked for
    // separately. A null status pointer is accepted there.
    EXPECT_EQ(ReadComm(id_, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetCommError(id_, nullptr) & CE_IOE, CE_IOE);
    EXPECT_EQ(GetCommError(id_, nullptr), 0);  // reported once, so a clearing loop ends
}

// Bytes read while an error is pending come with a negative count.
TEST_F(CommTest, ReadWithPendingErrorIsNegative) {
    ASSERT_EQ(CloseComm(id_), 0);
    id_ = OpenComm("COM3", 4096, 1);
    ASSERT_EQ(id_, 2);
    ASSERT_EQ(EscapeCommFunction(id_, SETXOFF), 0);
    pty_.Send("abc");
    AwaitReceived(3);
    std::string block(1000, 'q');
    // The queue holds one byte and the stopped device takes none, so the write is cut to one. This
    // leaves CE_TXFULL pending, since nothing asks for the error before the read.
    EXPECT_EQ(WriteComm(id_, block.data(), 1000), -1);  // one byte fits the queue
    char buffer[16];
    // All three bytes are delivered; the minus sign only tells of the pending error.
    EXPECT_EQ(ReadComm(id_, buffer, sizeof buffer), -3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    // Reading did not clear the error, only this call does.
    EXPECT_EQ(GetCommError(id_, nullptr) & CE_TXFULL, CE_TXFULL);
    // Lets the held byte go before TearDown closes the port.
    EscapeCommFunction(id_, SETXON);
}

TEST_F(CommTest, UnknownIdentifierEverywhere) {
    char buffer[4];
    COMSTAT stat;
    // A value other than 0 beforehand shows that the status is cleared even when the identifier is
    // refused.
    stat.cbInQue = 9;
    EXPECT_EQ(ReadComm(99, buffer, 4), 0);
    EXPECT_EQ(WriteComm(99, "x", 1), 0);
    EXPECT_EQ(GetCommError(99, &stat), int(CE_MODE));
    EXPECT_EQ(stat.cbInQue, 0u);
    EXPECT_FALSE(EnableCommNotification(99, 0, -1, -1));
    EXPECT_EQ(SetCommEventMask(99, EV_RXCHAR), nullptr);
    EXPECT_EQ(CommFileDescriptor(99), -1);
    // From here the port is valid and the arguments are not: a null buffer or a negative size
    // transfers nothing and returns 0.
    EXPECT_EQ(ReadComm(id_, nullptr, 4), 0);
    EXPECT_EQ(ReadComm(id_, buffer, -1), 0);
    EXPECT_EQ(WriteComm(id_, nullptr, 4), 0);
}

// ---- Port names and the [ports] mapping -------------------------------------

struct PathCase {
    const char* name;
    const char* winIni;
    const char* port;
    // An empty string means that the name maps to no device.
    const char* expected;
};

// By default COMn is ttyS(n-1), for numbers 1 to 255. An entry for the port that is not an
// absolute path does not fall back to this: "COM4=" gives nothing and not /dev/ttyS3. The name
// must match in full, so COM1: and COM0000001 are refused although a number could be read from
// them.
const PathCase kPathCases[] = {
    {"DefaultFirst", "", "COM1", "/dev/ttyS0"},
    {"DefaultTenth", "", "COM10", "/dev/ttyS9"},
    {"LowerCaseName", "", "com2", "/dev/ttyS1"},
    {"Mapped", "[ports]\nCOM1=/dev/ttyUSB0\n", "COM1", "/dev/ttyUSB0"},
    {"MappedKeyIgnoresCase", "[Ports]\ncom1 = /dev/ttyACM0\n", "COM1", "/dev/ttyACM0"},
    {"OtherPortStillDefault", "[ports]\nCOM1=/dev/ttyUSB0\n", "COM2", "/dev/ttyS1"},
    {"OldSettingsLineMapsToNothing", "[ports]\nCOM1:=9600,n,8,1\nCOM1=9600,n,8,1\n", "COM1", ""},
    {"EmptyMappingMapsToNothing", "[ports]\nCOM4=\n", "COM4", ""},
    {"RelativePathMapsToNothing", "[ports]\nCOM4=ttyS3\n", "COM4", ""},
    {"Zero", "", "COM0", ""},
    {"TooHigh", "", "COM256", ""},
    {"Highest", "", "COM255", "/dev/ttyS254"},
    {"NoNumber", "", "COM", ""},
    {"TrailingColon", "", "COM1:", ""},
    {"Letters", "", "COMX", ""},
    {"OtherDevice", "", "LPT1", ""},
    {"Signed", "", "COM-1", ""},
    {"Empty", "", "", ""},
    {"Long", "", "COM0000001", ""},
};

class CommPathTest : public ::testing::TestWithParam<PathCase> {
  protected:
    // The tests share one win.ini, so a mapping left behind would change the default paths that
    // others expect.
    void TearDown() override { fs::remove(WindowsDirectory() + "/win.ini"); }
};

TEST_P(CommPathTest, MapsThroughPortsOfWinIni) {
    WriteWinIni(GetParam().winIni);
    EXPECT_EQ(CommDevicePath(GetParam().port), GetParam().expected);
    // Only names without a device are opened; the other rows give real paths, and whether those
    // exist depends on the machine.
    if (*GetParam().expected == '\0') {
        EXPECT_EQ(OpenComm(GetParam().port, 4096, 4096), IE_BADID);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommOpenTest, NullNameMapsToNothing) {
    EXPECT_EQ(CommDevicePath(nullptr), "");
    EXPECT_EQ(OpenComm(nullptr, 4096, 4096), IE_BADID);
}

TEST(CommOpenTest, DevicesThatAreNoPortFail) {
    std::string plainFile = WindowsDirectory() + "/not-a-port";
    std::ofstream(plainFile) << "x";
    // Four kinds of wrong target: a device that opens but is no terminal, a plain file, a missing
    // path and a directory.
    for (const std::string& target : {std::string("/dev/null"), plainFile,
                                      std::string("/dev/no-such-port"), WindowsDirectory()}) {
        // Adds the target to any failure message, as the checks are the same in each round.
        SCOPED_TRACE(target);
        WriteWinIni("[ports]\nCOM5=" + target + "\n");
        int id = OpenComm("COM5", 4096, 4096);
        EXPECT_LT(id, 0);
        // If a target was opened after all, it is released so that COM5 is free for the next
        // round.
        if (id >= 0) CloseComm(id);
    }
    fs::remove(plainFile);
    fs::remove(WindowsDirectory() + "/win.ini");
}

}  // namespace
