// SPDX-License-Identifier: GPL-3.0-or-later
// ISO 4217 codes of the built-in currencies, for rate sources that name
// currencies by code.
//
// Codes are today's: where a currency was redenominated since the list was
// made (the Turkish lira, the Romanian leu, the ruble, the bolivar) the
// current code stands, since a source today quotes only that one. The
// commodities, the blank entry and a currency the user names have none.
#pragma once

#include <string_view>

#include "app/core/currency_book.h"

namespace moneta {

/// The code of built-in row flag ("" for none or for a flag outside 0 to 85).
std::string_view IsoCodeOfFlag(int flag);

/// The code of the currency in slot i: "USD" for slot 13, "" for a slot the
/// user named himself (flag 0), otherwise the code of the slot's flag.
std::string_view SlotIsoCode(const CurrencyBook& book, int i);

}  // namespace moneta
