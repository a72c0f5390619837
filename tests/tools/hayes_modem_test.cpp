// SPDX-License-Identifier: GPL-3.0-or-later
// The Hayes interpreter driven directly, with a hand-moved clock.
#include "tools/modemsim/hayes_modem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modemsim;

namespace {

// Echoes like the real service and records what the modem asked of it.
class RecordingService : public LineService {
  public:
    // The greeting goes out as the first data of the call, straight after the CONNECT line.
    std::string Answer(const std::string& number) override {
        answered.push_back(number);
        return greeting;
    }
    // Bytes pile up over several calls, so a test compares everything sent in the call, not just
    // the last piece.
    std::string Receive(std::string_view bytes) override {
        received += bytes;
        return std::string(bytes);
    }
    void HangUp() override { ++hangups; }

    std::string greeting;
    std::vector<std::string> answered;
    std::string received;
    int hangups = 0;
};

class ModemTest : public ::testing::Test {
  protected:
    // Replaces the modem of an earlier call. The clock reads now_ through this, so a test moves
    // the modem's time just by changing now_; nothing happens at the new time until Poll or
    // Receive is called.
    HayesModem& Make(ModemOptions options = {}) {
        modem_ = std::make_unique<HayesModem>(options, service_, [this] { return now_; });
        return *modem_;
    }
    std::string Send(const std::string& bytes) { return modem_->Receive(bytes); }
    // Connects with echo off, the clock left at the time of the CONNECT.
    void Connect(ModemOptions options = {}) {
        // The exact CONNECT 2400 reply means options with another rate or a dial delay need Make
        // instead. A failed ASSERT leaves only this helper, not the test that called it.
        Make(options);
        Send("ATE0\r");
        ASSERT_EQ(Send("ATDT5551234\r"), "\r\nCONNECT 2400\r\n");
        ASSERT_EQ(modem_->state(), ModemState::Online);
    }
    // Waits out the guard time, sends +++ and waits out the guard time again.
    std::string Escape() {
        // 1000 is the default guard time to the millisecond. The result joins what Send gave at
        // once and what Poll gave later, so a recognised escape yields only OK, while pluses
        // passed on as data show up in front.
        now_ += 1000;
        std::string out = Send("+++");
        now_ += 1000;
        return out + modem_->Poll();
    }

    // The clock and the service are declared before modem_, so they are destroyed after the modem
    // that uses them.
    uint64_t now_ = 0;
    RecordingService service_;
    std::unique_ptr<HayesModem> modem_;
};

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters and digits.
struct CommandCase {
    const char* name;
    std::vector<std::string> before;  // lines sent first, their replies ignored
    std::string input;
    std::string reply;
};

// GoogleTest finds this by argument lookup in the same namespace; without it a failing case would
// be printed as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

// ModemTest brings the modem and the clock, WithParamInterface brings GetParam().
class CommandReplyTest : public ModemTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandReplyTest, RepliesAsAHayesModem) {
    Make();
    for (const auto& line : GetParam().before) Send(line);
    EXPECT_EQ(Send(GetParam().input), GetParam().reply);
}

// 263 bytes with the AT and the CR; the whole line must give a single ERROR.
const std::string kLongLine = "AT" + std::string(260, 'L') + "\r";

