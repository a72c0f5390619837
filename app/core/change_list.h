// SPDX-License-Identifier: GPL-3.0-or-later
// The list of rates that differ from the stored ones: shown before the rate
// editor saves, and after an online update asks to save.
#pragma once

#include <string>

#include "app/core/currency_book.h"

namespace moneta {

/// The format in which rates are compared and listed ("####0.0###").
inline constexpr const char* kChangeListRateFormat = "####0.0###";

/// The rate stored for slot i in file, read back as it is listed:
/// formatted with kChangeListRateFormat and read as a number (0 when missing
/// or unreadable).
double StoredListedRate(const std::string& file, int i);

/// True when rate, kept at the four decimals a saved rate keeps, differs from
/// the stored one: a rate that would be saved as it is stored is no change.
bool DiffersFromStored(double rate, double stored);

/// One line per slot of book whose rate differs from the one stored in
/// book.file (DiffersFromStored): name + " - from " + stored + " to " + rate +
/// LF, both in kChangeListRateFormat; empty when nothing changed.
std::string BuildChangeList(const CurrencyBook& book);

}  // namespace moneta
