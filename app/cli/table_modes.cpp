// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/table_modes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/cli/machine_tables.h"
#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/message_service.h"
#include "app/core/number_format.h"
#include "app/core/rate_editor.h"
#include "app/core/rate_export.h"
#include "app/core/recalculate.h"
#include "app/core/relative_currency.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/core/source_coverage.h"
#include "platform/messagebox.h"

namespace moneta_cli {
namespace {

using namespace moneta;

// Messages of the settings code (an unreadable rate) go to standard error;
// questions get the answer that lets the program go on.
class StderrMessages {
  public:
    StderrMessages() {
        SetMessageService([](const std::string& text, const std::string&, unsigned flags) {
            PrintError(TerminalLines(text));
            unsigned buttons = flags & 0x0F;
            return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
        });
    }
    ~StderrMessages() { SetMessageService({}); }
};

// A table cut short (full disk, closed pipe) must not look like success to a script.
int WriteOut(const std::string& out, const char* what) {
    bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    if (std::fflush(stdout) != 0 || !written) {
        PrintError(std::string("cannot write ") + what + ": " + std::strerror(errno));
        return kExitRefused;
    }
    return kExitDone;
}

// The changes of the settings file are refused when it does not exist: there
// would be nothing on disk to keep them in.
bool HaveSettingsFile(const CurrencyBook& book) {
    if (FileExists(book.file)) return true;
    PrintError("cannot create " + book.file + "; nothing can be saved");
    return false;
}

// A table in a machine format; no table at all when the conversion fails.
int ConvertMachine(const CurrencyBook& book, const std::string& amount, int base,
                   OutputFormat format) {
    MachineTable table;
    std::string error;
    if (!ConvertTable(book, amount, base, table, error)) {
        PrintError(TerminalLines(error));
        return kExitRefused;
    }
    return WriteOut(RenderMachineTable(table, format), "the table");
}

bool IsMachineFormat(const Options& o) {
    return o.format && *o.format != OutputFormat::kText;
}

int Convert(const CurrencyBook& book, const Options& o) {
    int base = o.base;
    if (!FileExists(book.file))
        PrintError("cannot create " + book.file + "; converting with the built-in rates");
    if (base < 0) base = StoredBaseCurrency(book);
    if (IsMachineFormat(o) && IsSlotIndex(base))
        return ConvertMachine(book, o.amount, base, *o.format);
    OutputCaptions captions;
    RecalcResult result =
        Recalculate(book, o.amount, base, ReadDisplayFormat(book.file), UserSeparators(), captions);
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
        // A table with rows missing is no conversion. The window's own words
        // follow, for those who know them.
        const char* what = result == RecalcResult::kFactorOverflow
                               ? "the amount is beyond the range of numbers"
                               : "some converted amounts are beyond the range of numbers or of "
                                 "the display format";
        PrintError(std::string("cannot convert: ") + what + ":\n" + TerminalLines(error));
        return kExitRefused;
    }
    std::string out;
    for (int i = 0; i < kCurrencyCount; ++i) out += book[i].Name + "\t" + captions[i] + "\n";
    return WriteOut(out, "the table");
}

int Rates(const CurrencyBook& book) {
    std::string out;
    for (int i = 0; i < kCurrencyCount; ++i) {
        out += std::to_string(i) + "\t" + book[i].Name + "\t" +
               Format(book[i].Rate, kRateBoxFormat) + "\t" + book[i].Ticker + "\n";
    }
    return WriteOut(out, "the table");
}

int Report(const CurrencyBook& book, const std::string& file) {
    const std::string error = SaveReportPdf(CurrentReport(book), file);
    if (error.empty()) return kExitDone;
    PrintError("cannot write the report: " + error);
    return kExitRefused;
}

int Relative(CurrencyBook& book, int slot) {
    if (!HaveSettingsFile(book)) return kExitRefused;
    const CurrencyBook before = book;
    switch (RebaseRates(book, slot)) {
        case RebaseResult::kDone:
            SaveRates(book, before);
            return kExitDone;
        case RebaseResult::kSameCurrency:
            PrintError(kNoRelativeChangeMessage);
            return kExitDone;  // what was asked for is already so
        case RebaseResult::kZeroRate:
            PrintError(ZeroRelativeRateMessage(book[slot].Name));
            return kExitRefused;
        case RebaseResult::kBadSlot:
            break;
    }
    return kExitUsage;
}

int SetRate(CurrencyBook& book, int slot, const std::string& value) {
    if (!HaveSettingsFile(book)) return kExitRefused;
    if (slot == book.relative) {
        PrintError(kRelativeBoxMessage);
        return kExitRefused;
    }
    const RateEntry entry = JudgeRateText(value, UserSeparators());
    if (entry.overLimit) {
        PrintError(RateLimitMessage(book[book.relative].Name));
        return kExitRefused;
    }
    const CurrencyBook before = book;
    book[slot].Rate = entry.rate;
    // As the editor's OK: nothing changed, nothing written; else the rate and
    // the date (the date question's answer is Yes, its first button), in one
    // save that leaves every other slot as the file holds it now.
    if (EditorChangeList(book).empty()) return kExitDone;
    SaveRates(book, before, true);
    return kExitDone;
}

// One line per source: keyword, name, how many built-in currencies it
// covers and their names; then the ones no source covers.
std::string SourcesText() {
    auto line = [](std::string_view keyword, std::string_view name, const std::vector<int>& flags) {
        std::string names;
        for (int flag : flags)
            names += (names.empty() ? "" : ", ") + std::string(BuiltInCurrencies[flag].szName);
        return std::string(keyword) + "\t" + std::string(name) + "\t" +
               std::to_string(flags.size()) + "\t" + names + "\n";
    };
    std::string out;
    std::vector<int> every;
    for (const SourceCoverage& source : BuiltInCoverage()) {
        out += line(source.keyword, source.name, source.flags);
        every.insert(every.end(), source.flags.begin(), source.flags.end());
    }
    std::sort(every.begin(), every.end());
    every.erase(std::unique(every.begin(), every.end()), every.end());
    out += line("auto", "every source, the European Central Bank first", every);
    out += line("none", "no source", UncoveredBuiltIns());
    return out;
}

}  // namespace

void PrintError(const std::string& text) {
    std::fprintf(stderr, "moneta: %s\n", text.c_str());
}

int RunMode(const Options& o) {
    StderrMessages messages;
    CurrencyBook book;
    StartUp(book);
    switch (o.mode) {
        case Mode::kConvert:
            return Convert(book, o);
        case Mode::kRates:
            if (IsMachineFormat(o))
                return WriteOut(RenderMachineTable(RatesTable(book), *o.format), "the table");
            return Rates(book);
        case Mode::kExport:
            if (IsMachineFormat(o))
                return WriteOut(RenderMachineTable(ExportTable(book, Today()), *o.format),
                                "the rates");
            return WriteOut(ClipboardText(book, DateText(Today())), "the rates");
        case Mode::kReport:
            return Report(book, o.file);
        case Mode::kRelative:
            return Relative(book, o.slot);
        case Mode::kSetRate:
            return SetRate(book, o.slot, o.value);
        case Mode::kSources:
            return WriteOut(SourcesText(), "the sources");
        case Mode::kUpdate:
            return moneta::RunReferenceUpdate(o.reference);
        case Mode::kNone:
            break;
    }
    return kExitUsage;
}

}  // namespace moneta_cli
