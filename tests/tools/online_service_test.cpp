// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated online services on their own, with a clock of the test's: the
// log-on dialogues line by line, the quote replies, and each host fault.
#include <gtest/gtest.h>

#include <memory>

#include "tools/modemsim/cis_service.h"
#include "tools/modemsim/delphi_service.h"

using namespace modemsim;

namespace {

// Holds typed conversations with both services through the LineService interface. Make builds a
// service from these settings, answers the call and keeps the greeting; Say types one line with
// its carriage return and gives back what the service sends at once. The dialogue moves on with
// the lines typed, so the order of the Say calls matters and a test has to log on before it gives
// commands. Time stands still unless a test changes now.
ServiceSettings Settings(ServiceFaults faults = {}) {
    ServiceSettings settings;
    settings.user = "70000,100";
    settings.password = "pw";
    std::string error;
    // One price is decimal and without a volume, the other in eighths with one, so the quote tests
    // see both forms.
    ParseQuotes("XRBP 155.00\nEDA 154 7/8 volume=12500\n", settings.quotes, error);
    settings.faults = faults;
    return settings;
}

class Service : public ::testing::Test {
  protected:
    // The clock lambda reads the fixture's member at every call, so setting now later is seen by a
    // service already built.
    template <typename S>
    void Make(ServiceFaults faults = {}) {
        service = std::make_unique<S>(Settings(faults), [this] { return now; });
        greeting = service->Answer("5551234");
    }
    std::string Say(const std::string& line) { return service->Receive(line + "\r"); }

