#include "app/cli/command_line.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/table_modes.h"
#include "app/core/currency_table.h"
#include "app/core/number_text.h"
#include "app/version/version_text.h"

namespace {

using namespace moneta;
using moneta_cli::kExitDone;
using moneta_cli::kExitUsage;
using moneta_cli::Mode;
using moneta_cli::Options;
using moneta_cli::OutputFormatKeywords;
using moneta_cli::OutputFormatNamed;
using moneta_cli::PrintError;

constexpr const char* kHelpText =
    "Usage: moneta [--convert AMOUNT [--base N] | --rates | --export | --report FILE.pdf |\n"
    "               --relative N | --set-rate N VALUE | --update ... | --help | --version]\n"
    "              [--format text|tsv|csv|json]\n"
    "       moneta --update --source ecb|FILE [--currencies all|N,N,...] [--dry-run]\n"
    "              [--timeout S] [--force]\n"
    "Without these options the window starts.\n"
    "\n"
    "  --convert AMOUNT    print the fourteen currencies, one line each: the name, a TAB\n"
    "                      and AMOUNT (in the base currency) converted as the window shows it\n"
    "  --base N            convert from slot N (0 to 13) instead of the stored base\n"
    "                      currency; the setting is not changed\n"
    "  --rates             print the table, one line per slot: slot number, name, rate as\n"
    "                      the rate editor shows it and ticker, separated by TABs\n"
    "  --export            print the two lines the rate editor's Copy puts on the clipboard\n"
    "  --format FORMAT     how --convert, --rates and --export print: text (the default,\n"
    "                      as above), or for programs tsv, csv (RFC 4180) or json, with a\n"
    "                      header of column names, ISO 4217 codes (empty for a currency\n"
    "                      without one), ISO 8601 dates and C-locale numbers at full\n"
    "                      precision:  --rates: slot, name, code, rate, ticker;\n"
    "                      --convert: slot, name, code, amount; --export: date, slot,\n"
    "                      name, code, rate\n"
    "  --report FILE.pdf   write the rate editor's printed report as a PDF file\n"
    "  --relative N        make slot N the relative currency: every rate is divided by\n"
    "                      its rate; the index and the rates are saved together\n"
    "  --set-rate N VALUE  set the rate of slot N (digits and at most one decimal point,\n"
    "                      below 50000, kept to four decimals) and save it with today's\n"
    "                      date, as the rate editor's OK saves it\n"
    "  --update ...        fetch the rates from the quote service by modem without a\n"
    "                      window; its options are listed by moneta --update --help\n"
    "  --update --source ecb|FILE\n"
    "                      update the rates from the European Central Bank's daily\n"
    "                      reference rates (the address in [Internet] URL of moneta.ini,\n"
    "                      the bank's own when absent), or from a copy of that file;\n"
    "                      prints the changes and saves them with the file's date\n"
    "    --currencies LIST update only these slots: all, or numbers such as 0,1,8\n"
    "    --dry-run         print the changes, save nothing\n"
    "    --timeout S       give up the download after S seconds (default 30)\n"
    "    --force           take a rates file older than the stored rates\n"
    "  --help              print this help\n"
    "  --version           print the version and the licence\n"
    "\n"
    "The settings file moneta.ini in the Windows directory ($TAZU_WINDIR, else\n"
    "$XDG_CONFIG_HOME/moneta, default ~/.config/moneta) is read, and created with\n"
    "the default rates on first start.\n"
    "Exit status: 0 done; 1 refused (the base currency's rate is not greater than 0,\n"
    "an amount beyond the range of numbers, a rate beyond the editor's limits, or a\n"
    "file that could not be written, an update that failed or left an asked currency\n"
    "out); 2 usage error.\n"
    "See moneta(1).\n";

// "--name value" or "--name=value"; advances i over what it used.
bool TakeValue(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc) return false;
        value = argv[++i];
        return true;
    }
    value = std::string(arg.substr(name.size() + 1));
    return true;
}

bool IsOption(std::string_view arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                           arg[name.size()] == '=');
}

// Single-dash arguments (-platform offscreen, -style fusion) belong to the
// desktop toolkit and start the window; everything else is ours.
bool AsksForCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h" || arg.substr(0, 2) == "--") return true;
        if (arg.empty() || arg[0] != '-') {
            // The value of a toolkit option, or an argument nobody takes.
            const bool toolkitValue = i > 1 && argv[i - 1][0] == '-' && argv[i - 1][1] != '-';
            if (!toolkitValue) return true;
        }
    }
    return false;
}

bool ParseSlot(const std::string& text, int& slot) {
    std::optional<double> value = StrictNumber(text, NumberSeparators{});
    // Range first: converting a huge double to int is undefined.
    if (!value || *value < 0 || *value >= kCurrencyCount || *value != std::floor(*value)) {
        return false;
    }
    slot = static_cast<int>(*value);
    return true;
}

// Digits with at most one decimal character: what a rate box lets through.
bool IsRateText(const std::string& text) {
    const char decimal = UserSeparators().cDecimal;
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == decimal || c == '.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// "all", or slot numbers 0 to 13 separated by commas.
bool ParseSlotList(const std::string& text, std::optional<std::vector<int>>& asked) {
    if (text == "all") {
        asked.reset();
        return true;
    }
    std::vector<int> list;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        int slot = -1;
        if (!ParseSlot(text.substr(start, comma - start), slot)) return false;
        list.push_back(slot);
        start = comma + 1;
    }
    asked = list;
    return true;
}

