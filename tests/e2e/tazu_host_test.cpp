// The real server host end to end: this test is the client, starting tazu as
// the client control does and talking through it to modemsim on a
// pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/window.h"
#include "tests/e2e/tazu_client.h"
#include "tests/testhost/modemsim_process.h"

namespace {

using namespace tazuprop;

constexpr int32_t kNoConnect = 0xFFB0;  // -80 as it travels

class TazuHost : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(client.Start()) << client.error(); }

    /// A modemsim on COMn, its escapes and commands reported.
    std::unique_ptr<ModemSimProcess> Modem(int n, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--trace", "--guard", "100"});
        auto sim = std::make_unique<ModemSimProcess>(args);
        EXPECT_TRUE(sim->ok()) << sim->error();
        MapPort(n, sim->devicePath());
        return sim;
    }
    /// Opens the line on COMn through the Port and Connect properties.
    void Connect(TazuClient& c, int n) {
        c.Write(kPort, n);
        c.Write(kConnect, -1);
        ASSERT_EQ(c.Query(kLastError), 0);
    }
    /// Sends text and captures until expected arrives, as a script through the
    /// control's properties does; answers the capture's end code.
    int32_t SendAndCapture(TazuClient& c, const std::string& text, const std::string& expected) {
        c.Write(kResetCapture, 0);
        c.WriteText(kCaptureStr, expected);
        c.WriteText(kPassThru, text);
        c.PostWrite(kCapture, 0);  // the capture runs while the client goes on
        std::optional<int32_t> notice = c.WaitForNotice();
        EXPECT_TRUE(notice.has_value()) << "no completion notice for the capture";
        return c.Query(kCaptureIndex);
    }

    TazuClient client;
};

TEST_F(TazuHost, DialsTalksBothWaysAndHangsUpOnShutdown) {
    auto modem = Modem(3);
    Connect(client, 3);
    EXPECT_EQ(SendAndCapture(client, "ATDT5551234\r\n", "CONNECT"), 0);
    EXPECT_NE(client.QueryText(kCaptureBuffer).value_or("").find("CONNECT"), std::string::npos);
    EXPECT_EQ(SendAndCapture(client, "hello over the line\r\n", "the line"), 0);
    EXPECT_NE(client.QueryText(kCaptureBuffer).value_or("").find("hello over the line"),
              std::string::npos);

    PostMessage(client.server(), WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
    EXPECT_TRUE(modem->WaitForLine("escape", 8000)) << modem->output();
    EXPECT_TRUE(modem->WaitForLine("command: ATH", 8000)) << modem->output();
    EXPECT_EQ(client.WaitForExit(8000), std::optional<int>(0));
}

TEST_F(TazuHost, ACaptureEndsOnReceivedTextLongBeforeItsTimeOut) {
    auto modem = Modem(3);
    Connect(client, 3);
    client.Write(kTimeout, 20);
    ASSERT_EQ(SendAndCapture(client, "ATDT1\r\n", "CONNECT"), 0);
    client.Write(kResetCapture, 0);
    client.WriteText(kCaptureStr, "ping");
    client.PostWrite(kCapture, 0);
    client.PostText(kPassThru, "ping\r\n");  // served inside the running capture
    EXPECT_TRUE(client.WaitForNotice(3000).has_value()) << "the capture waited for its time-out";
    EXPECT_EQ(client.Query(kCaptureIndex), 0);
    EXPECT_EQ(client.Query(kLastError), 0);
    client.Write(kConnect, 0);
}

TEST_F(TazuHost, TheSystemMenusCloseLeavesItRunningAndExitEndsIt) {
    EXPECT_EQ(SendMessage(client.server(), 0x0112 /* WM_SYSCOMMAND */, 0xF060, 0), 0);
    EXPECT_TRUE(IsWindow(client.server()));
    EXPECT_TRUE(client.Running());
    PostMessage(client.server(), WM_COMMAND, 258 /* Exit */, 0);
    EXPECT_EQ(client.WaitForExit(), std::optional<int>(0));
}

TEST_F(TazuHost, ConnectOnAPortThatDoesNotExistAnswersMinusOne) {
    MapPort(6, "/dev/no-such-modem");
    client.Write(kPort, 6);
    EXPECT_EQ(SendMessage(client.server(), WM_COMMAND, TAZU_CMD_CONNECT, 0), -1);
    client.Write(kConnect, -1);
    EXPECT_EQ(client.Query(kLastError), kNoConnect);
}

TEST_F(TazuHost, APortAnotherProgramHoldsFailsToOpen) {
    auto modem = Modem(5);
    int fd = ::open(modem->devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    client.Write(kPort, 5);
    client.Write(kConnect, -1);
    EXPECT_EQ(client.Query(kLastError), kNoConnect);
    ::close(fd);
    client.Write(52 /* ResetError */, 0);
    client.Write(kConnect, -1);
    EXPECT_EQ(client.Query(kLastError), 0) << "free again once the other program let go";
    client.Write(kConnect, 0);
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
    client.Write(kTimeout, 11);
    second.Write(kTimeout, 22);
    ASSERT_EQ(SendAndCapture(client, "ATDT1\r\n", "CONNECT"), 0);
    ASSERT_EQ(SendAndCapture(second, "ATDT2\r\n", "CONNECT"), 0);
    EXPECT_EQ(SendAndCapture(client, "first host\r\n", "first host"), 0);
    EXPECT_EQ(SendAndCapture(second, "second host\r\n", "second host"), 0);
    EXPECT_EQ(client.QueryText(kCaptureBuffer).value_or("").find("second"), std::string::npos);
    EXPECT_EQ(second.QueryText(kCaptureBuffer).value_or("").find("first"), std::string::npos);
    EXPECT_EQ(client.Query(kTimeout), 11);
    EXPECT_EQ(second.Query(kTimeout), 22);
    client.Write(kConnect, 0);
    second.Write(kConnect, 0);
}

TEST(TazuStart, StartedHiddenItAnswersTheStartAtOnce) {
    TazuClient client;
    ASSERT_TRUE(client.Start(SW_HIDE)) << client.error();
    EXPECT_FALSE(IsWindowVisible(client.server()));
}

}  // namespace
