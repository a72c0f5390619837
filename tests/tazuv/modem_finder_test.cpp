// SPDX-License-Identifier: GPL-3.0-or-later
// The modem finder against the real engine in a test host, with modemsim on a
// pseudo-terminal answering only at one line speed.
#include "control/modem_finder.h"

#include <gtest/gtest.h>

#include <chrono>

#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/window.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/testhost.h"

namespace {

using namespace tazuv;

constexpr char kNoDevice[] = "/nonexistent/modem";

LRESULT IgnoreAll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ModemFinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool registered = RegisterClass("FinderClient", &IgnoreAll, 0);
        ASSERT_TRUE(registered);
        client_ = CreateWindow("FinderClient", "finder client");
        ASSERT_TRUE(host_.ok());
        host_.tazu()->hCli = client_;  // registered: queries are answered
        for (int port = 1; port <= 4; ++port) host_.UsePort(port, kNoDevice);
        ASSERT_EQ(IMEMINITHEAP(&cli_.wMem, &cli_.wHeap, 16384), 1);
        cli_.hTTY = host_.hwnd();
        cli_.bBlock = 1;
    }
    void TearDown() override {
        IMEMKILLHEAP(cli_.wMem);
        DestroyWindow(client_);
    }
    int32_t TimeoutNow() { return int32_t(host_.tazu()->dwMaxTime); }

    HWND client_ = 0;
    TestHost host_;
    tagTAZUCLI cli_{};
};

TEST_F(ModemFinderTest, AModemOnCom2At14400IsFoundAfterCom1) {
    ModemSimProcess modem({"--answer-speed", "14400"});
    ASSERT_TRUE(modem.ok()) << modem.error();
    host_.UsePort(2, modem.devicePath());
    uint16_t port = 99;
    int32_t speed = 0;
    EXPECT_EQ(FindModem(&cli_, &port, &speed), kModemAnswered);
    EXPECT_EQ(port, 1);  // COM2, counted from 0
    EXPECT_EQ(speed, 14400);
    EXPECT_EQ(TimeoutNow(), 40);
    EXPECT_FALSE(host_.tazu()->bIsConnected);
}

TEST_F(ModemFinderTest, WithoutPortsEveryTestFailsQuicklyAndNothingIsFound) {
    auto start = std::chrono::steady_clock::now();
    uint16_t port = 99;
    int32_t speed = 0;
    EXPECT_EQ(FindModem(&cli_, &port, &speed), kModemSilent);
    EXPECT_EQ(host_.connectCommands, 32);
    EXPECT_EQ(TimeoutNow(), 40);
    // Not a timing test: a port that cannot be opened never waits 1.5 s for a modem.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(ModemFinderTest, APortThatCannotBeOpenedReportsIt) {
    EXPECT_EQ(TestPortAtBaud(&cli_, 3, 0xFF16), kPortUnavailable);
}

// A port whose modem never says a word has nothing online to escape from: the
// test sends its reset command, and when no answer comes the line is closed
// without the hang-up's escape and its waits.
TEST_F(ModemFinderTest, APortThatNeverAnsweredIsClosedWithoutTheEscape) {
    ModemSimProcess modem({"--silent"});
    ASSERT_TRUE(modem.ok()) << modem.error();
    host_.UsePort(1, modem.devicePath());
    TZTIMEOUT(&cli_, nullptr, 1);
    EXPECT_EQ(TestPortAtBaud(&cli_, 1, 0xFF16), kModemSilent);
    EXPECT_EQ(host_.written, "ATZE1V1\r\n");
    EXPECT_FALSE(host_.tazu()->bIsConnected);
    EXPECT_EQ(TimeoutNow(), 1) << "the time-out is the finder's again";
}

// A modem that answered once is hung up in full, since a call may be up.
TEST_F(ModemFinderTest, ALineThatBroughtSomethingIsStillHungUpInFull) {
    ModemSimProcess modem({"--answer-speed", "9600"});
    ASSERT_TRUE(modem.ok()) << modem.error();
    host_.UsePort(1, modem.devicePath());
    TZTIMEOUT(&cli_, nullptr, 2);
    TZRESETERROR(&cli_, nullptr, 1);
    TZPORT(&cli_, nullptr, 1);
    TZBAUDRATE(&cli_, nullptr, 0xFF16);
    TZCONNECT(&cli_, nullptr, 1);
    TZMODEMCOMMAND(&cli_, nullptr, "AT");
    int32_t error = -1;
    TZLASTERROR(&cli_, nullptr, &error);
    ASSERT_EQ(error, 0) << "the modem did not answer";
    TZMODEMCOMMAND(&cli_, nullptr, "ATS0?XYZZY");  // answered with ERROR, never OK
    EXPECT_NE(host_.written.find("+++"), std::string::npos) << host_.written;
    EXPECT_FALSE(host_.tazu()->bIsConnected);
}

}  // namespace
