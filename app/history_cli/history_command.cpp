// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history_cli/history_command.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/long_options.h"
#include "app/cli/machine_tables.h"
#include "app/cli/number_argument.h"
#include "app/cli/output_format.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/internet_update.h"
#include "app/core/message_service.h"
#include "app/core/number_text.h"
#include "app/core/recalculate.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/download_entry.h"
#include "app/history/history_book.h"
#include "app/history/history_import.h"
#include "app/history/history_rates.h"
#include "app/program_library.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// Carries out the rate history's command-line modes: importing a history, converting an amount at
// the rates of a past day, and listing one slot's rates. RunHistoryCommand parses argv into a
// HistoryOptions first, then redirects messages, starts up the book and hands both to the function
// of the chosen mode. Each of these opens the history store itself and turns a failure into a line
// on standard error and a non-zero exit code. Results go to standard output and remarks to
// standard error, so a script can read the table alone.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

enum class HistoryMode { kNone, kImport, kDatedConvert, kHistory };

// The defaults mean "not given": -1 for the slot numbers, because 0 is a valid slot, 0 for the
// timeout, because its accepted range starts at 1, and empty text for the rest. The checks at the
// end of ParseOptions rely on this to tell which options were used.
struct HistoryOptions {
    HistoryMode mode = HistoryMode::kNone;
    std::string source;  // --import-history
    int timeoutSeconds = 0;
    std::string amount;  // --convert
    std::string day;     // --date
    int base = -1;       // --base
    int slot = -1;       // --history
    std::string from, to;
    std::optional<moneta_cli::OutputFormat> format;  // --format
};

// A missing --format counts as text. A true result also guarantees that o.format holds a value,
// which the callers need before they dereference it.
bool IsMachineFormat(const HistoryOptions& o) {
    return o.format && *o.format != moneta_cli::OutputFormat::kText;
}

void Error(const std::string& text) {
    std::fprintf(stderr, "moneta: %s\n", text.c_str());
}

// Messages of the settings and history code go to standard error.
class StderrMessages {
  public:
    // Nobody can answer a dialog here, so every question with a Yes button is answered Yes and any
    // other message OK. The low four bits of the flags hold the button set; the icon and
    // default-button bits above them are masked off before the comparison.
    StderrMessages() {
        SetMessageService([](const std::string& text, const std::string&, unsigned flags) {
            Error(EveryCrAsLf(text));
            unsigned buttons = flags & 0x0F;
            return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
        });
    }
    // Runs on every return from RunHistoryCommand. The book is declared after this object, so it
    // is destroyed first, while messages still reach standard error.
    ~StderrMessages() { SetMessageService({}); }
};

// The day must come back from HistoryDay unchanged and be ten characters long. This fixed width
// lets days be compared as plain text, as ParseOptions does for --from and --to.
bool IsIsoDayText(const std::string& text) {
    return text.size() == 10 && HistoryDay(text) == text;
}

// Numbers follow the rule of every mode (app/cli/number_argument.h).
bool ParseSlotNumber(const std::string& text, int& slot) {
    // On failure slot keeps its old value, so the caller must look at the result and not at slot.
    const std::optional<int> value = moneta_cli::WholeArgument(text, 0, kCurrencyCount - 1);
    if (value) slot = *value;
    return value.has_value();
}

// Whether argv[i] is the option name; value is then its value, "" when it
// has none (each option's own check refuses that).
bool Takes(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    // Returning before TakeValue leaves i and value untouched, so the next option in the chain
    // tests the same argument, and the unknown-argument text can still name argv[i].
    if (!moneta_cli::IsOption(argv[i], name)) return false;
    moneta_cli::TakeValue(argc, argv, i, name, value);
    return true;
}

