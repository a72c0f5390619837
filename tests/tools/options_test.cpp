// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/options.h"

#include <gtest/gtest.h>

using namespace modemsim;

namespace {

// Passes argument lists to ParseCommandLine and checks the outcome, the fields filled in the
// config and, where it matters, the exact error text. This helper drops that text for tests that
// need only the outcome. The usage text is searched for parts, not compared whole. The tests with
// a quotes file write it to the directory named by TAZU_WINDIR, which has to be set.
ParseOutcome Parse(std::vector<std::string> args, SimulatorConfig& config) {
    std::string error;
    return ParseCommandLine(args, config, error);
}

TEST(OptionsTest, DefaultsAreAnUnpacedWellBehavedModem) {
    SimulatorConfig config;
    ASSERT_EQ(Parse({}, config), ParseOutcome::Run);
    // Zero means no pacing, while the modem still reports 2400 in its CONNECT line.
    EXPECT_EQ(config.rate, 0u);
    EXPECT_EQ(config.modem.connectRate, 2400u);
    EXPECT_EQ(config.modem.guardMs, 1000u);
    EXPECT_EQ(config.modem.dialOutcome, DialOutcome::Connect);
    // -1 means that the carrier is not dropped. It exists only as the default, since "--drop-after
    // -1" is refused on the command line.
    EXPECT_EQ(config.modem.dropAfter, -1);
    EXPECT_EQ(config.service, "echo");
}

TEST(OptionsTest, EveryOptionReachesItsField) {
    SimulatorConfig config;
    ASSERT_EQ(Parse({"--link", "tty0", "--busy", "--silent", "--echo-off", "--ignore-ath",
                     "--drop-after", "12", "--noise", "0.25", "--seed", "9", "--rate", "9600",
                     "--guard", "200", "--dial-delay", "300", "--exit-on-stdin-eof"},
                    config),
              ParseOutcome::Run);
    EXPECT_EQ(config.linkPath, "tty0");
    EXPECT_EQ(config.modem.dialOutcome, DialOutcome::Busy);
    EXPECT_TRUE(config.modem.silent);
    EXPECT_TRUE(config.modem.echoOff);
    EXPECT_TRUE(config.modem.ignoreHangup);
    EXPECT_EQ(config.modem.dropAfter, 12);
    EXPECT_DOUBLE_EQ(config.modem.noiseRate, 0.25);
    EXPECT_EQ(config.modem.seed, 9u);
    EXPECT_EQ(config.rate, 9600u);
    // The one --rate value sets both the pacing of the output and the speed named in CONNECT.
    EXPECT_EQ(config.modem.connectRate, 9600u);
    EXPECT_EQ(config.modem.guardMs, 200u);
    EXPECT_EQ(config.modem.dialDelayMs, 300u);
    EXPECT_TRUE(config.exitOnStdinEof);
}

TEST(OptionsTest, DialFaults) {
    const std::pair<const char*, DialOutcome> cases[] = {
        {"--no-carrier", DialOutcome::NoCarrier},
        {"--no-dialtone", DialOutcome::NoDialtone},
        {"--no-answer", DialOutcome::NoAnswer},
    };
    for (const auto& [flag, outcome] : cases) {
        // A new config for each row, so that an outcome left by the row before cannot make this
        // one pass.
        SimulatorConfig config;
        ASSERT_EQ(Parse({flag}, config), ParseOutcome::Run) << flag;
        EXPECT_EQ(config.modem.dialOutcome, outcome) << flag;
    }
}

TEST(OptionsTest, BadArgumentsAreRefused) {
    // Covers an unknown option, a missing value, words for numbers, numbers out of range, an
    // unknown service and an empty path. The seed 99999999999 does not fit in 32 bits.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},       {"--rate"},
        {"--rate", "fast"},     {"--rate", "5"},
        {"--drop-after", "-1"}, {"--noise", "1.5"},
        {"--noise", "x"},       {"--service", "nope"},
        {"--link", ""},         {"--seed", "99999999999"},
    };
    for (const auto& args : cases) {
        SimulatorConfig config;
        std::string error;
        EXPECT_EQ(ParseCommandLine(args, config, error), ParseOutcome::Error) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(OptionsTest, AnswerSpeedTakesAPositiveNumber) {
    SimulatorConfig config;
    ASSERT_EQ(Parse({"--answer-speed", "14400"}, config), ParseOutcome::Run);
    EXPECT_EQ(config.answerSpeed, 14400u);
    // The last value is a proper positive number, so there is an upper limit too.
    for (const char* bad : {"0", "fast", "-9600", "99999999"}) {
        SimulatorConfig refused;
        std::string error;
        EXPECT_EQ(ParseCommandLine({"--answer-speed", bad}, refused, error), ParseOutcome::Error)
            << bad;
    }
}

TEST(OptionsTest, HelpListsEveryOption) {
    SimulatorConfig config;
    // Help wins even when a valid option stands before it.
    EXPECT_EQ(Parse({"--busy", "--help"}, config), ParseOutcome::Help);
    std::string help = UsageText();
    // This list is kept by hand: a new option is checked only once it is added here.
    for (const char* option :
         {"--link", "--service", "--rate", "--guard", "--dial-delay", "--busy", "--no-carrier",
          "--no-dialtone", "--no-answer", "--silent", "--echo-off", "--ignore-ath", "--drop-after",
          "--noise", "--seed", "--exit-on-stdin-eof", "--trace", "--answer-speed", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace

namespace {

TEST(OptionsTest, ServiceOptionsReachTheirFields) {
    std::string path = std::string(getenv("TAZU_WINDIR")) + "/options-quotes.txt";
    FILE* file = fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("XRBP 155.00\n", file);
    // Closing writes the buffered text out, and the file has to be complete before Parse reads it.
    fclose(file);
    SimulatorConfig config;
    ASSERT_EQ(Parse({"--service", "cis", "--user", "70000,100", "--password", "pw", "--quotes",
                     path, "--wrong-prompts", "--silent-host", "--drop-after-quotes", "2",
                     "--line-noise", "--noise-seed", "5", "--slow-host", "250"},
                    config),
              ParseOutcome::Run);
    const ServiceSettings& s = config.serviceSettings;
    EXPECT_EQ(config.service, "cis");
    EXPECT_EQ(s.user, "70000,100");
    EXPECT_EQ(s.password, "pw");
    // The table is already filled when Parse returns, so the file is read during parsing and not
    // when the service starts.
    EXPECT_NE(s.quotes.Find("XRBP"), nullptr);
    EXPECT_TRUE(s.faults.wrongPrompts);
    EXPECT_TRUE(s.faults.silentHost);
    EXPECT_EQ(s.faults.dropAfterQuotes, 2);
    EXPECT_TRUE(s.faults.lineNoise);
    EXPECT_EQ(s.faults.seed, 5u);
    EXPECT_EQ(s.faults.slowHostMs, 250u);
}

TEST(OptionsTest, BadQuotesFileIsAUsageError) {
    std::string path = std::string(getenv("TAZU_WINDIR")) + "/bad-quotes.txt";
    FILE* file = fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("XRBP 155.00\nEDA x\n", file);
    fclose(file);
    SimulatorConfig config;
    std::string error;
    EXPECT_EQ(ParseCommandLine({"--service", "delphi", "--quotes", path}, config, error),
              ParseOutcome::Error);
    EXPECT_EQ(error, "--quotes " + path + ": line 2: bad price 'x'");
    // The same error string is used again; the exact comparison below also shows that the new
    // message replaces the old one.
    EXPECT_EQ(ParseCommandLine({"--slow-host", "soon"}, config, error), ParseOutcome::Error);
    EXPECT_EQ(error, "bad value for --slow-host: soon");
    // The option stands last with nothing after it, which gets other words than a value that
    // cannot be read.
    EXPECT_EQ(ParseCommandLine({"--user"}, config, error), ParseOutcome::Error);
    EXPECT_EQ(error, "--user needs a value");
}

TEST(OptionsTest, HelpDocumentsTheServicesAndTheirFaults) {
    std::string help = UsageText();
    // Some of these are texts that the services send, also compared in their own tests, so a
    // change of wording has to be made in the help as well.
    for (const char* part :
         {"--service NAME", "echo, cis, delphi", "--user ID", "--password PW", "--quotes FILE",
          "154 7/8", "--wrong-prompts", "--silent-host", "--drop-after-quotes N", "--line-noise",
          "--slow-host MS", "?? LOGISX - Illegal syntax - try again", "Enter symbol: ", "QUOTE> "})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
