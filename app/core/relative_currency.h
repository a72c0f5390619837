// SPDX-License-Identifier: GPL-3.0-or-later
// Re-basing the table on another relative currency.
//
// Dividing every rate by the new relative currency's rate makes that rate 1
// and leaves every ratio between two rates as it was, so the converted
// amounts do not change.
#pragma once

#include <string>

#include "app/core/currency_book.h"

namespace moneta {

/// Title of the re-basing question and of its refusals.
inline constexpr const char* kChangeRelativeTitle = "Changing Relative Currency";
/// Shown when the chosen relative currency is the current one.
inline constexpr const char* kNoRelativeChangeMessage =
    "No changes were made to relative currency.";
/// The first explanatory label of the dialog.
inline constexpr const char* kRelativeExplanation =
    "Set the Relative Currency to the exchange rate that your newspaper or exchange rate provider "
    "compares foreign exchange rates to. You should only need to set the Relative Currency once.";
/// The second explanatory label of the dialog.
inline constexpr const char* kRelativeCompuServeNote =
    "If you are using CompuServe to update your exchange rates, leave this set at the US Dollar.";

/// "Moneta" / "Relative Currency" of file; 0 when absent, 13 when it names no slot.
int StoredRelativeCurrency(const std::string& file);

/// The question asked before re-basing on the currency called name.
std::string ChangeRelativeQuestion(const std::string& name);
/// The refusal when the chosen currency's rate is not above 0 (nothing to divide by).
std::string ZeroRelativeRateMessage(const std::string& name);

/// Outcome of a re-basing.
enum class RebaseResult {
    kDone,          ///< every rate divided, the relative currency set
    kSameCurrency,  ///< already the relative currency: nothing changed
    kZeroRate,      ///< its rate is not above 0: nothing changed
    kBadSlot,       ///< not a slot from 0 to 13: nothing changed
};
/// Divides every rate of book by the rate of slot and makes it the book's
/// relative currency (the book only).
RebaseResult RebaseRates(CurrencyBook& book, int slot);

}  // namespace moneta
