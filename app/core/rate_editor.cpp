// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_editor.h"

#include <cmath>

#include "app/core/change_list.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/history_rows.h"
#include "app/core/internet_update.h"
#include "app/core/number_text.h"
#include "app/core/relative_currency.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"

namespace moneta {

std::string RateLimitMessage(const std::string& relativeName) {
    return "You cannot enter an exchange rate that is greater than " +
           Format(kRateLimit, "##,###") + " units per " + relativeName + ".";
}

RateEntry JudgeRateText(std::string_view text, const NumberSeparators& seps) {
    const double typed = LeadingNumber(text, seps.cDecimal);
    // Compared and kept as the four-decimal figure the change list shows.
    const std::string listed = Format(typed, kRewriteRateFormat, seps);
    RateEntry entry;
    // Reading the rounded text back gives the listed figure: 1.23456 becomes 1.2346. The limit is
    // tested on this figure too, so 49999.99996, which rounds to 50000, is over it. The negated
    // comparisons also catch a value that is not a number.
    entry.rate = StrictNumber(listed, seps).value_or(0);
    // A number beyond the range of doubles (a long paste of digits) is over it too.
    entry.overLimit = !(entry.rate < kRateLimit) || !(typed < kRateLimit);
    return entry;
}

std::string DateStampText(const std::string& file) {
    std::string date = GetSetting(file, "Moneta", "Last Rate Change");
    if (date.empty()) date = kBuiltInRatesDate;
    const std::string source = SourceDisplayName(StoredRateSource(file));
    return "Exchange rates last updated on: " + date + (source.empty() ? "" : " (" + source + ")");
}

std::string SaveChangesQuestion(const std::string& list) {
    return list + "\nSave these rate changes?";
}

std::string SaveDateQuestion(const std::string& today) {
    return "Your computer says today's date is " + today +
           ".\n\nSave this date as the last time the\nrates were updated?";
}

std::string ResetQuestion() {
    return std::string(
               "You are about to reset ALL the exchange\nrates to their original values "
               "that are stored\nin this program.  These values were current\nas of ") +
           kBuiltInRatesDate +
           ".\n\nThis action cannot be undone.\n\nARE YOU SURE YOU WANT TO DO THIS?";
}

std::string EditorChangeList(const CurrencyBook& book) {
    std::string list = BuildChangeList(book);
    const int stored = StoredRelativeCurrency(book.file);
    if (stored != book.relative && IsSlotIndex(book.relative)) {
        // Re-basing on a currency whose rate was already 1 changes no rate,
        // yet the new relative currency still has to be saved.
        list += "Relative Currency - from " + book[stored].Name + " to " +
                book[book.relative].Name + "\n";
    }
    return list;
}

namespace {

// Rates are kept to four places: a re-based rate within this of the old one
// rescaled was not typed.
constexpr double kTypedRateTolerance = 0.00005;

// The text saved for slot i: the book's rate where the editing changed it,
// else the rate the file holds now.
std::string SavedRateText(const CurrencyBook& book, const CurrencyBook& before, bool rebased, int i,
                          const StoredValues& stored) {
    if (rebased || book[i].Rate != before[i].Rate) return Format(book[i].Rate, kRewriteRateFormat);
    const double now = StoredNumber(stored(CurrencySection(i), "Rate").value_or("")).value_or(0);
    return Format(now, kRewriteRateFormat);
}

// The slots whose rate was typed: those that differ from before, on the scale
// of book's relative currency (a re-basing rescales every rate, typing none).
std::vector<int> TypedSlots(const CurrencyBook& book, const CurrencyBook& before) {
    const double scale = before[book.relative].Rate > 0 ? before[book.relative].Rate : 1;
    std::vector<int> typed;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const double was =
            before.relative == book.relative ? before[i].Rate : before[i].Rate / scale;
        if (std::fabs(book[i].Rate - was) > kTypedRateTolerance) typed.push_back(i);
    }
    return typed;
}

}  // namespace

void SaveRates(CurrencyBook& book, const CurrencyBook& before, bool withDate) {
    // A re-basing changes the scale of every rate: all of them go with the index.
    const bool rebased =
        before.relative != book.relative || StoredRelativeCurrency(book.file) != book.relative;
    std::array<std::string, kCurrencyCount> texts;
    const bool typedSource = withDate && !StoredRateSource(book.file).empty();
    // The rates typed go into the rate history in the same step; a re-basing
    // alone is no new rate.
    SaveWithHistoryRows(book.file, [&] {
        const bool written = SaveSettingsFrom(book.file, [&](const StoredValues& stored) {
            SettingsChange change;
            for (int i = 0; i < kCurrencyCount; ++i) {
                texts[static_cast<size_t>(i)] = SavedRateText(book, before, rebased, i, stored);
                change.push_back({CurrencySection(i), "Rate", texts[static_cast<size_t>(i)]});
            }
            change.push_back({"Moneta", "Relative Currency", std::to_string(book.relative)});
            if (withDate) change.push_back({"Moneta", "Last Rate Change", DateText(Today())});
            if (typedSource) change.push_back({"Moneta", "Rate Source", ""});  // typed by hand
            return change;
        });
        return written ? SavedRows(book.file, TypedSlots(book, before), kHandSource)
                       : std::vector<DayRates>{};
    });
    for (int i = 0; i < kCurrencyCount; ++i)
        book[i].Rate = StoredNumber(texts[static_cast<size_t>(i)]).value_or(0);
}

void SaveRateDate(const std::string& file) {
    SaveUpdateDate(file, Today());  // typed by hand: no source is remembered
}

void ReloadRates(CurrencyBook& book) {
    LoadCurrencies(book);
    book.relative = StoredRelativeCurrency(book.file);
}

void ResetRates(CurrencyBook& book) {
    WriteDefaultRates(book);
    book.relative = kUsDollarSlot;
    WriteSetting("Moneta", "Relative Currency", std::to_string(kUsDollarSlot), book.file);
    CreateDefaultSettings(book);
    LoadCurrencies(book);
}

}  // namespace moneta
