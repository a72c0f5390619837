// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/command_line.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/long_options.h"
#include "app/cli/number_argument.h"
#include "app/cli/table_modes.h"
#include "app/cli/toolkit_options.h"
#include "app/core/currency_book.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/rate_sources.h"
#include "app/version/version_text.h"

namespace {

using namespace moneta;
using moneta_cli::IsOption;
using moneta_cli::kExitDone;
using moneta_cli::kExitUsage;
using moneta_cli::Mode;
using moneta_cli::Options;
using moneta_cli::OutputFormatKeywords;
using moneta_cli::OutputFormatNamed;
using moneta_cli::PrintError;
using moneta_cli::TakeValue;

// The help's lines; {sources} stands for the keywords of the table of sources.
constexpr const char* kHelpText =
    "Usage: moneta [--convert AMOUNT [--base N] | --rates | --export | --report FILE.pdf |\n"
    "               --relative N | --set-rate N VALUE | --update ... | --sources | --help |\n"
    "               --version]\n"
    "              [--format text|tsv|csv|json]\n"
    "       moneta --update --source {sources}|auto|FILE [--currencies all|N,N,...]\n"
    "              [--dry-run] [--timeout S] [--force]\n"
    "       moneta --import-history FILE|URL [--timeout S]\n"
    "       moneta --convert AMOUNT --date YYYY-MM-DD [--base N] [--format FORMAT]\n"
    "       moneta --history N [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--format FORMAT]\n"
    "Without these options the window starts; the desktop toolkit's own single-dash\n"
    "options (-style, -platform, -display, -geometry, -reverse, ...) go to it, and\n"
    "any other single-dash argument is refused.\n"
    "\n"
    "  --convert AMOUNT    print the fourteen currencies, one line each: the name, a TAB\n"
    "                      and AMOUNT (in the base currency) converted as the window shows it\n"
    "  --base N            convert from slot N (0 to 13) instead of the stored base\n"
    "                      currency; the setting is not changed\n"
    "  --rates             print the table, one line per slot: slot number, name, rate as\n"
    "                      the rate editor shows it and ticker, separated by TABs\n"
    "  --export            print the two lines the rate editor's Copy puts on the clipboard\n"
    "  --format FORMAT     how --convert, --rates, --export and --history print: text\n"
    "                      (the default, as above), or for programs tsv, csv (RFC 4180)\n"
    "                      or json, with a header of column names, ISO 4217 codes (empty\n"
    "                      for a currency without one), ISO 8601 dates and C-locale\n"
    "                      numbers at full precision:  --rates: slot, name, code, rate,\n"
    "                      ticker; --convert: slot, name, code, amount; --export: date,\n"
    "                      slot, name, code, rate; --history: day, rate, source\n"
    "  --report FILE.pdf   write the rate editor's printed report as a PDF file (a name\n"
    "                      ending in .pdf; a device, FIFO, socket or folder is refused)\n"
    "  --relative N        make slot N the relative currency: every rate is divided by\n"
    "                      its rate; the index and the rates are saved together\n"
    "  --set-rate N VALUE  set the rate of slot N (below 50000, kept to four decimals)\n"
    "                      and save it with today's date, as the rate editor's OK saves it\n"
    "  --update ...        fetch the rates from the quote service by modem without a\n"
    "                      window; its options are listed by moneta --update --help\n"
    "  --update --source {sources}|auto|FILE\n"
    "                      update the rates from published rates and save them with their\n"
    "                      date: ecb, the European Central Bank's daily reference rates\n"
    "                      (the address in [Internet] URL of moneta.ini, the bank's own\n"
    "                      when absent); nbp, the National Bank of Poland's tables A and\n"
    "                      B ([Internet] NBP Table A URL and NBP Table B URL); auto, each\n"
    "                      currency from the first of them that has it, the ECB first,\n"
    "                      saved with the oldest day used; or a FILE (or file:// address)\n"
    "                      holding a copy of either source's file, told apart by content\n"
    "    --currencies LIST update only these slots: all, or numbers such as 0,1,8\n"
    "    --dry-run         print the changes, save nothing\n"
    "    --timeout S       give up the download after S seconds (default 30)\n"
    "    --force           take a rates file older than the stored rates\n"
    "  --import-history FILE|URL\n"
    "                      add the European Central Bank's history of its reference\n"
    "                      rates (eurofxref-hist.xml, eurofxref-hist-90d.xml or\n"
    "                      eurofxref-hist.csv, a file or a web address) to the rate\n"
    "                      history; prints the days and observations added\n"
    "  --date YYYY-MM-DD   with --convert: convert with each currency's latest rate in\n"
    "                      the history on or before that day; the day used is told on\n"
    "                      standard error when it differs, a currency without a rate by\n"
    "                      then is named and left out\n"
    "  --history N         print slot N's rate against the relative currency on each\n"
    "                      day of the history, DAY TAB RATE, oldest first\n"
    "    --from YYYY-MM-DD, --to YYYY-MM-DD\n"
    "                      only the days from or to that one\n"
    "  --sources           list each source with the built-in currencies it covers,\n"
    "                      and those no source covers: keyword, name, count, names (TABs)\n"
    "  --help              print this help\n"
    "  --version           print the version and the licence\n"
    "\n"
    "Numbers: an AMOUNT or a VALUE is digits with at most one decimal sign, a point\n"
    "or the decimal sign of the settings ([Intl] sDecimal of win.ini, else the\n"
    "locale's), whatever they are: 12.5 always, 12,5 too where the sign is a comma.\n"
    "No thousands separators, no exponent (1e5), no blanks; an AMOUNT may start with\n"
    "'-'. Slot numbers and seconds are digits alone. The text output shows numbers\n"
    "as the window does (the display format, the settings' separators); --format\n"
    "tsv, csv and json write them in the C locale.\n"
    "\n"
    "The settings file moneta.ini in the Windows directory ($TAZU_WINDIR, else\n"
    "$XDG_CONFIG_HOME/moneta, default ~/.config/moneta) is read, and created with\n"
    "the default rates on first start. Every save of rates adds them to the rate\n"
    "history, $XDG_DATA_HOME/moneta/history.sqlite (default ~/.local/share/moneta).\n"
    "Exit status: 0 done; 1 refused (the base currency's rate is not greater than 0,\n"
    "an amount beyond the range of numbers, a rate beyond the editor's limits, or a\n"
    "file that could not be written, an update that failed or left an asked currency\n"
    "out); 2 usage error.\n"
    "See moneta(1).\n";

// Decides whether the program runs without its window and, if so, turns the arguments into an
// Options value for moneta_cli::RunMode. RunCommandLine asks AsksForCommandLine first, and nothing
// is parsed or printed when the window is to start. ParseOptions then walks the arguments once,
// stops at the first error, and checks afterwards which options go together. Errors travel as
// texts, an empty one meaning success, and RunCommandLine turns them into the usage exit status.
// Small helpers check the single values, such as slot numbers and file names.
std::string HelpText() {
    std::string text = kHelpText;
    const std::string marker = "{sources}";
    // The marker occurs more than once in the text, so the search goes on until none is left. It
    // resumes at the replaced spot, which means the keywords themselves must not contain the
    // marker.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), SourceKeywords());
    return text;
}

// The desktop toolkit's single-dash options (-platform offscreen, -style
// fusion) start the window; every other argument is the command line's, which
// refuses what it does not know.
bool AsksForCommandLine(int argc, char** argv) {
    // Without arguments the loop does not run and the window starts. One argument that belongs to
    // the command line is enough to decide the matter, even after toolkit options.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h" || arg.substr(0, 2) == "--") return true;
        // The length counts the option together with its value, and 0 means it is no toolkit
        // option.
        const int length = moneta_cli::ToolkitOptionLength(argc, argv, i);
        if (length == 0) return true;
        // The value is skipped so that it is not judged as an argument itself. A length of 2 at
        // index 1 moves i to 2, and the loop's own step then goes on to 3.
        i += length - 1;
    }
    return false;
}

