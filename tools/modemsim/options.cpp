// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/options.h"

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "tools/modemsim/option_table.h"
#include "tools/modemsim/service_options.h"
#include "tools/modemsim/service_registry.h"

namespace modemsim {

namespace {

// Turns the argument list into a SimulatorConfig in one walk from left to right. An argument is
// offered first to the plain flags, then to the service options, then to the table of options with
// a value, and one that nobody takes is an error. Values go straight into the config as they are
// read, so a later option overwrites an earlier one and a failed parse leaves the config partly
// filled. Two steps wait for the end of the walk, because they need the final settings: deriving
// the connect rate and loading the quotes file.
constexpr uint32_t kNominalRate = 2400;  // what CONNECT reports on an unpaced line

// Accepts a chance from 0 to 1 that fills the whole text: "0.25" passes, "0.25x" fails because
// strtod stops at the x. The empty text needs its own test, since strtod then leaves `end` on the
// terminating NUL as if all had been read. errno is cleared first because strtod does not reset it
// on success. "nan" fails too, as its comparisons are false. `value` is written even when the
// result is false.
bool ParseRate(const std::string& text, double& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && errno == 0 && *end == '\0' && value >= 0.0 && value <= 1.0;
}

struct Flag {
    const char* name;
    std::function<void(SimulatorConfig&)> apply;
};

// The first four entries write the same field, so the last one given wins: "--busy --no-answer"
// ends with NoAnswer. The others each set a bool of their own and can be combined freely.
const Flag kFlags[] = {
    {"--busy", [](SimulatorConfig& c) { c.modem.dialOutcome = DialOutcome::Busy; }},
    {"--no-carrier", [](SimulatorConfig& c) { c.modem.dialOutcome = DialOutcome::NoCarrier; }},
    {"--no-dialtone", [](SimulatorConfig& c) { c.modem.dialOutcome = DialOutcome::NoDialtone; }},
    {"--no-answer", [](SimulatorConfig& c) { c.modem.dialOutcome = DialOutcome::NoAnswer; }},
    {"--silent", [](SimulatorConfig& c) { c.modem.silent = true; }},
    {"--echo-off", [](SimulatorConfig& c) { c.modem.echoOff = true; }},
    {"--ignore-ath", [](SimulatorConfig& c) { c.modem.ignoreHangup = true; }},
    {"--ignore-escape", [](SimulatorConfig& c) { c.modem.ignoreEscape = true; }},
    {"--exit-on-stdin-eof", [](SimulatorConfig& c) { c.exitOnStdinEof = true; }},
    {"--trace", [](SimulatorConfig& c) { c.trace = true; }},
};

const ValuedOption<SimulatorConfig> kValued[] = {
    {"--link",
     [](SimulatorConfig& c, const std::string& v) {
         c.linkPath = v;
         return !v.empty();
     }},
    {"--service",
     [](SimulatorConfig& c, const std::string& v) {
         // Stored before it is checked, so the config holds the name even when the callback
         // returns false.
         c.service = v;
         return IsServiceName(v);
     }},
    {"--drop-after",
     [](SimulatorConfig& c, const std::string& v) {
         return ParseUnsignedInto(v, INT64_MAX, c.modem.dropAfter);
     }},
    {"--noise",
     [](SimulatorConfig& c, const std::string& v) { return ParseRate(v, c.modem.noiseRate); }},
    {"--seed", [](SimulatorConfig& c,
                  const std::string& v) { return ParseUnsignedInto(v, UINT32_MAX, c.modem.seed); }},
    {"--rate",
     [](SimulatorConfig& c, const std::string& v) {
         uint64_t n;
         // At the BPS/10 pacing of the usage text, a rate from 1 to 9 would come to less than one
         // byte a second, so it is refused. 0 stays allowed because it means unpaced: 0 and 10
         // pass, 9 fails.
         if (!ParseUnsigned(v, 10000000, n) || (n != 0 && n < 10)) return false;
         c.rate = static_cast<uint32_t>(n);
         return true;
     }},
    {"--answer-speed",
     [](SimulatorConfig& c, const std::string& v) {
         uint64_t n;
         // 0 is refused here because in the config it stands for "any speed"; accepting it would
         // quietly turn the filter off.
         if (!ParseUnsigned(v, 4000000, n) || n == 0) return false;
         c.answerSpeed = static_cast<uint32_t>(n);
         return true;
     }},
    {"--guard", [](SimulatorConfig& c,
                   const std::string& v) { return ParseUnsignedInto(v, 5100, c.modem.guardMs); }},
    {"--dial-delay",
     [](SimulatorConfig& c, const std::string& v) {
         return ParseUnsignedInto(v, 600000, c.modem.dialDelayMs);
     }},
};

// Matches the whole argument and uses up no value, which is why it needs no index, unlike the
// option takers that may step over one.
bool TakeFlag(const std::string& arg, SimulatorConfig& config) {
    for (const Flag& flag : kFlags) {
        if (arg != flag.name) continue;
        flag.apply(config);
        return true;
    }
    return false;
}

}  // namespace

ParseOutcome ParseCommandLine(const std::vector<std::string>& args, SimulatorConfig& config,
                              std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help counts only once the walk gets to it: "--busy --help" gives Help, while an unknown
        // argument before it gives Error. Returning here also skips the connect rate and the
        // quotes file.
        if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
        if (TakeFlag(arg, config)) continue;
        // `i` goes in by reference so that an option can step over its value; the loop's own ++i
        // then moves to the next option. `arg` was bound before that and still names the option.
        OptionResult result = TakeServiceOption(args, i, config.serviceSettings, error);
        if (result == OptionResult::NotMine)
            result = TakeValuedOption(kValued, args, i, config, error);
        if (result == OptionResult::Error) return ParseOutcome::Error;
        if (result == OptionResult::NotMine) {
            error = "unknown argument: " + arg;
            return ParseOutcome::Error;
        }
    }
    // Done after the loop, so the place of --rate among the arguments does not matter. Without it
    // connectRate becomes 2400 while config.rate stays 0; with "--rate 9600" both are 9600.
    config.modem.connectRate = config.rate != 0 ? config.rate : kNominalRate;
    // When --quotes is given more than once, only the last path is read.
    if (!LoadServiceQuotes(config.serviceSettings, error)) return ParseOutcome::Error;
    return ParseOutcome::Run;
}

