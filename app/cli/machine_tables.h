// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of --rates, --convert and --export for the machine formats: the
// same rows as the text, with ISO 4217 codes, ISO 8601 dates and the numbers
// themselves in place of their display texts.
#pragma once

#include <string>
#include <string_view>

#include "app/cli/output_format.h"
#include "app/core/currency_book.h"
#include "app/core/dates.h"

namespace moneta_cli {

/// slot, name, code, rate, ticker: one row per slot of the currency table.
MachineTable RatesTable(const moneta::CurrencyBook& book);

/// slot, name, code, rate: the rates the rate editor's Copy puts on the
/// clipboard, each row dated today.
MachineTable ExportTable(const moneta::CurrencyBook& book, moneta::Date today);

/// The conversion of amountText (read as the window reads it) from slot base:
/// slot, name, code, amount, each amount rounded to four decimals as the
/// window rounds it before formatting. Returns false and sets error when there
/// is no conversion (a base rate not greater than 0, an amount or a result
/// beyond the range of numbers).
bool ConvertTable(const moneta::CurrencyBook& book, std::string_view amountText, int base,
                  MachineTable& table, std::string& error);

}  // namespace moneta_cli
