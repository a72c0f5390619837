// SPDX-License-Identifier: GPL-3.0-or-later
// Creating and loading the settings file "moneta.ini".
//
// On first start the file is written with the default table in one atomic
// replacement (keys in a fixed order); afterwards the table is always loaded
// from the file. A file without "Moneta" / "Version" is a first start that did
// not finish: the defaults fill in what it lacks. Messages
// go through the message service (message_service.h), so the windows, the
// command-line mode and the tests each decide how they are shown.
#pragma once

#include <string>

#include "app/core/currency_book.h"
#include "app/core/settings_file.h"

namespace moneta {

/// Text written under "Moneta" / "Version".
inline constexpr const char* kVersionText = "3.1";
/// "Last Rate Change" written when the file is created or the defaults are restored.
inline constexpr const char* kDefaultRateDate = "4 April 96";
/// Format of every rate written when the file is created.
inline constexpr const char* kCreationRateFormat = "#####.####";
/// Format of a single rate rewritten later (and of the 0 written back after a read error).
inline constexpr const char* kRewriteRateFormat = "####0.0###";
/// Default of "Moneta" / "Base Currency" when the key is absent.
constexpr int kDefaultBaseCurrency = 10;

/// Sets book.file (Windows directory + "moneta.ini"), creates the file with the
/// defaults when it does not exist or lacks "Moneta" / "Version" (then the keys it
/// holds keep their values), then loads the slots and the stored relative
/// currency. When the file cannot be created, the book keeps the defaults.
/// Returns true on such a first start.
bool StartUp(CurrencyBook& book);
/// The base currency the settings file names: "Moneta" / "Base Currency" of
/// book.file (kDefaultBaseCurrency when the key is absent), or 13, what a new file
/// holds, when StartUp could not create the file.
int StoredBaseCurrency(const CurrencyBook& book);
/// Writes a complete default file in one replacement (other keys of an existing
/// file stay) and fills the book with the defaults. Keys in this order: Version;
/// Last Rate Change; per slot 0..12 Name, Ticker, Rate ("#####.####"), Flag (" 2");
/// "Currency 13" / Rate; Base and Relative Currency "13".
void CreateDefaultSettings(CurrencyBook& book);
/// Writes "Moneta" / "Last Rate Change" = "4 April 96" and sets the default
/// rates of all 14 slots in the book (names, tickers and flags untouched).
void WriteDefaultRates(CurrencyBook& book);
/// Sets the names, flags and tickers of slots 0..12 to the default table and
/// slot 13's name to "US Dollars" (the book only).
void SetDefaultSlots(CurrencyBook& book);
/// Fills the slots of book from book.file. A "Rate" that is not a number shows
/// "Error: <text> while reading currency <name>" through ShowMessage, sets the
/// rate to 0 and writes it back as "0.0"; loading goes on. Slot 13 is always
/// named "US Dollars". Missing keys give empty texts, flag 0 and rate 0 (nothing
/// is written for them); a flag outside 0..85 loads as 0.
void LoadCurrencies(CurrencyBook& book);
/// A book loaded from file: its slots and stored relative currency (no message
/// for an unreadable rate, which reads as 0; nothing is written).
CurrencyBook StoredBook(const std::string& file);
/// The four keys of slot i (Name, Ticker, Rate in rateFormat, Flag), in that order.
SettingsChange SlotSettings(const CurrencyBook& book, int i, const std::string& rateFormat);
/// The "Rate" key of slot i formatted with rateFormat.
ProfileEntry RateSetting(const CurrencyBook& book, int i,
                         const std::string& rateFormat = kRewriteRateFormat);
/// Saves the four keys of slot i in one replacement.
void WriteCurrencySlot(const CurrencyBook& book, int i, const std::string& rateFormat);
/// Saves "Rate" of slot i formatted with rateFormat (default "####0.0###").
void WriteCurrencyRate(const CurrencyBook& book, int i,
                       const std::string& rateFormat = kRewriteRateFormat);

}  // namespace moneta