// The options that only an update takes.
bool HasUpdateOptions(const moneta::ReferenceUpdateOptions& r) {
    return !r.source.empty() || r.asked || r.dryRun || r.force || r.timeoutSeconds;
}

std::string SetMode(Options& o, Mode mode, std::string_view name) {
    if (o.mode != Mode::kNone && o.mode != mode)
        return "choose one of the modes, not " + std::string(name) + " as well";
    o.mode = mode;
    return {};
}

// Returns an error text, empty when the arguments are usable.
std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string value;
        std::string error;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (IsOption(arg, "--format")) {
            if (!TakeValue(argc, argv, i, "--format", value) ||
                !(o.format = OutputFormatNamed(value)))
                return "--format needs one of " + OutputFormatKeywords();
        } else if (IsOption(arg, "--convert")) {
            if (!TakeValue(argc, argv, i, "--convert", value)) return "--convert needs an AMOUNT";
            // A number too large for the table is still a number: the conversion says so.
            if (!IsNumberText(value, UserSeparators())) return "'" + value + "' is not a number";
            error = SetMode(o, Mode::kConvert, "--convert");
            o.amount = value;
        } else if (IsOption(arg, "--base")) {
            if (!TakeValue(argc, argv, i, "--base", value) || !ParseSlot(value, o.base)) {
                return "--base needs a slot number from 0 to 13";
            }
        } else if (arg == "--rates") {
            error = SetMode(o, Mode::kRates, arg);
        } else if (arg == "--export") {
            error = SetMode(o, Mode::kExport, arg);
        } else if (IsOption(arg, "--report")) {
            if (!TakeValue(argc, argv, i, "--report", value) || value.empty())
                return "--report needs a FILE.pdf";
            error = SetMode(o, Mode::kReport, "--report");
            o.file = value;
        } else if (IsOption(arg, "--relative")) {
            if (!TakeValue(argc, argv, i, "--relative", value) || !ParseSlot(value, o.slot))
                return "--relative needs a slot number from 0 to 13";
            error = SetMode(o, Mode::kRelative, "--relative");
        } else if (arg == "--set-rate") {
            if (i + 2 >= argc) return "--set-rate needs a slot number N and a VALUE";
            if (!ParseSlot(argv[++i], o.slot)) return "--set-rate needs a slot number from 0 to 13";
            o.value = argv[++i];
            if (!IsRateText(o.value))
                return "'" + o.value + "' is no rate: digits with at most one decimal point";
            error = SetMode(o, Mode::kSetRate, arg);
        } else if (arg == "--update") {
            error = SetMode(o, Mode::kUpdate, arg);
        } else if (IsOption(arg, "--source")) {
            if (!TakeValue(argc, argv, i, "--source", value) || value.empty())
                return "--source needs ecb or a FILE";
            o.reference.source = value;
        } else if (IsOption(arg, "--currencies")) {
            if (!TakeValue(argc, argv, i, "--currencies", value) ||
                !ParseSlotList(value, o.reference.asked))
                return "--currencies needs all or slot numbers from 0 to 13 such as 0,1,8";
        } else if (arg == "--dry-run") {
            o.reference.dryRun = true;
        } else if (arg == "--force") {
            o.reference.force = true;
        } else if (IsOption(arg, "--timeout")) {
            std::optional<double> seconds;
            if (TakeValue(argc, argv, i, "--timeout", value))
                seconds = StrictNumber(value, NumberSeparators{});
            if (!seconds || *seconds < 1 || *seconds > 3600 || *seconds != std::floor(*seconds))
                return "--timeout needs a whole number of seconds from 1 to 3600";
            o.reference.timeoutSeconds = static_cast<int>(*seconds);
        } else {
            return "unknown argument '" + std::string(arg) + "'";
        }
        if (!error.empty()) return error;
    }
    if (o.help || o.version) return {};
    if (o.format && o.mode != Mode::kConvert && o.mode != Mode::kRates && o.mode != Mode::kExport)
        return "--format goes with --convert, --rates or --export";
    if (o.base >= 0 && o.mode != Mode::kConvert) return "--base needs --convert AMOUNT";
    if (o.mode == Mode::kNone) return "no mode given";
    if (o.mode == Mode::kUpdate && o.reference.source.empty())
        return "--update needs --source ecb or a FILE";
    if (o.mode != Mode::kUpdate && HasUpdateOptions(o.reference))
        return "--source, --currencies, --dry-run, --timeout and --force go with --update";
    return {};
}

}  // namespace

std::optional<int> RunCommandLine(int argc, char** argv) {
    if (!AsksForCommandLine(argc, argv)) return std::nullopt;
    Options options;
    std::string error = ParseOptions(argc, argv, options);
    if (!error.empty()) {
        PrintError(error);
        std::fputs("Try 'moneta --help'.\n", stderr);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kHelpText, stdout);
        std::fflush(stdout);
        return kExitDone;
    }
    if (options.version) return moneta::PrintVersion("moneta");
    return moneta_cli::RunMode(options);
}
