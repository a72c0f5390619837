// SPDX-License-Identifier: GPL-3.0-or-later
// The real server host end to end: this test is the client, starting tazu as
// the client control does and talking through it to modemsim on a
// pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "host/tty_info.h"
#include "platform/window.h"
#include "tests/e2e/tazu_client.h"
#include "tests/testhost/modemsim_process.h"

namespace {

// Each fixture test starts its own tazu process and judges it from outside by replies, completion
// notices, simulator output and exit codes. A test that needs a line calls Modem first, which maps
// a simulator's pseudo-terminal to a COM number, then Connect, then SendAndCapture. Captures are
// started by a posted write, so the notice is what tells the test that one has ended.
constexpr int32_t kNoConnect = TAZU_ERR_NOCONNECT;  // -80 as it travels

class TazuHost : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(client.Start()) << client.error(); }

    /// A modemsim on COMn, its escapes and commands reported.
    std::unique_ptr<ModemSimProcess> Modem(int n, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--trace", "--guard", "100"});
        auto sim = std::make_unique<ModemSimProcess>(args);
        // An ASSERT needs a function that returns void, so a simulator that failed to start is
        // only recorded here and the test runs on.
        EXPECT_TRUE(sim->ok()) << sim->error();
        MapPort(n, sim->devicePath());
        return sim;
    }
    /// Opens the line on COMn through the Port and Connect properties.
    void Connect(TazuClient& c, int n) {
        // The port number has to be written before Connect, which opens whatever port is set. The
        // ASSERT below leaves only this helper, not the calling test.
        c.Write(TAZU_PROP_PORT, n);
        c.Write(TAZU_PROP_CONNECT, -1);
        ASSERT_EQ(c.Query(TAZU_PROP_LASTERROR), 0);
    }
    /// Sends text and captures until expected arrives, as a script through the
    /// control's properties does; answers the capture's end code.
    int32_t SendAndCapture(TazuClient& c, const std::string& text, const std::string& expected) {
        // Tests run several captures on one host, so what the last one left is reset before the
        // new string is set.
        c.Write(TAZU_PROP_RESETCAPTURE, 0);
        c.WriteText(TAZU_PROP_CAPTURESTRING, expected);
        c.WriteText(TAZU_PROP_PASSTHRU, text);
        c.PostWrite(TAZU_PROP_CAPTURE, 0);  // the capture runs while the client goes on
        // Querying before the notice could read the index of an unfinished capture. When no notice
        // comes the failure is recorded and the query still runs.
        std::optional<int32_t> notice = c.WaitForNotice();
        EXPECT_TRUE(notice.has_value()) << "no completion notice for the capture";
        return c.Query(TAZU_PROP_CAPTUREINDEX);
    }

    TazuClient client;
};

