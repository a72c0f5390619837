// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal digits of a double, as the number formats and conversions need them.
#pragma once

#include <string>

namespace moneta {

/// The most significant digits the old platform shows of a double; the digits
/// beyond them are noise of the binary form (999999999999 * 1.36 would end in
/// ...998.6401 instead of ...998.64).
constexpr int kShownSignificantDigits = 15;

/// A non-negative number as decimal digit texts.
struct DecimalDigits {
    std::string integer;   ///< whole part without leading zeros; "0" when it is zero
    std::string fraction;  ///< exactly the asked number of fraction digits
};

/// magnitude (>= 0, finite) rounded half away from zero to fracDigits places,
/// working on the shortest decimal text that reads back as the same double,
/// cut to kShownSignificantDigits (so 0.125 to two places gives "0" and "13").
DecimalDigits RoundedDigits(double magnitude, int fracDigits);

/// Shortest decimal form of magnitude (>= 0, finite): its significant digits
/// (no leading or trailing zeros; "0" for zero) and the power of ten of the first digit.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};
/// The shortest form, optionally cut to at most maxSignificant digits (rounded
/// half away from zero; 0 keeps them all).
ShortestDigits Shortest(double magnitude, int maxSignificant = 0);

}  // namespace moneta