    uint64_t now = 1000;
    std::unique_ptr<LineService> service;
    std::string greeting;
};

TEST_F(Service, CisLogsOnAsTheScriptExpects) {
    Make<CisService>();
    EXPECT_EQ(greeting, "");
    // This service is silent when it answers; the caller's first return brings the prompt.
    EXPECT_EQ(Say(""), "\r\nHost Name: ");
    EXPECT_EQ(Say("CIS"), "CIS\r\nUser ID: ");
    // An ID other than the one in the settings is refused and asked for again, without ending the
    // call.
    EXPECT_EQ(Say("70000,1"), "70000,1\r\n?? LOGISX - Illegal syntax - try again\r\nUser ID: ");
    EXPECT_EQ(Say("70000,100"), "70000,100\r\nPassword: ");
    EXPECT_EQ(Say("nope"), "\r\nPassword: ") << "the password is never echoed";
    EXPECT_EQ(Say("pw"), "\r\nCompuServe Information Service\r\n\r\n! ");
    for (const char* command :
         {"set brief off", "set clear off", "set terminal vt100", "set character ascii"})
        EXPECT_EQ(Say(command), std::string(command) + "\r\n! ");
    EXPECT_FALSE(service->CallEnded());
}

TEST_F(Service, CisQuoteServiceAndSignOff) {
    Make<CisService>();
    for (const char* line : {"", "CIS", "70000,100", "pw"}) Say(line);
    EXPECT_EQ(Say("go quotes"), "go quotes\r\n\r\nCompuServe MicroQuote\r\n\r\nEnter symbol: ");
    // The blank after the symbol does not spoil the lookup, and the price is shown in eighths as
    // it was given.
    std::string reply = Say("EDA ");
    EXPECT_NE(reply.find("\r\nEDA       154 7/8    154 7/8"), std::string::npos) << reply;
    EXPECT_NE(reply.find("    12500\r\n"), std::string::npos) << reply;
    EXPECT_EQ(Say("XRQQ"), "XRQQ\r\n?? Symbol not found: XRQQ\r\n\r\nEnter symbol: ");
    EXPECT_EQ(Say("/exit"), "/exit\r\n! ");
    EXPECT_EQ(Say("bye"), "bye\r\nThank you for using CompuServe\r\nOff at 10:00 EST\r\n");
    EXPECT_TRUE(service->CallEnded());
    // Hanging up clears the ended state, so the same object can take another call.
    service->HangUp();
    EXPECT_FALSE(service->CallEnded());
}

TEST_F(Service, CisNewsSectionsHeadlinesAndStories) {
    Make<CisService>();
    for (const char* line : {"", "CIS", "70000,100", "pw"}) Say(line);
    EXPECT_EQ(Say("go news business"),
              "go news business\r\n\r\nBUSINESS NEWS\r\n\r\n 1 Dollar firm against the pound\r\n"
              " 2 Chip maker raises forecast\r\n 3 Airline merger cleared\r\n\r\nEnter choice: ");
    EXPECT_EQ(Say("2"),
              "2\r\n\r\nChip maker raises forecast\r\n\r\nOrders rose for the third quarter in a "
              "row.\r\n\r\nEnter choice: ");
    EXPECT_EQ(Say("9"), "9\r\n?? Choice not on the menu\r\n\r\nEnter choice: ");
    // An empty line leaves the menu for the command prompt.
    EXPECT_EQ(Say(""), "\r\n! ");
}

TEST_F(Service, CisThirdWrongPasswordEndsTheCall) {
    Make<CisService>();
    // "a" and "b" are the first two wrong passwords, which leave the call open; the third one
    // below ends it.
    for (const char* line : {"", "CIS", "70000,100", "a", "b"}) Say(line);
    EXPECT_FALSE(service->CallEnded());
    Say("c");
    EXPECT_TRUE(service->CallEnded());
}

TEST_F(Service, DelphiLogsOnWithItsOwnDialogue) {
    Make<DelphiService>();
    EXPECT_EQ(greeting, "\r\nWelcome to DELPHI\r\nDELPHI Internet Services\r\n\r\nUsername: ");
    EXPECT_EQ(Say("someone"), "someone\r\nNo such member name\r\nUsername: ");
    EXPECT_EQ(Say("70000,100"), "70000,100\r\nPassword: ");
    EXPECT_EQ(Say("bad"), "\r\nPassword incorrect\r\nUsername: ");
    // After a wrong password this service goes back to the user name, so both have to be typed
    // again.
    Say("70000,100");
    EXPECT_EQ(Say("pw"), "\r\nLast login: never\r\n\r\nMAIN> ");
    EXPECT_EQ(Say("quotes"), "quotes\r\n\r\nDELPHI Business Quotes\r\n\r\nQUOTE> ");
    // The symbol is typed in small letters, yet found and shown in capitals.
    std::string reply = Say("xrbp");
    EXPECT_NE(reply.find("\r\nSymbol: XRBP\r\n  Last      155.00\r\n"), std::string::npos) << reply;
    // The table gives no volume for XRBP, so it is reported as 0.
    EXPECT_NE(reply.find("  Volume    0\r\n\r\nQUOTE> "), std::string::npos) << reply;
    EXPECT_EQ(Say("NONE"), "NONE\r\nNo quote for NONE\r\n\r\nQUOTE> ");
    EXPECT_EQ(Say("exit"), "exit\r\nMAIN> ");
    Say("bye");
    EXPECT_TRUE(service->CallEnded());
}

TEST_F(Service, SlowHostAnswersAfterItsDelayEchoAtOnce) {
    ServiceFaults faults;
    faults.slowHostMs = 500;
    Make<CisService>(faults);
    EXPECT_EQ(Say("x"), "x\r\n");
    ASSERT_TRUE(service->NextDeadline().has_value());
    // The line was typed at 1000 and the host takes 500 ms, so the rest is due at 1500: nothing at
    // 1499, the prompt at 1500.
    EXPECT_EQ(*service->NextDeadline(), 1500u);
    now = 1499;
    EXPECT_EQ(service->Poll(now), "");
    now = 1500;
    EXPECT_EQ(service->Poll(now), "Host Name: ");
    EXPECT_FALSE(service->NextDeadline().has_value());
}

TEST_F(Service, SilentHostSaysNothing) {
    ServiceFaults faults;
    faults.silentHost = true;
    Make<DelphiService>(faults);
    EXPECT_EQ(greeting, "");
    EXPECT_EQ(Say("70000,100"), "");
    // Without a deadline, a loop that sleeps until the next one is not woken for this host.
    EXPECT_FALSE(service->NextDeadline().has_value());
}

TEST_F(Service, WrongPromptsAreNotTheExpectedOnes) {
    ServiceFaults faults;
    faults.wrongPrompts = true;
    Make<CisService>(faults);
    // Only the wording differs from the normal "Host Name: "; the order of the dialogue stays the
    // same.
    EXPECT_EQ(Say(""), "\r\nHost: ");
    EXPECT_EQ(Say("CIS"), "CIS\r\nUserid: ");
}

TEST_F(Service, CarrierLostWhenTheQuoteAfterTheLimitIsAsked) {
    ServiceFaults faults;
    // With a limit of 1, XRBP uses it up, NONE is not found and does not count, and EDA is the
    // request that loses the carrier.
    faults.dropAfterQuotes = 1;
    Make<DelphiService>(faults);
    for (const char* line : {"70000,100", "pw", "quotes"}) Say(line);
    EXPECT_NE(Say("XRBP").find("Symbol: XRBP"), std::string::npos);
    EXPECT_FALSE(service->CallEnded());
    EXPECT_EQ(Say("NONE"), "NONE\r\nNo quote for NONE\r\n\r\nQUOTE> ") << "no quote, no count";
    Say("EDA");
    EXPECT_TRUE(service->CallEnded());
}

TEST_F(Service, LineNoiseIsJunkLinesWithoutLettersOrDigits) {
    ServiceFaults faults;
    faults.lineNoise = true;
    Make<DelphiService>(faults);
    for (const char* line : {"70000,100", "pw", "quotes"}) Say(line);
    std::string reply = Say("XRBP");
    // The echo of the typed symbol comes first, with no noise before it.
    ASSERT_EQ(reply.find("XRBP\r\n"), 0u);
    size_t lines = 0, junk = 0;
    // Steps over both characters of each line end found, so none is counted twice.
    for (size_t at = 0; (at = reply.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    // Counts characters that the plain quote block does not have. The cast is needed because a
    // signed char would never reach 0x80.
    for (char c : reply)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0' || c == '~' || c == '{') ++junk;
    EXPECT_GT(junk, 0u);
    EXPECT_GT(lines, 20u) << "a junk line after every line of the block";
    // The noise goes between the lines; a real line is still found whole.
    EXPECT_NE(reply.find("  Last      155.00\r\n"), std::string::npos);
}

}  // namespace