TEST_F(TazuHost, DialsTalksBothWaysAndHangsUpOnShutdown) {
    auto modem = Modem(3);
    Connect(client, 3);
    EXPECT_EQ(SendAndCapture(client, "ATDT5551234\r\n", "CONNECT"), 0);
    // value_or turns a missing answer into an empty text, which fails the search instead of
    // throwing.
    EXPECT_NE(client.QueryText(TAZU_PROP_CAPTUREBUFFER).value_or("").find("CONNECT"),
              std::string::npos);
    // The awaited words end the sentence that was sent, so once they match, the whole sentence
    // should be back in the buffer.
    EXPECT_EQ(SendAndCapture(client, "hello over the line\r\n", "the line"), 0);
    EXPECT_NE(client.QueryText(TAZU_PROP_CAPTUREBUFFER).value_or("").find("hello over the line"),
              std::string::npos);

    // Shutdown comes with the line still open: the host itself must send the escape and ATH before
    // it exits with 0.
    PostMessage(client.server(), WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
    EXPECT_TRUE(modem->WaitForLine("escape", 8000)) << modem->output();
    EXPECT_TRUE(modem->WaitForLine("command: ATH", 8000)) << modem->output();
    EXPECT_EQ(client.WaitForExit(8000), std::optional<int>(0));
}

TEST_F(TazuHost, ACaptureEndsOnReceivedTextLongBeforeItsTimeOut) {
    auto modem = Modem(3);
    Connect(client, 3);
    // The time-out is meant to outlast the 3000 ms wait below, so a notice in time has to come
    // from the received text.
    client.Write(TAZU_PROP_TIMEOUT, 20);
    ASSERT_EQ(SendAndCapture(client, "ATDT1\r\n", "CONNECT"), 0);
    client.Write(TAZU_PROP_RESETCAPTURE, 0);
    client.WriteText(TAZU_PROP_CAPTURESTRING, "ping");
    // Unlike in SendAndCapture, the text goes out after the capture has begun. Both writes are
    // posted, so the client isn't held up by the first.
    client.PostWrite(TAZU_PROP_CAPTURE, 0);
    client.PostText(TAZU_PROP_PASSTHRU, "ping\r\n");  // served inside the running capture
    EXPECT_TRUE(client.WaitForNotice(3000).has_value()) << "the capture waited for its time-out";
    EXPECT_EQ(client.Query(TAZU_PROP_CAPTUREINDEX), 0);
    EXPECT_EQ(client.Query(TAZU_PROP_LASTERROR), 0);
    client.Write(TAZU_PROP_CONNECT, 0);
}

TEST_F(TazuHost, TheSystemMenusCloseLeavesItRunningAndExitEndsIt) {
    // SendMessage returns once the window has handled the message, so the checks that follow see
    // its effect.
    EXPECT_EQ(SendMessage(client.server(), WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_TRUE(IsWindow(client.server()));
    EXPECT_TRUE(client.Running());
    PostMessage(client.server(), WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(client.WaitForExit(), std::optional<int>(0));
}

TEST_F(TazuHost, ClosingWhileTheEngineWaitsStillEndsTheProgram) {
    // The exit is allowed 4000 ms, far less than this wait, so a host that first sat the wait out
    // would fail.
    client.PostWrite(TAZU_PROP_WAIT, 20000);                // the engine waits twenty seconds...
    PostMessage(client.server(), WM_COMMAND, IDM_EXIT, 0);  // ...and the window closes meanwhile
    EXPECT_EQ(client.WaitForExit(4000), std::optional<int>(0)) << "the host lingered";
}

TEST_F(TazuHost, ConnectOnAPortThatDoesNotExistAnswersMinusOne) {
    MapPort(6, "/dev/no-such-modem");
    client.Write(TAZU_PROP_PORT, 6);
    // The command reports the failure as its own result, while the property write below reports it
    // through LastError.
    EXPECT_EQ(SendMessage(client.server(), WM_COMMAND, TAZU_CMD_CONNECT, 0), -1);
    client.Write(TAZU_PROP_CONNECT, -1);
    EXPECT_EQ(client.Query(TAZU_PROP_LASTERROR), kNoConnect);
}

TEST_F(TazuHost, APortAnotherProgramHoldsFailsToOpen) {
    auto modem = Modem(5);
    int fd = ::open(modem->devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // flock is advisory and stops only programs that ask for the same lock. It belongs to this
    // open file, so closing fd releases it.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    client.Write(TAZU_PROP_PORT, 5);
    client.Write(TAZU_PROP_CONNECT, -1);
    EXPECT_EQ(client.Query(TAZU_PROP_LASTERROR), kNoConnect);
    ::close(fd);
    // Clears the first attempt's error, so the 0 expected below speaks for the second one.
    client.Write(TAZU_PROP_RESETERROR, 0);
    client.Write(TAZU_PROP_CONNECT, -1);
    EXPECT_EQ(client.Query(TAZU_PROP_LASTERROR), 0) << "free again once the other program let go";
    client.Write(TAZU_PROP_CONNECT, 0);
}

TEST_F(TazuHost, TwoHostsSideBySideKeepTheirOwnState) {
    TazuClient second;
    ASSERT_TRUE(second.Start()) << second.error();
    EXPECT_NE(second.server(), client.server());
    EXPECT_NE(second.pid(), client.pid());
    auto one = Modem(3);
    auto two = Modem(4);
    Connect(client, 3);
    Connect(second, 4);
    // Different values, read back only after both hosts have carried traffic, would show a setting
    // that leaked from one to the other.
    client.Write(TAZU_PROP_TIMEOUT, 11);
    second.Write(TAZU_PROP_TIMEOUT, 22);
    ASSERT_EQ(SendAndCapture(client, "ATDT1\r\n", "CONNECT"), 0);
    ASSERT_EQ(SendAndCapture(second, "ATDT2\r\n", "CONNECT"), 0);
    EXPECT_EQ(SendAndCapture(client, "first host\r\n", "first host"), 0);
    EXPECT_EQ(SendAndCapture(second, "second host\r\n", "second host"), 0);
    EXPECT_EQ(client.QueryText(TAZU_PROP_CAPTUREBUFFER).value_or("").find("second"),
              std::string::npos);
    EXPECT_EQ(second.QueryText(TAZU_PROP_CAPTUREBUFFER).value_or("").find("first"),
              std::string::npos);
    EXPECT_EQ(client.Query(TAZU_PROP_TIMEOUT), 11);
    EXPECT_EQ(second.Query(TAZU_PROP_TIMEOUT), 22);
    client.Write(TAZU_PROP_CONNECT, 0);
    second.Write(TAZU_PROP_CONNECT, 0);
}

// A plain TEST, because the fixture's SetUp would already have started a host without SW_HIDE.
TEST(TazuStart, StartedHiddenItAnswersTheStartAtOnce) {
    TazuClient client;
    ASSERT_TRUE(client.Start(SW_HIDE)) << client.error();
    EXPECT_FALSE(IsWindowVisible(client.server()));
}

}  // namespace