// The service names and the service section are fetched by call, but the defaults are typed into
// the text. A change to kNominalRate or to the default service must be repeated here by hand.
std::string UsageText() {
    return "usage: modemsim [options]\n"
           "A Hayes modem on a pseudo-terminal. The first line of output names the device\n"
           "to open (\"device: /dev/pts/N\"); closing it ends a call, like dropping DTR (a\n"
           "close shorter than a few milliseconds may go unseen), and the modem keeps\n"
           "serving when it is opened again. Commands: AT, E0/E1, V0/V1, Q0/Q1, M0-M3, X, L, H, Z, "
           "O, &F, &C,\n"
           "&D, &K, &W, Sn=v, Sn? (S12 is the escape guard time in 1/50 s), DT/DP number.\n"
           "Data mode connects the line to a service; +++ with its guard times returns to\n"
           "command mode.\n"
           "\n"
           "  --link PATH          also make PATH a symlink to the device (removed on exit)\n"
           "  --service NAME       the service calls reach: " +
           ServiceNames() +
           " (default echo)\n"
           "  --rate BPS           pace output at BPS/10 bytes a second and report CONNECT BPS;\n"
           "                       default unpaced, reporting CONNECT 2400\n"
           "  --answer-speed BPS   hear commands only while the computer has set the line to\n"
           "                       BPS bits per second (anything else reads as noise)\n"
           "  --guard MS           escape guard time in milliseconds (default 1000)\n"
           "  --dial-delay MS      time from a dial command to its result (default 0)\n"
           "faults:\n"
           "  --busy               dials are answered BUSY\n"
           "  --no-carrier         dials are answered NO CARRIER\n"
           "  --no-dialtone        dials are answered NO DIALTONE\n"
           "  --no-answer          dials are answered NO ANSWER\n"
           "  --silent             the modem answers nothing at all, not even an echo\n"
           "  --echo-off           commands are never echoed (E1 has no effect)\n"
           "  --ignore-ath         ATH is echoed but never answered or obeyed\n"
           "  --ignore-escape      online, \"+++\" is passed on as data, never an escape\n"
           "  --drop-after N       the carrier drops after N data bytes to the computer\n"
           "                       (NO CARRIER, back to command mode)\n"
           "  --noise RATE         after each data byte, a random byte with chance RATE (0-1)\n"
           "  --seed N             seed of the noise (default 1, so runs repeat)\n" +
           ServiceUsageText() +
           "other:\n"
           "  --exit-on-stdin-eof  end when standard input closes\n"
           "  --trace              print \"escape\" for each escape to command mode,\n"
           "                       \"command: LINE\" for each command line obeyed,\n"
           "                       \"connected\" when a dial brings a carrier and\n"
           "                       \"data\" for the first byte the computer sends online\n"
           "  --help               this text\n"
           "  --version            the version of the simulator\n"
           "SIGTERM, SIGINT and SIGHUP end it cleanly.\n";
}

}  // namespace modemsim
