// SPDX-License-Identifier: GPL-3.0-or-later
// The old platform's conversions between numbers and text.
//
// Number to text: up to 15 significant digits, no trailing zeros, no grouping,
// exponent form ("1E+15", "1E-07") outside the range where plain digits are
// shorter. Text to number: a lenient reading for what the user types (the
// leading number, anything else 0) and a strict one for stored values (an
// error for text that is not a number).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/core/number_format.h"

namespace moneta {

/// Plain conversion with the given decimal character: 12.5 -> "12.5", -3 -> "-3", 0.5 -> "0.5".
std::string NumberText(double value, char decimal);
/// Plain conversion with the user's decimal character.
std::string NumberText(double value);
/// The conversion that puts a blank before a non-negative number, always with
/// '.': 2 -> " 2", -2 -> "-2", 0.5 -> " .5" (no leading zero, as the old platform did).
std::string Str(double value);

/// What a reading found. A number beyond the range of doubles, too large or too
/// small to be anything but 0, is an overflow, never a number. The text we print
/// for the largest number ("1.79769313486232E+308", a little above it) and any
/// text up to it read as the largest number, so everything printed reads back.
enum class NumberRead { kNumber, kNoNumber, kOverflow };
struct NumberReading {
    NumberRead status = NumberRead::kNoNumber;
    double value = 0;  ///< the number; 0 unless status is kNumber
};

/// Lenient reading: leading blanks, an optional sign, digits with at most one
/// decimal character (decimal or '.'), an optional exponent; whatever follows
/// is ignored. Text without a leading number gives 0. A number beyond the range
/// of doubles gives an infinity of its sign (the caller reports the overflow),
/// one too small for it gives 0.
double LeadingNumber(std::string_view text, char decimal);
/// Lenient reading with the user's decimal character.
double LeadingNumber(std::string_view text);
/// Lenient reading that tells a number beyond the range (kOverflow) from text
/// without a leading number (kNoNumber).
NumberReading ReadLeadingNumber(std::string_view text, char decimal);
/// Leading whole number (optional blanks and sign, digits), 0 when there is none:
/// " 2" -> 2, "12abc" -> 12, "x" -> 0. Saturates at the int range.
int LeadingInteger(std::string_view text);

/// Strict reading: optional surrounding blanks, optional sign, digits with at
/// most one decimal character (seps.cDecimal, or '.' unless '.' is the
/// thousands character), optional exponent ("1.5E+3"). "1558." and ".5" are
/// numbers. Anything else, empty text and numbers beyond the range give nullopt.
std::optional<double> StrictNumber(std::string_view text, const NumberSeparators& seps);
/// True when text is written as a number in the form StrictNumber reads, even
/// one beyond the range of doubles (which StrictNumber refuses).
bool IsNumberText(std::string_view text, const NumberSeparators& seps);
/// Strict reading with the user's separators.
std::optional<double> StrictNumber(std::string_view text);
/// Strict reading that tells a number beyond the range (kOverflow) from text
/// that is no number (kNoNumber).
NumberReading ReadStrictNumber(std::string_view text, const NumberSeparators& seps);
/// Strict reading of a number the program stored itself (a rate in the settings
/// file): the user's decimal character, and '.' or ',' as well. Stored numbers are
/// never grouped, so a '.' or ',' can only be the decimal character of a file
/// written while the user's settings were different; reading it keeps the rates
/// across a change of the user's settings instead of zeroing them.
std::optional<double> StoredNumber(std::string_view text);

}  // namespace moneta
