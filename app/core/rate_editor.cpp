/*
 * Builds the rate editor's messages and moves rates between the shared Currencies table and the
 * settings file. JudgeRateText only computes a value and leaves the table alone. SaveRates writes
 * the table out, ReloadRates overwrites it from the file, and ResetRates puts the defaults into
 * the file before loading them. These three treat RelativeCurrency and the rates as a unit,
 * because a rate means something only against its relative currency.
 */
#include "app/core/rate_editor.h"

#include "app/core/change_list.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/dates.h"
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

std::string EditorChangeList(const std::string& file) {
    std::string list = BuildChangeList();
    const int stored = StoredRelativeCurrency(file);
    // The index is checked before it is used on Currencies, so an invalid RelativeCurrency adds no
    // line.
    if (stored != RelativeCurrency && IsSlotIndex(RelativeCurrency)) {
        // Re-basing on a currency whose rate was already 1 changes no rate,
        // yet the new relative currency still has to be saved.
        list += "Relative Currency - from " + Currencies[stored].Name + " to " +
                Currencies[RelativeCurrency].Name + "\n";
    }
    return list;
}

void SaveRates(const std::string& file) {
    for (int i = 0; i < kCurrencyCount; ++i) {
        const std::string text = Format(Currencies[i].Rate, kRewriteRateFormat);
        WriteSetting(CurrencySection(i), "Rate", text, file);
        // The table takes its value from the text just written, so 1.23456 becomes 1.2346 in
        // memory as well as in the file. Text that does not parse leaves a rate of 0.
        Currencies[i].Rate = StoredNumber(text).value_or(0);
    }
    WriteSetting("Moneta", "Relative Currency", std::to_string(RelativeCurrency), file);
}

void SaveRateDate(const std::string& file) {
    SaveUpdateDate(file, Today());  // typed by hand: no source is remembered
}

void ReloadRates(const std::string& file) {
    LoadCurrencies(file);
    // The index is restored along with the rates, since keeping a re-based index would label the
    // stored rates with the wrong currency.
    RelativeCurrency = StoredRelativeCurrency(file);
}

void ResetRates(const std::string& file) {
    // The defaults have to be in the file before LoadCurrencies reads it at the end; loading
    // earlier would bring the edited rates back.
    WriteDefaultRates(file);
    RelativeCurrency = kUsDollarSlot;
    WriteSetting("Moneta", "Relative Currency", std::to_string(kUsDollarSlot), file);
    CreateDefaultSettings(file);
    LoadCurrencies(file);
}

}  // namespace moneta
