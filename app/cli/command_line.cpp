#include "app/cli/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/reference_update_mode.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/message_service.h"
#include "app/core/number_text.h"
#include "app/core/recalculate.h"
#include "app/core/settings_file.h"
#include "platform/messagebox.h"

namespace {

using namespace moneta;

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

constexpr const char* kHelpText =
    "Usage: moneta [--convert AMOUNT [--base N]] [--help]\n"
    "       moneta --update --source ecb|FILE [--currencies all|N,N,...] [--dry-run]\n"
    "              [--timeout S] [--force]\n"
    "Without these options the window starts.\n"
    "\n"
    "  --convert AMOUNT  print the fourteen currencies, one line each: the name, a TAB\n"
    "                    and AMOUNT (in the base currency) converted as the window shows it\n"
    "  --base N          convert from slot N (0 to 13) instead of the stored base\n"
    "                    currency; the setting is not changed\n"
    "  --update --source ecb|FILE\n"
    "                    update the rates from the European Central Bank's daily\n"
    "                    reference rates (the address in [Internet] URL of moneta.ini,\n"
    "                    the bank's own when absent), or from a copy of that file;\n"
    "                    prints the changes and saves them with the file's date\n"
    "  --currencies LIST update only these slots (all, or numbers such as 0,1,8)\n"
    "  --dry-run         print the changes, save nothing\n"
    "  --timeout S       give up the download after S seconds (default 30)\n"
    "  --force           take a rates file older than the stored rates\n"
    "  --help            print this help\n"
    "\n"
    "The settings file moneta.ini in the Windows directory ($TAZU_WINDIR, else\n"
    "$XDG_CONFIG_HOME/moneta, default ~/.config/moneta) is read, and created with\n"
    "the default rates on first start.\n"
    "Exit status: 0 done; 1 no conversion (the base currency's rate is not greater\n"
    "than 0, an amount beyond the range of numbers, or the table could not be\n"
    "written), or an update that failed or left an asked currency out; 2 usage error.\n";

struct Options {
    bool help = false;
    bool convert = false;
    std::string amount;
    int base = -1;  // -1: the stored base currency
    bool update = false;
    ReferenceUpdateOptions reference;
};

void PrintError(const std::string& text) {
    std::fprintf(stderr, "moneta: %s\n", text.c_str());
}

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

bool AsksForCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || IsOption(arg, "--convert") ||
            IsOption(arg, "--base") || arg == "--update" || IsOption(arg, "--source") ||
            IsOption(arg, "--currencies") || IsOption(arg, "--timeout") || arg == "--dry-run" ||
            arg == "--force") {
            return true;
        }
    }
    return false;
}

bool ParseBase(const std::string& text, int& base) {
    std::optional<double> value = StrictNumber(text, NumberSeparators{});
    // Range first: converting a huge double to int is undefined.
    if (!value || *value < 0 || *value >= kCurrencyCount || *value != std::floor(*value)) {
        return false;
    }
    base = static_cast<int>(*value);
    return true;
}

// "all", or slot numbers 0 to 13 separated by commas.
bool ParseSlotList(const std::string& text, std::optional<std::vector<int>>& slots) {
    if (text == "all") {
        slots.reset();
        return true;
    }
    std::vector<int> list;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        int slot = -1;
        if (!ParseBase(text.substr(start, comma - start), slot)) return false;
        list.push_back(slot);
        start = comma + 1;
    }
    slots = list;
    return true;
}

// Returns an error text, empty when the arguments are usable.
std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (IsOption(arg, "--convert")) {
            if (!TakeValue(argc, argv, i, "--convert", value)) return "--convert needs an AMOUNT";
            if (!StrictNumber(value)) return "'" + value + "' is not a number";
            o.convert = true;
            o.amount = value;
        } else if (IsOption(arg, "--base")) {
            if (!TakeValue(argc, argv, i, "--base", value) || !ParseBase(value, o.base)) {
                return "--base needs a slot number from 0 to 13";
            }
        } else if (arg == "--update") {
            o.update = true;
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
            if (TakeValue(argc, argv, i, "--timeout", value)) seconds = StrictNumber(value, NumberSeparators{});
            if (!seconds || *seconds < 1 || *seconds > 3600 || *seconds != std::floor(*seconds))
                return "--timeout needs a whole number of seconds from 1 to 3600";
            o.reference.timeoutSeconds = static_cast<int>(*seconds);
        } else {
            return "unknown argument '" + std::string(arg) + "'";
        }
    }
    if (o.update && o.convert) return "--update and --convert do not go together";
    if (o.update && o.reference.source.empty()) return "--update needs --source ecb or a FILE";
    if (!o.update && (!o.reference.source.empty() || o.reference.asked || o.reference.dryRun ||
                      o.reference.force || o.reference.timeoutSeconds))
        return "--source, --currencies, --dry-run, --timeout and --force go with --update";
    if (!o.help && !o.convert && !o.update) return "--base needs --convert AMOUNT";
    return {};
}

// Messages of the settings code (an unreadable rate) go to standard error;
// questions get the answer that lets the program go on.
void InstallStderrMessages() {
    SetMessageService([](const std::string& text, const std::string&, unsigned flags) {
        PrintError(text);
        unsigned buttons = flags & 0x0F;
        return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
    });
}

int Convert(const Options& o) {
    InstallStderrMessages();
    StartUp();
    int base = o.base;
    if (!FileExists(IniFile))
        PrintError("cannot create " + IniFile + "; converting with the built-in rates");
    if (base < 0) base = StoredBaseCurrency();
    OutputCaptions captions;
    RecalcResult result =
        Recalculate(o.amount, base, ReadDisplayFormat(IniFile), UserSeparators(), captions);
    SetMessageService({});
    if (result == RecalcResult::kBadBase) {
        PrintError("the stored base currency " + std::to_string(base) +
                   " is not a slot from 0 to 13");
        return kExitRefused;
    }
    if (result == RecalcResult::kZeroBaseRate) {
        PrintError(kZeroRateMessage);
        return kExitRefused;
    }
    if (std::string error = RecalcErrorText(result); !error.empty()) {
        // A table with rows missing is no conversion; the message's lines end in CR.
        for (char& c : error)
            if (c == '\r') c = '\n';
        PrintError(error);
        return kExitRefused;
    }
    std::string out;
    for (int i = 0; i < kCurrencyCount; ++i) {
        out += Currencies[i].Name + "\t" + captions[i] + "\n";
    }
    // A table cut short (full disk, closed pipe) must not look like success to a script.
    bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    if (std::fflush(stdout) != 0 || !written) {
        PrintError(std::string("cannot write the table: ") + std::strerror(errno));
        return kExitRefused;
    }
    return kExitDone;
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
    if (options.update) return RunReferenceUpdate(options.reference);
    return Convert(options);
}