// Cases without ATE0 expect the echo first: "AT\r" comes back, then "\r\nOK\r\n". Numeric replies
// are digits and a bare CR. A reply takes the form in force once its line has run, so ATZE1V1
// after V0 answers with the verbose OK. In the Backspace case the Y is erased and ATE0 remains; if
// it stayed, the reply would be ERROR.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandReplyTest,
    ::testing::Values(
        CommandCase{"EchoedOk", {}, "AT\r", "AT\r\r\nOK\r\n"},
        CommandCase{"LowerCase", {}, "at\r", "at\r\r\nOK\r\n"},
        CommandCase{"MixedCasePrefixIsNoCommand", {"ATE0\r"}, "aT\r", ""},
        CommandCase{"MixedCaseUpperFirstIsNoCommand", {"ATE0\r"}, "At\r", ""},
        CommandCase{"LowerCaseCommands", {"ATE0\r"}, "atdt1\r", "\r\nCONNECT 2400\r\n"},
        CommandCase{"CrLfEndsOneLine", {}, "AT\r\nAT\r\n", "AT\r\r\nOK\r\nAT\r\r\nOK\r\n"},
        CommandCase{"EchoEachByteAtOnce", {}, "ATDT", "ATDT"},
        CommandCase{"EchoOff", {"ATE0\r"}, "AT\r", "\r\nOK\r\n"},
        CommandCase{"EchoBackOn", {"ATE0\r", "ATE1\r"}, "AT\r", "AT\r\r\nOK\r\n"},
        CommandCase{"NumericOk", {"ATE0V0\r"}, "AT\r", "0\r"},
        CommandCase{"NumericError", {"ATE0V0\r"}, "ATY\r", "4\r"},
        CommandCase{"VerboseError", {"ATE0\r"}, "ATY\r", "\r\nERROR\r\n"},
        CommandCase{"EchoValueOutOfRange", {"ATE0\r"}, "ATE2\r", "\r\nERROR\r\n"},
        CommandCase{"FactoryResetRestoresEcho", {"ATE0V0\r", "AT&F\r"}, "AT\r", "AT\r\r\nOK\r\n"},
        CommandCase{"ResetRestoresVerbose", {"ATE0V0\r", "ATZ\r"}, "AT\r", "AT\r\r\nOK\r\n"},
        CommandCase{"SeveralCommandsOneLine", {"ATE0V0\r"}, "ATZE1V1\r", "\r\nOK\r\n"},
        CommandCase{"Speaker", {"ATE0\r"}, "ATM0\r", "\r\nOK\r\n"},
        CommandCase{"SpeakerOutOfRange", {"ATE0\r"}, "ATM7\r", "\r\nERROR\r\n"},
        CommandCase{"ToneDial", {"ATE0\r"}, "ATDT5551234\r", "\r\nCONNECT 2400\r\n"},
        CommandCase{"PulseDial", {"ATE0\r"}, "ATDP5551234\r", "\r\nCONNECT 2400\r\n"},
        CommandCase{"NumericConnectWithRate", {"ATE0V0\r"}, "ATDT5551234\r", "10\r"},
        CommandCase{"DialWithoutNumber", {"ATE0\r"}, "ATDT\r", "\r\nERROR\r\n"},
        CommandCase{"DialBadCharacter", {"ATE0\r"}, "ATDT555x\r", "\r\nERROR\r\n"},
        CommandCase{"HangupIdle", {"ATE0\r"}, "ATH\r", "\r\nOK\r\n"},
        CommandCase{"OnlineWithoutCarrier", {"ATE0\r"}, "ATO\r", "\r\nNO CARRIER\r\n"},
        CommandCase{"EmptyLineNoReply", {}, "\r", "\r"},
        CommandCase{"NotACommand", {"ATE0\r"}, "hello\r", ""},
        CommandCase{"QuietModem", {"ATE0Q1\r"}, "AT\r", ""},
        CommandCase{"GuardRegisterRead", {"ATE0\r"}, "ATS12?\r", "\r\n050\r\n\r\nOK\r\n"},
        CommandCase{"RegisterWrite", {"ATE0\r", "ATS7=30\r"}, "ATS7?\r", "\r\n030\r\n\r\nOK\r\n"},
        CommandCase{"TooLongALine", {"ATE0\r"}, kLongLine, "\r\nERROR\r\n"},
        CommandCase{"Backspace", {"ATE0\r"}, "ATY\bE0\r", "\r\nOK\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// One dial outcome with its result in both reply forms.
struct DialCase {
    const char* name;
    DialOutcome outcome;
    std::string verbose;
    std::string numeric;
};

void PrintTo(const DialCase& c, std::ostream* os) {
    *os << c.name;
}

class DialOutcomeTest : public ModemTest, public ::testing::WithParamInterface<DialCase> {};

// Dials twice with the same outcome, first with verbose replies and then with numeric ones.
TEST_P(DialOutcomeTest, AnswersTheFaultVerboseAndNumeric) {
    ModemOptions options;
    options.dialOutcome = GetParam().outcome;
    Make(options);
    EXPECT_EQ(Send("ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(Send("ATDT5551234\r"), GetParam().verbose);
    bool connected = GetParam().outcome == DialOutcome::Connect;
    EXPECT_EQ(modem_->carrier(), connected);
    // A connected modem would take ATV0 as data, so the call is left through the escape and hung
    // up before the second dial.
    if (connected) {
        EXPECT_EQ(Escape(), "\r\nOK\r\n");
        EXPECT_EQ(Send("ATH\r"), "\r\nOK\r\n");
    }
    // ATV0 already applies to its own reply, hence "0" rather than OK.
    EXPECT_EQ(Send("ATV0\r"), "0\r");
    EXPECT_EQ(Send("ATDT5551234\r"), GetParam().numeric);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DialOutcomeTest,
    ::testing::Values(DialCase{"Connect", DialOutcome::Connect, "\r\nCONNECT 2400\r\n", "10\r"},
                      DialCase{"Busy", DialOutcome::Busy, "\r\nBUSY\r\n", "7\r"},
                      DialCase{"NoCarrier", DialOutcome::NoCarrier, "\r\nNO CARRIER\r\n", "3\r"},
                      DialCase{"NoDialtone", DialOutcome::NoDialtone, "\r\nNO DIALTONE\r\n", "6\r"},
                      DialCase{"NoAnswer", DialOutcome::NoAnswer, "\r\nNO ANSWER\r\n", "8\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// Echo is still on here, so the dial line itself comes back ahead of the result.
TEST_F(ModemTest, ConnectReportsTheConfiguredRate) {
    ModemOptions options;
    options.connectRate = 14400;
    Make(options);
    EXPECT_EQ(Send("ATDT1\r"), "ATDT1\r\r\nCONNECT 14400\r\n");
}

// The space and the hyphen are dropped from the number, and the greeting follows CONNECT in the
// same return value.
TEST_F(ModemTest, DialReachesTheServiceWithTheBareNumber) {
    service_.greeting = "Host Name: ";
    Make();
    EXPECT_EQ(Send("ATE0\r"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(Send("ATDT 555-1234\r"), "\r\nCONNECT 2400\r\nHost Name: ");
    ASSERT_EQ(service_.answered.size(), 1u);
    EXPECT_EQ(service_.answered[0], "5551234");
}

// The CR alone completes the dial, so the LF behind it arrives when the modem is already online.
// It must be swallowed there, or the service would receive "\nhi".
TEST_F(ModemTest, DialSentInTwoPiecesIsOneCommand) {
    Make();
    EXPECT_EQ(Send("ATDT"), "ATDT");
    EXPECT_EQ(Send("5551234\r\n"), "5551234\r\r\nCONNECT 2400\r\n");
    EXPECT_EQ(Send("hi"), "hi");  // the LF of CR LF is not data
    EXPECT_EQ(service_.received, "hi");
}

// Connect turned the modem's own echo off, so the text that comes back is the service's. CR and LF
// pass unchanged, as no line is being read in data mode.
TEST_F(ModemTest, DataModeEchoesThroughTheService) {
    Connect();
    EXPECT_EQ(Send("hello\r\n"), "hello\r\n");
    EXPECT_EQ(service_.received, "hello\r\n");
}

// Not even the echo comes back, and with no deadline set a caller has nothing to wait for.
TEST_F(ModemTest, SilentModemAnswersNothing) {
    ModemOptions options;
    options.silent = true;
    Make(options);
    EXPECT_EQ(Send("AT\r"), "");
    EXPECT_EQ(Send("ATDT5551234\r"), "");
    EXPECT_FALSE(modem_->carrier());
    EXPECT_FALSE(modem_->NextDeadline());
}

// The option outlasts both ATE1 and the reset in ATZ: each is confirmed, yet later bytes are still
// not echoed.
TEST_F(ModemTest, EchoOffModemNeverEchoes) {
    ModemOptions options;
    options.echoOff = true;
    Make(options);
    EXPECT_EQ(Send("ATE1\r"), "\r\nOK\r\n");
    EXPECT_EQ(Send("ATZE1V1\r"), "\r\nOK\r\n");
    EXPECT_EQ(Send("ATDT"), "");
}

// Two different values are set, so a fixed default could not pass both checks.
TEST_F(ModemTest, SpeakerSettingKept) {
    Make();
    Send("ATM0\r");
    EXPECT_EQ(modem_->speaker(), 0u);
    Send("ATM1\r");
    EXPECT_EQ(modem_->speaker(), 1u);
}

// Only 500 of the 1000 ms of silence have passed, so the pluses go straight through. The later
// wait shows that they are not taken for an escape afterwards.
TEST_F(ModemTest, EscapeNeedsSilenceBefore) {
    Connect();
    now_ += 500;
    EXPECT_EQ(Send("+++"), "+++");  // too soon after the CONNECT command: plain data
    now_ += 2000;
    EXPECT_EQ(modem_->Poll(), "");
    EXPECT_EQ(modem_->state(), ModemState::Online);
}

// Checks the edge of the guard time: nothing at 999 ms, the escape at 1000. The call stays up in
// OnlineCommand, and the pluses never reach the service.
TEST_F(ModemTest, EscapeWaitsOutTheGuardTimeAfter) {
    Connect();
    now_ += 1000;
    EXPECT_EQ(Send("+++"), "");  // held back: it may be the escape
    ASSERT_TRUE(modem_->NextDeadline());
    EXPECT_EQ(*modem_->NextDeadline(), now_ + 1000);
    now_ += 999;
    EXPECT_EQ(modem_->Poll(), "");
    now_ += 1;
    EXPECT_EQ(modem_->Poll(), "\r\nOK\r\n");
    EXPECT_EQ(modem_->state(), ModemState::OnlineCommand);
    EXPECT_TRUE(modem_->carrier());
    EXPECT_EQ(service_.received, "");
}

// The held pluses are released ahead of the byte that cancels them, so the service gets "+++a" in
// the order sent.
TEST_F(ModemTest, DataWithinTheGuardTimeCancelsTheEscape) {
    Connect();
    now_ += 1000;
    EXPECT_EQ(Send("+++"), "");
    now_ += 500;
    EXPECT_EQ(Send("a"), "+++a");
    now_ += 5000;
    EXPECT_EQ(modem_->Poll(), "");
    EXPECT_EQ(modem_->state(), ModemState::Online);
    EXPECT_EQ(service_.received, "+++a");
}

// The first plus is held at 1000 and is too old by 2100, so the "+" returned there is its echo,
// while the second is held in turn. The two at 2110 complete the escape, which falls due at 3110.
TEST_F(ModemTest, EscapeCharactersMustFollowEachOtherClosely) {
    Connect();
    now_ += 1000;
    EXPECT_EQ(Send("+"), "");
    now_ += 1100;
    EXPECT_EQ(Send("+"), "+");  // the first was data; this one may start an escape
    now_ += 10;
    EXPECT_EQ(Send("++"), "");
    now_ += 1000;
    EXPECT_EQ(modem_->Poll(), "\r\nOK\r\n");
}

// A fourth plus breaks the pattern, and all four are passed on at once instead of being held.
TEST_F(ModemTest, FourPlusesAreData) {
    Connect();
    now_ += 1000;
    EXPECT_EQ(Send("++++"), "++++");
    now_ += 2000;
    EXPECT_EQ(modem_->Poll(), "");
}

// The first OK belongs to the escape, the second to AT. If the overdue escape were not settled
// first, AT would cancel it and pass as data.
TEST_F(ModemTest, EscapeDueBeforeNextBytesComesFirst) {
    Connect();
    now_ += 1000;
    Send("+++");
    now_ += 1500;  // nobody polled: the next bytes still find the escape done
    EXPECT_EQ(Send("AT\r"), "\r\nOK\r\n\r\nOK\r\n");
}

// The service is told of the hangup once, and the modem goes on taking commands.
TEST_F(ModemTest, HangupAfterEscape) {
    Connect();
    ASSERT_EQ(Escape(), "\r\nOK\r\n");
    EXPECT_EQ(Send("ATH\r"), "\r\nOK\r\n");
    EXPECT_FALSE(modem_->carrier());
    EXPECT_EQ(service_.hangups, 1);
    EXPECT_EQ(Send("AT\r"), "\r\nOK\r\n");
}

// The refused dial must leave the call standing: ATO returns to it, and the service sees no
// hangup.
TEST_F(ModemTest, OnlineAgainAfterEscape) {
    Connect();
    ASSERT_EQ(Escape(), "\r\nOK\r\n");
    EXPECT_EQ(Send("ATDT1\r"), "\r\nERROR\r\n");  // already in a call
    EXPECT_EQ(Send("ATO\r"), "\r\nCONNECT 2400\r\n");
    EXPECT_EQ(Send("data"), "data");
    EXPECT_EQ(service_.hangups, 0);
}

// The trace marks the moments a test may wait for: the carrier, the first
// byte the computer sends online (once per call) and each command obeyed.
TEST_F(ModemTest, TraceMarksCarrierFirstDataAndCommands) {
    std::vector<std::string> traced;
    Make().SetTrace([&](const std::string& line) { traced.push_back(line); });
    Send("ATE0\r");
    Send("ATDT5551234\r");
    Send("user");
    Send("name");
    ASSERT_EQ(Escape(), "\r\nOK\r\n");
    Send("ATH\r");
    Send("ATDT5551234\r");
    Send("again");
    // "user" and "name" share one "data" mark, and the second call gets its own. The pluses of the
    // escape add none.
    EXPECT_EQ(traced, (std::vector<std::string>{"command: ATE0", "command: ATDT5551234",
                                                "connected", "data", "escape", "command: ATH",
                                                "command: ATDT5551234", "connected", "data"}));
}

// No echo precedes this OK, because echo was still off while the line came in; the reset turns it
// on for the next line.
TEST_F(ModemTest, ResetInACallHangsUp) {
    Connect();
    ASSERT_EQ(Escape(), "\r\nOK\r\n");
    EXPECT_EQ(Send("ATZ\r"), "\r\nOK\r\n");
    EXPECT_TRUE(modem_->echo());  // factory settings
    EXPECT_FALSE(modem_->carrier());
    EXPECT_EQ(service_.hangups, 1);
}

// One unit of S12 is 20 ms, so 5 gives 100 and the default of 50 gives 1000. The escape is then
// timed with the short guard, and AT&F brings the default back.
TEST_F(ModemTest, GuardRegisterChangesTheGuardTime) {
    Make();
    Send("ATE0S12=5\r");
    EXPECT_EQ(modem_->guardMs(), 100u);
    ASSERT_EQ(Send("ATDT1\r"), "\r\nCONNECT 2400\r\n");
    now_ += 100;
    EXPECT_EQ(Send("+++"), "");
    now_ += 100;
    EXPECT_EQ(modem_->Poll(), "\r\nOK\r\n");
    EXPECT_EQ(Send("AT&F\r"), "\r\nOK\r\n");
    EXPECT_EQ(modem_->guardMs(), 1000u);
}

// ATH and ATH0 get no reply at all, not even ERROR, and the call stays up.
TEST_F(ModemTest, IgnoreAthConfirmsEscapeButNotHangup) {
    ModemOptions options;
    options.ignoreHangup = true;
    Connect(options);
    ASSERT_EQ(Escape(), "\r\nOK\r\n");
    EXPECT_EQ(Send("ATH\r"), "");
    EXPECT_EQ(Send("ATH0\r"), "");
    EXPECT_TRUE(modem_->carrier());
    EXPECT_EQ(service_.hangups, 0);
    EXPECT_EQ(Send("AT\r"), "\r\nOK\r\n");  // other commands still work
}

// The pluses are not held back, so Send returns them at once and the later Poll adds nothing.
TEST_F(ModemTest, IgnoreEscapePassesPlusesOnAsData) {
    ModemOptions options;
    options.ignoreEscape = true;
    Connect(options);
    EXPECT_EQ(Escape(), "+++");  // the service's echo, and no OK
    EXPECT_EQ(modem_->state(), ModemState::Online);
    EXPECT_EQ(service_.received, "+++");
    EXPECT_TRUE(modem_->carrier());
}

// "abc" uses three of the five bytes, so "de" still passes and the carrier drops before "fgh".
// Those three must not linger in the command line, or the next AT would not be recognised.
TEST_F(ModemTest, DropAfterCutsTheCarrier) {
    ModemOptions options;
    options.dropAfter = 5;
    Connect(options);
    EXPECT_EQ(Send("abc"), "abc");
    EXPECT_EQ(Send("defgh"), "de\r\nNO CARRIER\r\n");
    EXPECT_EQ(modem_->state(), ModemState::Command);
    EXPECT_EQ(service_.hangups, 1);
    EXPECT_EQ(Send("AT\r"), "\r\nOK\r\n");
    // The count starts again with the next call.
    ASSERT_EQ(Send("ATDT1\r"), "\r\nCONNECT 2400\r\n");
    // Four bytes stay below the limit of five; had the old count gone on, the carrier would have
    // dropped here.
    EXPECT_EQ(Send("1234"), "1234");
}

// Zero is a real limit, not a way to switch the drop off: CONNECT is still reported, then the
// carrier is lost before any data.
TEST_F(ModemTest, DropAfterZeroLosesTheCarrierAtOnce) {
    ModemOptions options;
    options.dropAfter = 0;
    Make(options);
    Send("ATE0\r");
    EXPECT_EQ(Send("ATDT1\r"), "\r\nCONNECT 2400\r\n\r\nNO CARRIER\r\n");
    EXPECT_FALSE(modem_->carrier());
}

// The clock stands at 0, so the result is due at exactly 500. The LF after the CR must not count
// as a key, since a byte sent while dialing aborts the call.
TEST_F(ModemTest, DialDelayDefersTheResult) {
    ModemOptions options;
    options.dialDelayMs = 500;
    Make(options);
    Send("ATE0\r");
    EXPECT_EQ(Send("ATDT1\r\n"), "");
    EXPECT_EQ(modem_->state(), ModemState::Dialing);
    ASSERT_TRUE(modem_->NextDeadline());
    EXPECT_EQ(*modem_->NextDeadline(), 500u);
    now_ = 499;
    EXPECT_EQ(modem_->Poll(), "");
    now_ = 500;
    EXPECT_EQ(modem_->Poll(), "\r\nCONNECT 2400\r\n");
}

// The poll past the original deadline makes sure the aborted dial does not connect late.
TEST_F(ModemTest, KeyAbortsADial) {
    ModemOptions options;
    options.dialDelayMs = 500;
    Make(options);
    Send("ATE0\r");
    Send("ATDT1\r");
    EXPECT_EQ(Send("x"), "\r\nNO CARRIER\r\n");
    now_ = 1000;
    EXPECT_EQ(modem_->Poll(), "");
    EXPECT_FALSE(modem_->carrier());
}

// The bare OK without an echo proves that ATE0 is still in force after the line closed.
TEST_F(ModemTest, LineClosedEndsTheCall) {
    Connect();
    modem_->LineClosed();
    EXPECT_FALSE(modem_->carrier());
    EXPECT_EQ(service_.hangups, 1);
    EXPECT_EQ(Send("AT\r"), "\r\nOK\r\n");  // settings survive, like DTR with &D2
}

// At rate 1.0 one noise byte follows each data byte, so 8 bytes become 16 and the data sits at the
// even places: first[0] is 'a', first[2] is 'b'. The size is asserted first because the loop
// indexes up to 14.
TEST_F(ModemTest, NoiseIsRepeatableForASeed) {
    ModemOptions options;
    options.noiseRate = 1.0;
    options.seed = 7;
    Connect(options);
    std::string first = Send("abcdefgh");
    ASSERT_EQ(first.size(), 16u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(first[2 * i], "abcdefgh"[i]);

    RecordingService other;
    // Built directly, since Make would replace the first modem. It gets the same options and the
    // same commands, so its noise must match byte for byte.
    HayesModem again(options, other, [] { return uint64_t{0}; });
    again.Receive("ATE0\r");
    again.Receive("ATDT5551234\r");
    EXPECT_EQ(again.Receive("abcdefgh"), first);
}

// With the default options, 200 bytes come back with nothing added or changed.
TEST_F(ModemTest, NoNoiseAtRateZero) {
    Connect();
    EXPECT_EQ(Send(std::string(200, 'x')), std::string(200, 'x'));
}

}  // namespace