std::string SetMode(HistoryOptions& o, HistoryMode mode, std::string_view name) {
    // Repeating the same mode is accepted and its last value stands. With "--convert 5 --history
    // 3" the second call finds kDatedConvert already set and refuses, naming --history.
    if (o.mode != HistoryMode::kNone && o.mode != mode)
        return "choose one of the modes, not " + std::string(name) + " as well";
    o.mode = mode;
    return {};
}

// Returns an error text, empty when the arguments are usable.
std::string ParseOptions(int argc, char** argv, HistoryOptions& o) {
    // Remembers that --date was seen, for the checks that can only be made once all arguments are
    // read, since options may come in any order.
    bool dated = false;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        std::string error;
        if (Takes(argc, argv, i, "--import-history", value)) {
            if (value.empty()) return "--import-history needs a FILE or URL";
            error = SetMode(o, HistoryMode::kImport, "--import-history");
            o.source = value;
        } else if (Takes(argc, argv, i, "--convert", value)) {
            if (value.empty()) return "--convert needs an AMOUNT";
            // The amount is read with the user's own decimal separator, and the text that
            // DecimalArgument returns is stored, not the text as typed.
            const std::optional<std::string> amount = moneta_cli::DecimalArgument(
                value, UserSeparators().cDecimal, moneta_cli::Sign::kMinusAllowed);
            if (!amount) return moneta_cli::NotAnAmountText(value, UserSeparators().cDecimal);
            o.amount = *amount;
            error = SetMode(o, HistoryMode::kDatedConvert, "--convert");
        } else if (Takes(argc, argv, i, "--date", value)) {
            if (!IsIsoDayText(value)) return "--date needs a day YYYY-MM-DD";
            o.day = value;
            dated = true;
        } else if (Takes(argc, argv, i, "--base", value)) {
            if (!ParseSlotNumber(value, o.base)) return "--base needs a slot number from 0 to 13";
        } else if (Takes(argc, argv, i, "--history", value)) {
            if (!ParseSlotNumber(value, o.slot))
                return "--history needs a slot number from 0 to 13";
            error = SetMode(o, HistoryMode::kHistory, "--history");
        } else if (Takes(argc, argv, i, "--from", value)) {
            if (!IsIsoDayText(value)) return "--from needs a day YYYY-MM-DD";
            o.from = value;
        } else if (Takes(argc, argv, i, "--to", value)) {
            if (!IsIsoDayText(value)) return "--to needs a day YYYY-MM-DD";
            o.to = value;
        } else if (Takes(argc, argv, i, "--format", value)) {
            // Assigns and tests in one step: an unknown keyword leaves the optional empty, which
            // is refused here, so later code sees either no format or a known one.
            if (!(o.format = moneta_cli::OutputFormatNamed(value)))
                return "--format needs one of " + moneta_cli::OutputFormatKeywords();
        } else if (Takes(argc, argv, i, "--timeout", value)) {
            const std::optional<int> seconds = moneta_cli::WholeArgument(value, 1, 3600);
            if (!seconds) return "--timeout needs a whole number of seconds from 1 to 3600";
            o.timeoutSeconds = *seconds;
        } else {
            return "unknown argument '" + std::string(argv[i]) + "'";
        }
        // Only SetMode fills error; the other refusals return directly from their branch.
        if (!error.empty()) return error;
    }
    // A lone --date gets its own hint because it selects no mode by itself. These checks run after
    // the loop so that "--date D --convert A" works as well as the reverse order.
    if (o.mode == HistoryMode::kNone)
        return dated ? "--date goes with --convert AMOUNT" : "no mode given";
    if (o.mode == HistoryMode::kDatedConvert && !dated)
        return "--convert with the history needs --date";
    if (o.mode != HistoryMode::kDatedConvert && (dated || o.base >= 0))
        return "--date and --base go with --convert AMOUNT";
    if (o.mode != HistoryMode::kHistory && (!o.from.empty() || !o.to.empty()))
        return "--from and --to go with --history SLOT";
    if (o.mode != HistoryMode::kImport && o.timeoutSeconds)
        return "--timeout goes with --import-history";
    if (o.mode == HistoryMode::kImport && o.format)
        return "--format goes with --convert or --history";
    // Text order equals date order for YYYY-MM-DD: "2024-02-01" to "2024-01-31" is refused, while
    // equal days pass and give a range of one day.
    if (!o.from.empty() && !o.to.empty() && o.to < o.from) return "--to is before --from";
    return {};
}

bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Returns the whole text of the history, or std::nullopt with the reason in error. Only a web
// address loads the download library; a local file is read without it.
std::optional<std::string> FetchHistory(const HistoryOptions& o, std::string& error) {
    if (IsWebAddress(o.source)) {
        std::string why;
        auto entry = reinterpret_cast<MonetaDownloadEntry>(
            LoadProgramLibraryEntry(kMonetaDownloadLibrary, kMonetaDownloadEntry, why));
        if (!entry) {
            error = "cannot load the download library: " + why;
            return std::nullopt;
        }
        std::string body;
        // The timeout is passed in milliseconds; the largest accepted value, 3600 seconds, gives
        // 3600000, which fits an int. The size limit is the same one the file branch applies.
        if (!entry(o.source.c_str(), o.timeoutSeconds * 1000, kMaxHistoryFileBytes, &body, &error))
            return std::nullopt;
        return body;
    }
    QFile file(QString::fromStdString(o.source));
    if (!file.open(QIODevice::ReadOnly)) {
        error =
            "cannot read the history file " + o.source + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    // Asking for one byte more than the limit tells a file of exactly the limit, which is
    // accepted, from a larger one, without reading all of a huge file.
    const QByteArray text = file.read(kMaxHistoryFileBytes + 1);
    if (text.size() > kMaxHistoryFileBytes) {
        error = "the file " + o.source + " is too large to be a history of reference rates";
        return std::nullopt;
    }
    return text.toStdString();
}

// Fetches the text before opening the store, so a failed download or an unreadable file ends the
// command without touching the history.
int Import(const CurrencyBook& book, const HistoryOptions& o) {
    std::string error;
    std::optional<std::string> text = FetchHistory(o, error);
    if (!text) {
        Error(error + "; the history was not changed");
        return kRefused;
    }
    std::unique_ptr<HistoryStore> store = OpenHistory(book, error);
    if (!store) {
        Error(error);
        return kRefused;
    }
    auto imported = ImportReferenceHistory(*store, *text);
    // The result holds either a refusal text or the counts of what was added; the std::get below
    // depends on this return.
    if (auto* refused = std::get_if<std::string>(&imported)) {
        Error(*refused + " The history was not changed.");
        return kRefused;
    }
    std::printf("%s\n", AddedText(std::get<AddedCount>(imported)).c_str());
    // Output may sit in the buffer until the flush, so a write failure can show only here. The
    // import has already been carried out by then; the exit code reports the lost output.
    return std::fflush(stdout) == 0 ? kDone : kRefused;
}

std::string JoinNames(const CurrencyBook& book, const std::vector<int>& indexes) {
    std::string names;
    for (int i : indexes) names += (names.empty() ? "" : ", ") + book[i].Name;
    return names;
}

// On standard error: the day the rates are of, where it is not the day asked for.
void TellDaysUsed(const CurrencyBook& book,
                  const std::map<std::string, std::vector<int>>& slotsByDay,
                  const std::string& asked) {
    // One shared day gives a single line, or none if it is the day asked for. Asking for
    // 2024-01-07 when every rate is of 2024-01-05 prints one remark instead of one list of names.
    if (slotsByDay.size() == 1) {
        if (slotsByDay.begin()->first != asked)
            Error("the latest rates on or before " + asked + " are of " +
                  slotsByDay.begin()->first);
        return;
    }
    // The keys are ISO days, so walking the map backwards names the newest day first. An empty map
    // prints nothing.
    for (auto day = slotsByDay.rbegin(); day != slotsByDay.rend(); ++day)
        if (day->first != asked)
            Error("the rates of " + JoinNames(book, day->second) + " are of " + day->first);
}

bool Written(const std::string& out) {
    // The flush is part of the test because fwrite can succeed into the buffer while the real
    // write fails. Empty text counts as written if the flush succeeds.
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
}

// After the table of a dated conversion: on standard error the days used and
// the currencies without a rate by then; the exit status.
int EndDated(const CurrencyBook& book, const HistoryOptions& o, const std::vector<int>& missing,
             const std::map<std::string, std::vector<int>>& slotsByDay, bool written) {
    // The caller has already written the table, since written is its result, so the remarks follow
    // the output. A single missing currency makes the exit code 1 even though the other rows were
    // printed.
    TellDaysUsed(book, slotsByDay, o.day);
    if (!missing.empty())
        Error("no rate on or before " + o.day + " of " + JoinNames(book, missing));
    if (!written) Error("cannot write the table");
    return missing.empty() && written ? kDone : kRefused;
}

// The rows of --convert in a machine format, without the currencies that have no rate by then.
int DatedMachineTable(const CurrencyBook& book, const HistoryOptions& o, int base,
                      const std::vector<int>& missing,
                      const std::map<std::string, std::vector<int>>& slotsByDay) {
    moneta_cli::MachineTable table;
    std::string error;
    // Converts with the rates DatedConvert has just put into the book, so it must be called after
    // them.
    if (!moneta_cli::ConvertTable(book, o.amount, base, table, error)) {
        Error(EveryCrAsLf(error));
        return kRefused;
    }
    // Slots without a rate were given 0 and would otherwise appear as rows. The first field of
    // each row must be the slot number as a long long; std::get throws on any other type.
    std::erase_if(table.rows, [&](const std::vector<moneta_cli::Field>& row) {
        const auto slot = static_cast<int>(std::get<long long>(row.front()));
        return std::find(missing.begin(), missing.end(), slot) != missing.end();
    });
    return EndDated(book, o, missing, slotsByDay,
                    Written(moneta_cli::RenderMachineTable(table, *o.format)));
}

int DatedConvert(CurrencyBook& book, const HistoryOptions& o) {
    // --base wins over the stored base currency. The check below matters for the stored value,
    // because base is used as an index into codes.
    const int base = o.base >= 0 ? o.base : StoredBaseCurrency(book);
    if (!IsSlotIndex(base)) {
        Error("the stored base currency " + std::to_string(base) + " is not a slot from 0 to 13");
        return kRefused;
    }
    std::string error;
    std::unique_ptr<HistoryStore> store = OpenHistory(book, error);
    if (!store) {
        Error(error);
        return kRefused;
    }
    std::vector<std::string> codes;
    // Keeps codes in slot order, so codes[i] belongs to book[i] in everything that follows.
    for (int i = 0; i < kCurrencyCount; ++i) codes.push_back(SlotHistoryCode(book, i));
    auto found = RatesOnDay(*store, o.day, codes[static_cast<size_t>(base)], codes);
    if (auto* failed = std::get_if<std::string>(&found)) {
        Error(*failed);
        return kRefused;
    }
    const auto& rates = std::get<std::map<std::string, HistoricRate>>(found);
    std::vector<int> missing;
    std::map<std::string, std::vector<int>> slotsByDay;
    for (int i = 0; i < kCurrencyCount; ++i) {
        auto rate = rates.find(codes[static_cast<size_t>(i)]);
        if (rate == rates.end()) {
            missing.push_back(i);
            // Clears the rate the book held before, so that a rate of another day cannot slip into
            // the conversion.
            book[i].Rate = 0;
            continue;
        }
        book[i].Rate = rate->second.value;
        // The base's own rate is 1 on any day: it has no day to tell.
        if (codes[static_cast<size_t>(i)] != codes[static_cast<size_t>(base)])
            slotsByDay[rate->second.day].push_back(i);
    }
    if (IsMachineFormat(o)) return DatedMachineTable(book, o, base, missing, slotsByDay);
    OutputCaptions captions;
    const RecalcResult result =
        Recalculate(book, o.amount, base, ReadDisplayFormat(book.file), UserSeparators(), captions);
    // Checked before any row is built, so a refused calculation prints no partial table.
    if (std::string text = RecalcErrorText(result); !text.empty()) {
        Error(EveryCrAsLf(text));
        return kRefused;
    }
    std::string out;
    for (int i = 0; i < kCurrencyCount; ++i)
        if (std::find(missing.begin(), missing.end(), i) == missing.end())
            out += book[i].Name + "\t" + captions[static_cast<size_t>(i)] + "\n";
    return EndDated(book, o, missing, slotsByDay, Written(out));
}

std::string RateText(double value) {
    return moneta_cli::PlainNumber(value);
}

int History(const CurrencyBook& book, const HistoryOptions& o) {
    std::string error;
    std::unique_ptr<HistoryStore> store = OpenHistory(book, error);
    if (!store) {
        Error(error);
        return kRefused;
    }
    const std::string code = SlotHistoryCode(book, o.slot);
    // Asks for a single code against the book's relative currency; from and to are passed on empty
    // when not given.
    auto history = RateHistory(*store, {code}, SlotHistoryCode(book, book.relative), o.from, o.to);
    if (auto* failed = std::get_if<std::string>(&history)) {
        Error(*failed);
        return kRefused;
    }
    // The map's operator[] adds an empty list when the code is absent, so no rates at all looks
    // the same as an empty range. The reference stays valid because history lives to the end of
    // the function.
    const std::vector<HistoryPoint>& points =
        std::get<std::map<std::string, std::vector<HistoryPoint>>>(history)[code];
    std::string out;
    if (IsMachineFormat(o)) {
        moneta_cli::MachineTable table{{"day", "rate", "source"}, {}};
        for (const HistoryPoint& point : points)
            table.rows.push_back({point.day, point.value, point.source});
        out = moneta_cli::RenderMachineTable(table, *o.format);
    } else {
        for (const HistoryPoint& point : points)
            out += point.day + "\t" + RateText(point.value) + "\n";
    }
    // Written before the check for no points, so a machine format still outputs its rendered table
    // when there are no rows, and the exit code tells that nothing was found.
    if (!Written(out)) {
        Error("cannot write the history");
        return kRefused;
    }
    if (points.empty()) {
        Error("the history holds no rate of " + book[o.slot].Name + " against " +
              book.RelativeName() + (o.from.empty() && o.to.empty() ? "" : " in those days"));
        return kRefused;
    }
    return kDone;
}

}  // namespace

int RunHistoryCommand(int argc, char** argv) {
    HistoryOptions options;
    // Usage errors are reported before the book is started up, so a mistyped command reads no
    // settings.
    if (std::string error = ParseOptions(argc, argv, options); !error.empty()) {
        Error(error);
        std::fputs("Try 'moneta --help'.\n", stderr);
        return kUsage;
    }
    // Must come before StartUp, so that messages raised while the book is being loaded already go
    // to standard error.
    StderrMessages messages;
    CurrencyBook book;
    StartUp(book);
    switch (options.mode) {
        case HistoryMode::kImport:
            return Import(book, options);
        case HistoryMode::kDatedConvert:
            return DatedConvert(book, options);
        case HistoryMode::kHistory:
            return History(book, options);
        // ParseOptions refuses arguments without a mode, so this case is not reached; it keeps the
        // switch complete over the enumeration.
        case HistoryMode::kNone:
            break;
    }
    return kUsage;
}

}  // namespace moneta
