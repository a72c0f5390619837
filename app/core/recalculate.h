// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion of the main window: one amount into all fourteen currencies.
//
// The window (and the command-line mode) call Recalculate with the amount's
// text and the base slot; it produces the captions of the fourteen output
// panels exactly as they are shown.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/core/currency_book.h"
#include "app/core/number_format.h"

namespace moneta {

/// "Options" / "Format" when absent.
inline constexpr const char* kDefaultDisplayFormat = "#,###,###,##0.####";
/// What every output caption ends with.
inline constexpr const char* kCaptionTail = "  ";
/// Message shown (information icon) when the base rate is not greater than 0.
inline constexpr const char* kZeroRateMessage =
    "An error has occured with the rate of the chosen base currency.  It has probably been "
    "inadvertantly set to zero.  Click on the 'rates' button and set the current base currency "
    "to a greater value.";
/// Title of the zero-rate message.
inline constexpr const char* kZeroRateTitle = "Error";

/// The fourteen output captions, slot order.
using OutputCaptions = std::array<std::string, kCurrencyCount>;

/// Outcome of Recalculate.
enum class RecalcResult {
    kDone,            ///< all fourteen captions written
    kZeroBaseRate,    ///< base rate not greater than 0: captions untouched
    kBadBase,         ///< base index outside 0..13: captions untouched
    kFactorOverflow,  ///< the amount (its text) or amount / base rate beyond the range of
                      ///< numbers: captions untouched
    kRowOverflow,     ///< some converted amounts beyond that range, or beyond what the
                      ///< format can show ('%'): only those captions untouched
};

/// The message (information icon) of an overflow result, "" for every other result:
/// "Invalid numberic format" CR "Error #: 6: Overflow" CR CR "on line: " + the
/// statement that overflowed (4: the factor, 5: a row's caption).
std::string RecalcErrorText(RecalcResult result);

/// The display format from "Options" / "Format" of file (kDefaultDisplayFormat when absent).
std::string ReadDisplayFormat(const std::string& file);

/// One caption: RoundRate4(factor * rate) formatted with displayFormat, then two blanks.
std::string OutputCaption(double factor, double rate, std::string_view displayFormat,
                          const NumberSeparators& seps);

/// Converts amountText (read leniently with seps.cDecimal; not a number: 0) from
/// slot base into every slot of book and writes the captions. Shows no
/// message itself: the caller shows kZeroRateMessage on kZeroBaseRate and
/// RecalcErrorText on an overflow.
RecalcResult Recalculate(const CurrencyBook& book, std::string_view amountText, int base,
                         std::string_view displayFormat, const NumberSeparators& seps,
                         OutputCaptions& captions);

/// "Comma" -> [Intl] "sThousand" of win.ini, any other text -> "sDecimal"; when
/// win.ini does not set them, the locale's ("," and "." in the C locale).
char GetIntlChar(const std::string& which);

}  // namespace moneta
