// SPDX-License-Identifier: GPL-3.0-or-later
// The plausibility check after an online update: rates far beyond the stored
// ones (or impossible) are put back before anything is saved.
#pragma once

#include <string>

#include "app/core/currency_book.h"

namespace moneta {

/// Title of the warning CheckMisreported's list is shown under.
inline constexpr const char* kMisreportedTitle = "Error Reported While Updating Currencies";

/// True when a new rate cannot be right: more than 90 times the stored one, or
/// not finite, below 0, or 0 where the stored rate was not (a rate that was 0
/// and stays 0, a commodity kept at 0 for example, is no change and is not listed).
bool SuspectRate(double newRate, double stored);
/// Checks every slot of book against its rate stored in book.file (StoredListedRate);
/// every suspect slot is set back to the stored rate and listed as name +
/// " - from " + stored + " to " + new rate (both "####0.0###") + LF.
/// Returns the list ("" when nothing was suspect).
std::string CheckMisreported(CurrencyBook& book);
/// The warning shown for a non-empty list.
std::string MisreportedMessage(const std::string& list);

}  // namespace moneta
