// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting with the old platform's user-defined format strings.
//
// A format is made of digit places ('0' always shows a digit, '#' only a
// significant one), one decimal point '.', thousands grouping ',' (a comma
// between digit places groups the whole integer part by three; commas right
// before the point or at the end of the integer part divide by 1000 each),
// '%' (multiplies by 100 and shows itself), literal characters (blanks and
// any other character are kept where they stand), backslash escapes ("\b"
// shows b) and quoted literals. Up to three sections "positive;negative;zero".
// "E+", "E-", "e+" or "e-" after the digit places makes the scientific form:
// one digit before the point (or as many as '0' places require there), the
// fraction places after it, then the letter, the exponent's sign ("E+" always
// shows it, "E-" only when negative) and its digits (at least as many as the
// '0' places after the sign): 0.6345 with "0.00E+00" gives "6.35E-01".
//
// Digits are rounded half away from zero on the value's shortest decimal form
// cut to 15 significant digits, so 0.125 with "0.00" gives "0.13". The point is kept even when no
// digit follows it: 1558 with "#####.####" gives "1558.". More integer digits than places are all
// shown. A negative value gets '-' in front of the whole text (literals included) unless a negative
// section is given or every shown digit is zero. An empty format gives the plain number-to-text
// conversion. A value that '%' takes beyond the range of numbers cannot be shown: FormatOverflows
// tells, and Format then gives the plain conversion of that infinity. In the output, '.' and ','
// become the user's decimal and thousands characters.
#pragma once

#include <string>
#include <string_view>

namespace moneta {

/// The characters a formatted number shows for '.' and ','.
struct NumberSeparators {
    char cDecimal = '.';
    char cThousand = ',';
};

/// The user's separators: [Intl] sDecimal / sThousand of win.ini, else the locale's.
NumberSeparators UserSeparators();

/// value formatted with format, using seps for the point and the grouping.
std::string Format(double value, std::string_view format, const NumberSeparators& seps);
/// value formatted with format, using the user's separators (reads them on every call).
std::string Format(double value, std::string_view format);
/// True when format cannot show value: its '%' take it beyond the range of numbers
/// (an overflow, which callers that show the number report).
bool FormatOverflows(double value, std::string_view format);

}  // namespace moneta
