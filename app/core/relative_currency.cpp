// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/relative_currency.h"

#include "app/core/currency_book.h"
#include "app/core/settings_file.h"

namespace moneta {

// Reads which slot the rates are relative to, words the question and the refusal for a change, and
// re-bases a book in memory. A missing setting reads as slot 0, while a stored number that is no
// slot falls back to kUsDollarSlot. RebaseRates makes all its checks before its first write, so a
// refused call leaves the book as it was; it does not write the setting.
int StoredRelativeCurrency(const std::string& file) {
    const int stored = GetSettingNumber("Moneta", "Relative Currency", 0, file);
    return IsSlotIndex(stored) ? stored : kUsDollarSlot;
}

std::string ChangeRelativeQuestion(const std::string& name) {
    return "You are about to change the relative currency\rfrom your current selection to " + name +
           ".\r\rThis will cause Moneta to recalculate ALL\rrates relative to " + name +
           ".\n\nAre you sure you want to do this?";
}

std::string ZeroRelativeRateMessage(const std::string& name) {
    return "The rate of " + name +
           " is 0, so no rate can be expressed against it.  Enter its rate in the rate editor "
           "before making it the relative currency.";
}

RebaseResult RebaseRates(CurrencyBook& book, int slot) {
    if (!IsSlotIndex(slot)) return RebaseResult::kBadSlot;
    if (slot == book.relative) return RebaseResult::kSameCurrency;
    // Dividing by 0 would turn every rate into infinities and NaNs.
    const double n = book[slot].Rate;
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(n > 0)) return RebaseResult::kZeroRate;
    // The divisor is a copy taken beforehand, because the loop also overwrites the chosen slot's
    // own rate. Rates 1, 2 and 4 re-based on the second become 0.5, 1 and 2.
    for (CurrencySlot& c : book.currencies) c.Rate /= n;
    book[slot].Rate = 1;  // exactly, whatever the division left
    book.relative = slot;
    return RebaseResult::kDone;
}

}  // namespace moneta
