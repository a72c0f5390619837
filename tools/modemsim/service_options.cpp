// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/service_options.h"

#include <cstdint>

namespace modemsim {

namespace {

// Takes the options that belong to the simulated online services and supplies their part of the
// help text. TakeServiceOption looks for a fault flag first, then in the table of options with a
// value, and reports NotMine so that the caller can go on to its own table. Both tables write into
// one ServiceSettings. --quotes only notes a path during the walk; LoadServiceQuotes reads the
// file afterwards, so it has to be called once the arguments are used up.
constexpr uint64_t kMaxDelayMs = 600000;

struct ServiceFlag {
    const char* name;
    // A pointer to member, so a row can name the fault it sets before there is a ServiceFaults
    // object to set it in. A new on/off fault needs only a bool member and a row in the table
    // below.
    bool ServiceFaults::*flag;
};

const ServiceFlag kServiceFlags[] = {
    {"--wrong-prompts", &ServiceFaults::wrongPrompts},
    {"--silent-host", &ServiceFaults::silentHost},
    {"--line-noise", &ServiceFaults::lineNoise},
};

const ValuedOption<ServiceSettings> kServiceValued[] = {
    {"--user",
     [](ServiceSettings& s, const std::string& v) {
         s.user = v;
         return !v.empty();
     }},
    {"--password",
     [](ServiceSettings& s, const std::string& v) {
         s.password = v;
         return !v.empty();
     }},
    {"--quotes",
     [](ServiceSettings& s, const std::string& v) {
         s.quotesPath = v;
         // An empty path has to be refused, because LoadServiceQuotes takes it to mean that no
         // file was asked for and would report success.
         return !v.empty();
     }},
    {"--drop-after-quotes",
     [](ServiceSettings& s, const std::string& v) {
         return ParseUnsignedInto(v, INT32_MAX, s.faults.dropAfterQuotes);
     }},
    {"--slow-host",
     [](ServiceSettings& s, const std::string& v) {
         // 600000 ms is ten minutes, the same limit that --dial-delay has.
         return ParseUnsignedInto(v, kMaxDelayMs, s.faults.slowHostMs);
     }},
    {"--noise-seed",
     [](ServiceSettings& s, const std::string& v) {
         // Kept apart from the modem's --seed, so either kind of noise can be varied while the
         // other repeats.
         return ParseUnsignedInto(v, UINT32_MAX, s.faults.seed);
     }},
};

}  // namespace

// `i` stays where it is for a flag, which is a single argument; for an option with a value it is
// passed on by reference so that the value can be stepped over. `error` is left untouched when a
// flag matches.
OptionResult TakeServiceOption(const std::vector<std::string>& args, size_t& i,
                               ServiceSettings& settings, std::string& error) {
    const std::string& arg = args[i];
    for (const ServiceFlag& flag : kServiceFlags) {
        if (arg != flag.name) continue;
        // The plain dots bind tighter than .*, so this reads as (settings.faults).*(flag.flag).
        // Flags only ever switch a fault on, so repeating one changes nothing.
        settings.faults.*flag.flag = true;
        return OptionResult::Taken;
    }
    return TakeValuedOption(kServiceValued, args, i, settings, error);
}

// Without a path this succeeds and leaves the table as it was. A bad file leaves it unchanged too,
// since the parser replaces it only on success. Call it once per settings: a second load of the
// same file would find its symbols already in the table and fail with "is listed twice".
bool LoadServiceQuotes(ServiceSettings& settings, std::string& error) {
    if (settings.quotesPath.empty()) return true;
    std::string why;
    if (!ReadQuotesFile(settings.quotesPath, settings.quotes, why)) {
        error = "--quotes " + why;
        return false;
    }
    return true;
}

// UsageText sets this between its own fault list and "other:", so the text must begin with a
// heading and end with a newline. The file format described here is the one ParseLine accepts and
// has to change along with it, as do the defaults: LAST for the other prices and 0 for the volume.
std::string ServiceUsageText() {
    return "online services (--service cis or delphi; they answer after CONNECT):\n"
           "  --user ID            the one account's user ID (no account without it)\n"
           "  --password PW        the account's password\n"
           "  --quotes FILE        the symbols the quote service knows, one a line:\n"
           "                       SYMBOL LAST [close=P] [open=P] [high=P] [low=P] [bid=P]\n"
           "                       [ask=P] [volume=N]; a price P is a decimal (155.00), a\n"
           "                       whole number (155), a fraction (7/8) or a whole number\n"
           "                       and a fraction (154 7/8); the other prices default to\n"
           "                       LAST, the volume to 0. Blank lines and lines starting\n"
           "                       with # are ignored; symbols match without blanks around\n"
           "                       them and without regard to case.\n"
           "  cis: a line wakes the host: \"Host Name: \", CIS, \"User ID: \", \"Password: \",\n"
           "       then the \"! \" prompt (SET BRIEF/CLEAR ON|OFF, SET TERMINAL x, SET\n"
           "       CHARACTER x, GO QUOTES, BYE or OFF). A wrong user ID is answered\n"
           "       \"?? LOGISX - Illegal syntax - try again\" and a new \"User ID: \", a wrong\n"
           "       password with a new \"Password: \" (the third ends the call). GO QUOTES\n"
           "       prompts \"Enter symbol: \" and answers a symbol with a header line\n"
           "       (\"Symbol    Last       Close ...\") and its quote line, columns two or\n"
           "       more blanks apart: the symbol in 10 characters; Last, Close, Open,\n"
           "       High, Low, Bid and Ask in 11 each, as the quotes file writes them;\n"
           "       then Volume:\n"
           "         XRBP      155.00     154 7/8    155        155 1/4    154 1/2    ...\n"
           "       An unknown symbol is answered \"?? Symbol not found: X\".\n"
           "       An empty line or /EXIT goes back to \"! \". GO NEWS NATIONAL,\n"
           "       INTERNATIONAL, ENTERTAINMENT or BUSINESS lists the section's headlines,\n"
           "       one numbered line each (\" 1 Headline\"), and prompts \"Enter choice: \";\n"
           "       a number is answered with the headline, an empty line and its story.\n"
           "  delphi: greets with \"Username: \", then \"Password: \" and the \"MAIN> \" prompt\n"
           "       (QUOTES, BYE or LOGOFF). A wrong user name is answered \"No such member\n"
           "       name\", a wrong password \"Password incorrect\", each with a new\n"
           "       \"Username: \" (the third wrong password ends the call). QUOTES prompts\n"
           "       \"QUOTE> \" and answers a symbol with \"Symbol: X\" and one line a figure,\n"
           "       label and value: Last, Close, Open, High, Low, Bid, Ask, Volume; an\n"
           "       unknown symbol with \"No quote for X\". EXIT or an empty line goes back.\n"
           "  Both echo what the caller types, except a password; a sign-off is\n"
           "  followed by the carrier dropping (NO CARRIER).\n"
           "service faults:\n"
           "  --wrong-prompts      other prompt texts (cis \"Host: \", \"Userid: \", \"Passcode: "
           "\",\n"
           "                       \"> \", \"Symbol? \", \"Choice? \"; delphi \"Name: \", "
           "\"Passcode: \",\n"
           "                       \"Main? \", \"Quote? \")\n"
           "  --silent-host        the host says nothing after CONNECT and ignores the caller\n"
           "  --drop-after-quotes N  the carrier is lost when quote N+1 is asked\n"
           "  --line-noise         after every line of a reply, a line of junk bytes (control\n"
           "                       and 8-bit bytes, NUL, a few marks; never letters or digits)\n"
           "  --noise-seed N       seed of that junk (default 1, so runs repeat)\n"
           "  --slow-host MS       the host waits MS milliseconds before each reply\n";
}

}  // namespace modemsim
