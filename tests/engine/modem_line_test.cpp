// SPDX-License-Identifier: GPL-3.0-or-later
// The modem conversation against the test host on a real pseudo-terminal, with
// modemsim answering on the other end: commands, dialling with each result the
// modem can give, sending and waiting, and hanging up, also with modems that
// fail. The tick count runs four times faster than real time, so the fixed
// waits (the hang-up's 4 seconds, the half second after a command) stay short
// while the modem really answers over the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/toolkit.h"
#include "platform/window.h"
#include "tests/support/row_name.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"
#include "tests/testhost/testhost.h"

namespace {

constexpr uint32_t kSpeedUp = 8;
// The escape guard of the simulated modem (real milliseconds); the engine keeps
// one second of its own clock (125 ms here) of silence before the escape.
const char* const kGuard = "50";

class ModemLine : public ::testing::Test {
  protected:
    void Start(std::vector<std::string> faults = {}) {
        faults.insert(faults.end(), {"--guard", kGuard});
        sim = std::make_unique<ModemSimProcess>(faults);
        ASSERT_TRUE(sim->ok()) << sim->error();
        ASSERT_TRUE(host.ok());
        host.UsePort(2, sim->devicePath());
        ASSERT_EQ(Connect(t(), 1), 1);
    }
    void TearDown() override {
        if (t()->bIsConnected) Connect(t(), 0);
    }
    tagTAZU* t() { return host.tazu(); }
    std::string text() const { return host.record().text(); }
    static size_t Occurrences(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    ScaledClock clock{kSpeedUp};
    TestHost host;
    std::unique_ptr<ModemSimProcess> sim;
};

TEST_F(ModemLine, SendWithTheLineClosedWritesNothing) {
    Start();
    Connect(t(), 0);
    EXPECT_EQ(Send(t(), "AT\r", 3), 0);
    EXPECT_EQ(host.written, "");
}

// A command on a closed line fails without a hang-up: no call is up, and
// neither the escape nor the hang-up command could reach the modem.
TEST_F(ModemLine, CommandWithTheLineClosedFailsWithoutAHangup) {
    Start();
    ASSERT_EQ(ModemCommand(t(), "AT"), 1);  // the modem has been heard since the open
    Connect(t(), 0);
    SetTimeout(t(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ModemCommand(t(), "AT"), 0);
    EXPECT_EQ(Hangup(t()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a hang-up ran on the closed line";
    EXPECT_EQ(host.written, "AT\r\n");
}

TEST_F(ModemLine, CommandIsConfirmedAndTheBufferEmptied) {
    Start();
    EXPECT_EQ(ModemCommand(t(), "ATM1"), 1);
    EXPECT_EQ(host.written, "ATM1\r\n");
    EXPECT_EQ(text(), "");
    EXPECT_EQ(t()->bIsConnected, 1);
}

TEST_F(ModemLine, OkAlreadyInTheBufferConfirmsACommandAtOnce) {
    Start({"--silent"});
    OutProc(t(), "\r\nOK\r\n", 6);
    EXPECT_EQ(ModemCommand(t(), "AT&F"), 1);
    EXPECT_EQ(t()->bIsConnected, 1);
}

TEST_F(ModemLine, CommandLengthLimit) {
    Start();
    std::string longest = "AT";
    while (longest.size() < 252) longest += "E1";
    EXPECT_EQ(ModemCommand(t(), (longest + "1").c_str()), 0);
    EXPECT_EQ(host.written, "");
    EXPECT_EQ(ModemCommand(t(), longest.c_str()), 1);
    EXPECT_EQ(host.written, longest + "\r\n");
    EXPECT_EQ(ModemCommand(t(), nullptr), 0);
}

TEST_F(ModemLine, RefusedCommandTimesOutAndHangsUp) {
    Start();
    SetTimeout(t(), 2);
    EXPECT_EQ(ModemCommand(t(), "ATX9"), 0);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(t()->lUserError, TAZU_ERR_TIMEOUT);
    uint32_t secs = 0;
    GetTimeout(t(), &secs);
    EXPECT_EQ(secs, 2u);
}

struct DialCase {
    const char* fault;  // modemsim option, or "" for a modem that connects
    uint16_t result;
    uint16_t catchNum;
};

class Dialling : public ModemLine, public ::testing::WithParamInterface<DialCase> {};

TEST_P(Dialling, EachReplyOfTheModem) {
    const DialCase& c = GetParam();
    Start(*c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{});
    SetTimeout(t(), 2);
    EXPECT_EQ(Dial(t(), "5551234"), c.result);
    EXPECT_EQ(t()->wCatchNum, c.catchNum);
    // The prefix goes out alone, the number follows its echo: one dial command.
    EXPECT_EQ(host.written.rfind("ATDT5551234\r\n", 0), 0u) << host.written;
    if (c.result == 1) {
        EXPECT_EQ(text(), "");
        EXPECT_EQ(t()->bIsConnected, 1);
    } else {
        EXPECT_EQ(t()->bIsConnected, 0);
        EXPECT_EQ(t()->lUserError, TAZU_ERR_TIMEOUT);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, Dialling,
                         ::testing::Values(DialCase{"", 1, 0}, DialCase{"--busy", 1, 1},
                                           DialCase{"--no-carrier", 1, 2},
                                           // Replies the dial does not wait for.
                                           DialCase{"--no-dialtone", 0, TAZU_ERR_TIMEOUT},
                                           DialCase{"--no-answer", 0, TAZU_ERR_TIMEOUT}),
                         [](const auto& info) {
                             return RowName(info.index,
                                            *info.param.fault ? info.param.fault : "connects");
                         });

// A modem that confirms nothing still gets the escape and the hang-up command
// (then DTR drops and the line is closed): an unconfirmed escape is no proof
// that the modem is not listening.
TEST_F(ModemLine, SilentModemDialTimesOutAndTheLineIsClosedAfterEscapeAndHangupCommand) {
    Start({"--silent"});
    SetTimeout(t(), 2);
    EXPECT_EQ(Dial(t(), "5551234"), 0);
    EXPECT_EQ(t()->lUserError, TAZU_ERR_TIMEOUT);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(host.written, "ATDT+++ATH\r\n");
    uint32_t secs = 0;
    GetTimeout(t(), &secs);
    EXPECT_EQ(secs, 2u);
}

TEST_F(ModemLine, EchoLessModemFailsTheDial) {
    Start({"--echo-off"});
    SetTimeout(t(), 2);
    EXPECT_EQ(Dial(t(), "5551234"), 0);
    EXPECT_EQ(t()->lUserError, TAZU_ERR_TIMEOUT);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(host.written.find("5551234"), std::string::npos);
}

TEST_F(ModemLine, DialNumberLimit) {
    Start();
    EXPECT_EQ(Dial(t(), std::string(253, '1').c_str()), 0);
    EXPECT_EQ(Dial(t(), nullptr), 0);
    EXPECT_EQ(host.written, "");
}

TEST_F(ModemLine, SendAndWaitOverTheCall) {
    Start();
    ASSERT_EQ(Dial(t(), "1"), 1);
    ASSERT_EQ(t()->wCatchNum, 0);
    EXPECT_EQ(SendCapture(t(), "hello there", "there"), 1);
    EXPECT_EQ(text(), "hello there");  // the buffer is left for the caller
    ClearCapture(t());
    EXPECT_EQ(SendPromptCapture(t(), "User ID:  \r\n", "User", ":"), 1);
    EXPECT_EQ(text().rfind("User ID:", 0), 0u);
    EXPECT_EQ(t()->bIsConnected, 1);
}

TEST_F(ModemLine, SendCaptureThatFailsHangsUp) {
    Start();
    ASSERT_EQ(Dial(t(), "1"), 1);
    SetTimeout(t(), 1);
    EXPECT_EQ(SendCapture(t(), "ping", "pong"), 0);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(t()->lUserError, TAZU_ERR_TIMEOUT);
}

TEST_F(ModemLine, HangupEndsTheCallAndRestoresTheTimeOut) {
    Start();
    ASSERT_EQ(Dial(t(), "1"), 1);
    SetTimeout(t(), 60);
    EXPECT_EQ(Hangup(t()), 1);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(text(), "");
    uint32_t secs = 0;
    GetTimeout(t(), &secs);
    EXPECT_EQ(secs, 60u);
    EXPECT_NE(host.written.find("+++ATH\r\n"), std::string::npos) << host.written;
}

// A modem that has answered the dial with a failure is back in command mode:
// it never answers an escape, so the hang-up sends the hang-up command alone.
struct FailedDialCase {
    const char* fault;
};

class HangupAfterFailedDial : public ModemLine,
                              public ::testing::WithParamInterface<FailedDialCase> {};

TEST_P(HangupAfterFailedDial, SendsTheHangupCommandWithoutTheEscape) {
    Start({GetParam().fault});
    SetTimeout(t(), 2);
    Dial(t(), "5551234");  // NO DIALTONE and NO ANSWER end the dial's wait, and hang up
    if (t()->bIsConnected) {
        EXPECT_EQ(Hangup(t()), 1);
    }
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(host.written, "ATDT5551234\r\nATH\r\n");
    uint32_t secs = 0;
    GetTimeout(t(), &secs);
    EXPECT_EQ(secs, 2u);
}

INSTANTIATE_TEST_SUITE_P(Results, HangupAfterFailedDial,
                         ::testing::Values(FailedDialCase{"--busy"}, FailedDialCase{"--no-carrier"},
                                           FailedDialCase{"--no-dialtone"},
                                           FailedDialCase{"--no-answer"}),
                         [](const auto& info) { return RowName(info.index, info.param.fault); });

// Once something went out after the modem's result, the modem may be dialling
// or online again (we cannot tell what was sent): the full escape comes back.
TEST_F(ModemLine, HangupAfterAFailedDialAndANewCommandEscapesAgain) {
    Start({"--busy"});
    ASSERT_EQ(Dial(t(), "5551234"), 1);
    ASSERT_EQ(t()->wCatchNum, 1);
    Send(t(), "x", 1);  // no modem result tells what became of it
    ASSERT_EQ(host.written.back(), 'x');
    Hangup(t());
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_NE(host.written.find("+++"), std::string::npos) << host.written;
}

// A call the far end dropped: the modem said NO CARRIER and is in command mode.
TEST_F(ModemLine, HangupAfterTheCarrierWasLostSendsTheHangupCommandAlone) {
    Start({"--drop-after", "0"});  // CONNECT, then NO CARRIER at once
    ASSERT_EQ(Dial(t(), "1"), 1);
    ASSERT_EQ(t()->wCatchNum, 0);
    Wait(t(), 2000);  // the line brings the NO CARRIER meanwhile
    const size_t before = host.written.size();
    EXPECT_EQ(Hangup(t()), 1);
    EXPECT_EQ(host.written.substr(before), "ATH\r\n");
    EXPECT_EQ(t()->bIsConnected, 0);
}

TEST_F(ModemLine, ModemThatNeverHangsUpEndsTheSequenceOnce) {
    Start({"--ignore-ath"});
    ASSERT_EQ(Dial(t(), "1"), 1);
    SetTimeout(t(), 60);
    EXPECT_EQ(Hangup(t()), 0);
    EXPECT_EQ(t()->bIsConnected, 0);
    uint32_t secs = 0;
    GetTimeout(t(), &secs);
    EXPECT_EQ(secs, 60u);
    // The failed hang-up command does not start the sequence over again.
    EXPECT_EQ(Occurrences(host.written, "+++"), 1u) << host.written;
    EXPECT_EQ(Occurrences(host.written, "ATH\r\n"), 1u) << host.written;
}

TEST_F(ModemLine, HangupWithoutTerminalRecordDoesNothing) {
    Start();
    intptr_t tty = SetWindowLongPtr(host.hwnd(), 0, 0);
    SetTimeout(t(), 60);
    EXPECT_EQ(Hangup(t()), 0);
    SetWindowLongPtr(host.hwnd(), 0, tty);
    EXPECT_EQ(host.written, "");
    EXPECT_EQ(t()->bIsConnected, 1);
    EXPECT_EQ(t()->dwMaxTime, 60u);
}

TEST(PostConnectError, FoundIndexesDoNothing) {
    TestRecord r;
    r->bIsConnected = 1;
    for (uint16_t found : {0, 1, 2}) EXPECT_EQ(PostConnectErr(r.get(), found), 0);
    EXPECT_EQ(r->bIsConnected, 1);
    // Failures hang up; without a host window there is nothing to hang up.
    for (uint16_t failed : {TAZU_ERR_TIMEOUT, TAZU_ERR_CLOSED, TAZU_ERR_BUFFERFULL})
        EXPECT_EQ(PostConnectErr(r.get(), failed), 1);
}

}  // namespace