// On failure slot keeps its earlier value, so callers must look at the result before they use it.
// The upper limit follows kCurrencyCount, while the error texts and the help spell out 0 to 13 and
// have to be changed along with it.
bool ParseSlot(const std::string& text, int& slot) {
    const std::optional<int> value = moneta_cli::WholeArgument(text, 0, kCurrencyCount - 1);
    if (value) slot = *value;
    return value.has_value();
}

// Both the parsing of a number and the error text about it use this sign, so the message describes
// the rule that was applied.
char UserDecimal() {
    return UserSeparators().cDecimal;
}

// The report is a PDF whatever its name: a name that promises another kind
// (notes.txt) would be replaced by a file its programs cannot open.
bool IsPdfName(std::string_view name) {
    constexpr std::string_view kPdf = ".pdf";
    // A name that is nothing but the extension is refused as well: .pdf has four characters, and
    // at least five are needed.
    if (name.size() <= kPdf.size()) return false;
    const std::string_view tail = name.substr(name.size() - kPdf.size());
    for (size_t i = 0; i < kPdf.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kPdf[i]) return false;
    return true;
}

// "all", or slot numbers 0 to 13 separated by commas.
bool ParseSlotList(const std::string& text, std::optional<std::vector<int>>& asked) {
    // An empty optional stands for all slots, so it is reset here in case an earlier --currencies
    // had set a list.
    if (text == "all") {
        asked.reset();
        return true;
    }
    std::vector<int> list;
    size_t start = 0;
    // The test allows start to equal the size, so that the empty piece after a trailing comma is
    // checked too and not dropped. For 0,1,8 the pieces begin at 0, 2 and 4; the last one sets
    // start to 6, past the size of 5, and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        int slot = -1;
        // One bad piece refuses the whole list, and asked keeps its former value because it is
        // assigned only at the end.
        if (!ParseSlot(text.substr(start, comma - start), slot)) return false;
        list.push_back(slot);
        start = comma + 1;
    }
    // The slots stay in the order typed, and a number given twice is in the list twice.
    asked = list;
    return true;
}

