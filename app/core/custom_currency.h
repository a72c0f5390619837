// SPDX-License-Identifier: GPL-3.0-or-later
// Putting another currency into a slot, and swapping two rows.
//
// Slots 0 to 12 take any built-in currency or one the user names; slot 13
// (US Dollars) never changes. The flag chooser collects a candidate; its OK
// applies it here, in memory and in the settings file at once.
#pragma once

#include <string>

#include "app/core/currency_book.h"
#include "app/core/relative_currency.h"

namespace moneta {

/// Shown (exclamation icon) for any attempt to change or move slot 13.
inline constexpr const char* kUsDollarFixedMessage =
    "The US Dollar cannot be changed to another currency. Please see the help file for more "
    "information.";
/// Asked (Yes/No/Cancel, stop icon) when the slot to change is the relative currency.
inline constexpr const char* kRelativeSlotQuestion =
    "The currency you are trying to change is defined as your custom currency. All your "
    "exchange rates are based off the value of this currency.\r\r"
    "Would you like to change your relative currency now?";
/// Shown (exclamation icon) when the chosen currency brings no rate.
inline constexpr const char* kNoRateMessage =
    "There is no rate or ticker symbol for this currency.";
/// The input box asking for the user's own currency name.
inline constexpr const char* kUserNameTitle = "User Defined Currency Name";
inline constexpr const char* kUserNamePrompt =
    "Please type in the name of your user-defined custom country.\n\n"
    "(minimum of 1 character, maximum of 20)";
/// The most characters a name of the user's own may have.
constexpr int kMaxUserNameLength = 20;

/// What editing slot k comes to.
enum class EditSlotStep {
    kUsDollar,  ///< slot 13: the US Dollar message, nothing else
    kRelative,  ///< the relative currency: offer to change the relative currency instead
    kChoose,    ///< open the flag chooser
};
/// The step for slot k while relative is the relative currency.
EditSlotStep DecideEditSlot(int k, int relative);

/// The currency the flag chooser has picked so far.
struct CurrencyCandidate {
    int iFlag = -1;  ///< -1 until a flag is clicked
    std::string szName;
    double fRate = 0;  ///< units per US Dollar
    std::string szTicker;
};
/// Row flag of the built-in list as a candidate (flag 0 without a name yet).
CurrencyCandidate BuiltInCandidate(int flag);

/// The outcome of checking a typed name.
enum class NameCheck { kEmpty, kAccepted, kTooLong };
/// Checks name (blanks around it do not count) against 1 to 20 characters.
NameCheck CheckUserName(const std::string& name);
/// "'" + name + "' is too long!" LF "Custom names must be 20 characters or less."
std::string NameTooLongText(const std::string& name);
/// The candidate for the user's own currency named name (blanks around it removed).
CurrencyCandidate UserDefinedCandidate(const std::string& name);

/// The rate the candidate offers in the table's terms: its rate per US Dollar
/// times Rate(13) (US Dollars per relative unit).
double OfferedRate(const CurrencyBook& book, const CurrencyCandidate& candidate);
/// "There is currently a stored rate of:" LF LF offered ("#,##0.00##") + " " +
/// name + " to " + "1.00" + " " + relativeName + LF LF + "Change the custom rate to reflect this?"
std::string StoredRateQuestion(double offered, const std::string& name,
                               const std::string& relativeName);

/// Puts the candidate's name, flag and ticker into slot k and writes them (one save).
void ApplyCandidate(CurrencyBook& book, int k, const CurrencyCandidate& candidate);
/// True when slot already holds the candidate's currency (same flag and name).
bool HoldsCandidate(const CurrencySlot& slot, const CurrencyCandidate& candidate);
/// The rate slot k keeps when the user refuses the candidate's rate: its old rate
/// when the currency did not change (before is the slot as it was), else 0, so
/// a row never shows one currency's rate under another's name.
double RefusedRate(const CurrencySlot& before, const CurrencyCandidate& candidate);
/// Slot k takes rate, written as its "Rate" ("####0.0###").
void SetSlotRate(CurrencyBook& book, int k, double rate);
/// Slot k loses rate and ticker: rate 0 (written "0.0") and an empty ticker.
void ClearSlotRate(CurrencyBook& book, int k);

/// What a drop of row s's flag on row t came to.
enum class SwapResult { kNothing, kUsDollar, kSwapped };
/// Swaps slots s and t in the book and in its file (all four keys of t and of
/// s, in one save). The relative and the base currency follow the currency that
/// moved: when one of them was s it becomes t, and the other way round; both
/// are written in the same save.
SwapResult SwapSlots(CurrencyBook& book, int s, int t);

/// "Value '" + value + "' is now available from the clipboard."
std::string CopyValueMessage(const std::string& value);
/// The properties of slot i: "Currency Name: " TAB name CR "Rate: " TAB TAB rate
/// CR "Ticker: " TAB TAB the first four characters of the ticker (or "None") CR.
std::string PropertiesText(const CurrencyBook& book, int i);
/// Title of the properties message.
inline constexpr const char* kPropertiesTitle = "Properties";

}  // namespace moneta
