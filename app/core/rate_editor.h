// SPDX-License-Identifier: GPL-3.0-or-later
// What the rate editor does with the table, without its widgets.
//
// The editor changes the window's book at once with every accepted keystroke; the
// settings file receives the rates only when the user saves them. The stored
// relative index and the stored rates are written together (SaveRates), so
// the file never mixes two scales: a re-basing made while the editor is open
// is saved or dropped with the editor's rates.
#pragma once

#include <string>
#include <string_view>

#include "app/core/currency_book.h"
#include "app/core/number_format.h"
#include "app/core/settings_file.h"

namespace moneta {

/// How a rate box shows its rate.
inline constexpr const char* kRateBoxFormat = "#####0.0###";
/// A rate must stay below this many units per relative currency.
constexpr double kRateLimit = 50000;
/// Title of the limit message.
inline constexpr const char* kRateLimitTitle = "Rate Limits";
/// Shown when the relative currency's own box receives the focus.
inline constexpr const char* kRelativeBoxMessage =
    "You cannot change the value of the relative currency to itself.";
/// The date of the built-in rates (the editor's invisible lblLastUpdate).
inline constexpr const char* kBuiltInRatesDate = "February 2, 1996";
/// Title of the save question.
inline constexpr const char* kChangesTitle = "Changes Were Made";
/// Title of the date question.
inline constexpr const char* kDateTitle = "Date of Last Update";
/// Title of the reset question.
inline constexpr const char* kResetTitle = "RESET RATES";
/// Shown (information icon) after the reset, before the program ends.
inline constexpr const char* kResetDoneMessage =
    "All currencies have been reset.\r\rYou will need to restart Moneta for all changes to take "
    "effect.";

/// "You cannot enter an exchange rate that is greater than 50,000 units per " + name + ".".
std::string RateLimitMessage(const std::string& relativeName);

/// What a rate box's text makes of its slot's rate.
struct RateEntry {
    bool overLimit = false;  ///< 50000 or more: the limit message, and the typed character goes
    double rate = 0;         ///< the value with at most four decimals (text not a number: 0)
};
/// The rate the text of a rate box gives: its leading number, rounded to four
/// decimals through "####0.0###" as the editor keeps it.
RateEntry JudgeRateText(std::string_view text, const NumberSeparators& seps);

/// "Exchange rates last updated on: " + "Moneta" / "Last Rate Change" of file,
/// or the built-in rates' date when that is empty; followed by " (" + source +
/// ")" when the rates came from reference rates (SourceDisplayName).
std::string DateStampText(const std::string& file);
/// The save question: list + LF + "Save these rate changes?".
std::string SaveChangesQuestion(const std::string& list);
/// The date question for today's date text.
std::string SaveDateQuestion(const std::string& today);
/// The reset question.
std::string ResetQuestion();

/// The change list of the editor: BuildChangeList, plus a line for the
/// relative currency when the book has been re-based since it was stored.
std::string EditorChangeList(const CurrencyBook& book);

/// The rate editor's save, in one replacement: all fourteen rates, each
/// rounded to four decimals ("####0.0###"), "Moneta" / "Relative Currency",
/// and with withDate today's date. A rate the editing did not change (equal
/// in book and before, the book the editing started from) is written as the
/// file holds it at the moment of the save, so a rate another writer saved
/// meanwhile stays; after a re-basing every rate is the book's. The book then
/// holds exactly the stored values, so what is shown is what is saved.
void SaveRates(CurrencyBook& book, const CurrencyBook& before, bool withDate = false);
/// Writes "Moneta" / "Last Rate Change" = today's date text.
void SaveRateDate(const std::string& file);
/// Drops unsaved changes: reloads the slots and the stored relative index.
void ReloadRates(CurrencyBook& book);
/// Restores the built-in table: default rates, relative currency US Dollars,
/// CreateDefaultSettings (the other settings stay) and LoadCurrencies.
void ResetRates(CurrencyBook& book);

}  // namespace moneta