// The options that only an update takes.
bool HasUpdateOptions(const moneta::ReferenceUpdateOptions& r) {
    // The timeout counts as given when it is set; the parser accepts nothing below 1 second, so a
    // given value cannot be mistaken for none.
    return !r.source.empty() || r.asked || r.dryRun || r.force || r.timeoutSeconds;
}

// Naming the same mode twice is allowed, and the later values then replace the earlier ones. A
// second, different mode gives an error text and leaves the first in place.
std::string SetMode(Options& o, Mode mode, std::string_view name) {
    if (o.mode != Mode::kNone && o.mode != mode)
        return "choose one of the modes, not " + std::string(name) + " as well";
    o.mode = mode;
    return {};
}

// Returns an error text, empty when the arguments are usable.
std::string ParseOptions(int argc, char** argv, Options& o) {
    // This keeps the last toolkit option seen, for the error after the loop. It is a view into
    // argv, which stays valid throughout.
    std::string_view toolkitOption;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string value;
        std::string error;
        // Toolkit options are stepped over with their values, by the same count as in
        // AsksForCommandLine. They are not an error yet, because --help and --version tolerate
        // them.
        if (const int length = moneta_cli::ToolkitOptionLength(argc, argv, i)) {
            toolkitOption = arg;
            i += length - 1;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (IsOption(arg, "--format")) {
            // The second condition both stores the format and tests it, so a missing value and an
            // unknown name end in the same message.
            if (!TakeValue(argc, argv, i, "--format", value) ||
                !(o.format = OutputFormatNamed(value)))
                return "--format needs one of " + OutputFormatKeywords();
        } else if (IsOption(arg, "--convert")) {
            if (!TakeValue(argc, argv, i, "--convert", value)) return "--convert needs an AMOUNT";
            // A number too large for the table is still a number: the conversion says so.
            const std::optional<std::string> amount =
                moneta_cli::DecimalArgument(value, UserDecimal(), moneta_cli::Sign::kMinusAllowed);
            // The decimal sign is passed on so that the message can state which signs are
            // accepted.
            if (!amount) return moneta_cli::NotAnAmountText(value, UserDecimal());
            error = SetMode(o, Mode::kConvert, "--convert");
            // The amount stays a text here; turning it into a number is left to the code that runs
            // the mode.
            o.amount = *amount;
        } else if (IsOption(arg, "--base")) {
            // ParseSlot writes straight into the options. That is harmless on failure, since the
            // error ends the parsing and the options are not used.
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
            // The name is checked during parsing, so a wrong one is refused before any report is
            // begun.
            if (!IsPdfName(value))
                return "--report writes a PDF: name the file FILE.pdf, not '" + value + "'";
            error = SetMode(o, Mode::kReport, "--report");
            o.file = value;
        } else if (IsOption(arg, "--relative")) {
            if (!TakeValue(argc, argv, i, "--relative", value) || !ParseSlot(value, o.slot))
                return "--relative needs a slot number from 0 to 13";
            error = SetMode(o, Mode::kRelative, "--relative");
        } else if (arg == "--set-rate") {
            // Two arguments must follow, and both are taken whatever they look like. With
            // --set-rate at index 1, argc has to be at least 4: for an argc of 3 the test 1 + 2 >=
            // 3 refuses.
            if (i + 2 >= argc) return "--set-rate needs a slot number N and a VALUE";
            // Each increment uses up one argument, so the loop does not meet the slot number or
            // the rate again as an option.
            if (!ParseSlot(argv[++i], o.slot)) return "--set-rate needs a slot number from 0 to 13";
            const std::string text = argv[++i];
            // No sign is allowed for a rate, unlike an amount, so a negative value is refused
            // here.
            const std::optional<std::string> rate =
                moneta_cli::DecimalArgument(text, UserDecimal(), moneta_cli::Sign::kNone);
            if (!rate)
                return "'" + text + "' is no rate: " + moneta_cli::DecimalRuleText(UserDecimal());
            o.value = *rate;
            error = SetMode(o, Mode::kSetRate, arg);
        } else if (arg == "--sources") {
            error = SetMode(o, Mode::kSources, arg);
        } else if (arg == "--update") {
            error = SetMode(o, Mode::kUpdate, arg);
        } else if (IsOption(arg, "--source")) {
            if (!TakeValue(argc, argv, i, "--source", value) || value.empty())
                return "--source needs " + SourceKeywords() + "|auto or a FILE";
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
            // The value stays empty both when the argument is missing and when it is out of range,
            // so one message serves for both.
            std::optional<int> seconds;
            if (TakeValue(argc, argv, i, "--timeout", value))
                seconds = moneta_cli::WholeArgument(value, 1, 3600);
            if (!seconds) return "--timeout needs a whole number of seconds from 1 to 3600";
            o.reference.timeoutSeconds = *seconds;
        } else {
            return "unknown argument '" + std::string(arg) + "'";
        }
        // This catches the error of SetMode from whichever branch ran, so a new mode needs only to
        // assign error.
        if (!error.empty()) return error;
    }
    // Help and version need no mode and skip the checks of combinations below. They do not excuse
    // an error found in the loop: --help followed by an unknown argument is still refused.
    if (o.help || o.version) return {};
    // Reaching this point means that something other than toolkit options was given, so a command
    // such as -style fusion --rates is refused and the toolkit option is named.
    if (!toolkitOption.empty())
        return "'" + std::string(toolkitOption) +
               "' is an option of the window; it goes with no other option";
    if (o.format && o.mode != Mode::kConvert && o.mode != Mode::kRates && o.mode != Mode::kExport)
        return "--format goes with --convert, --rates or --export";
    // A base of 0 is a valid choice, so the test for a given base is 0 or more. It relies on
    // Options starting out with a negative base.
    if (o.base >= 0 && o.mode != Mode::kConvert) return "--base needs --convert AMOUNT";
    // An option without its mode can end here before its own check is reached: --dry-run alone is
    // answered with this text, while --rates --dry-run gets the one about --update.
    if (o.mode == Mode::kNone) return "no mode given";
    if (o.mode == Mode::kUpdate && o.reference.source.empty())
        return "--update needs --source " + SourceKeywords() + "|auto or a FILE";
    if (o.mode != Mode::kUpdate && HasUpdateOptions(o.reference))
        return "--source, --currencies, --dry-run, --timeout and --force go with --update";
    return {};
}

}  // namespace

// An empty result tells the caller to start the window; a value is the exit status to end with.
std::optional<int> RunCommandLine(int argc, char** argv) {
    if (!AsksForCommandLine(argc, argv)) return std::nullopt;
    Options options;
    std::string error = ParseOptions(argc, argv, options);
    if (!error.empty()) {
        // The error and the hint go to standard error, so a program reading standard output does
        // not take them for data.
        PrintError(error);
        std::fputs("Try 'moneta --help'.\n", stderr);
        return kExitUsage;
    }
    // Help comes before version, so it wins when both are given.
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        // The buffered text is written out before the status is returned, so the help does not
        // depend on how the caller ends the program.
        std::fflush(stdout);
        return kExitDone;
    }
    if (options.version) return moneta::PrintVersion("moneta");
    return moneta_cli::RunMode(options);
}
