// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/decimal_digits.h"

#include <charconv>
#include <cstdlib>

namespace moneta {

namespace {

// Adds one to a digit text; "999" becomes "1000".
void Increment(std::string& digits) {
    // Carries from the right: each 9 turns to 0 until another digit takes the one. Only a text of
    // nothing but nines grows longer.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The exponent belongs to the first digit, so dropping zeros at the end leaves the value
// unchanged.
void TrimTrailingZeros(ShortestDigits& s) {
    while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
    if (s.digits == "0") s.exponent = 0;
}

}  // namespace

ShortestDigits Shortest(double magnitude, int maxSignificant) {
    ShortestDigits s{"0", 0};
    if (magnitude == 0) return s;
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, result.ptr - buffer);
    size_t e = text.find('e');
    s.digits.clear();
    for (char c : text.substr(0, e)) {
        if (c != '.') s.digits += c;
    }
    s.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    if (maxSignificant > 0 && static_cast<int>(s.digits.size()) > maxSignificant) {
        bool up = s.digits[maxSignificant] >= '5';
        s.digits.resize(maxSignificant);
        if (up) {
            size_t before = s.digits.size();
            Increment(s.digits);
            // Rounding "9996" to three digits turns "999" into "1000"; dropping the last zero and
            // raising the exponent keeps both the length and the value right.
            if (s.digits.size() > before) {
                s.digits.pop_back();
                ++s.exponent;
            }
        }
    }
    TrimTrailingZeros(s);
    return s;
}

DecimalDigits RoundedDigits(double magnitude, int fracDigits) {
    ShortestDigits s = Shortest(magnitude, kShownSignificantDigits);
    // The digits as a whole number scaled by 10^fracDigits: shift = how many
    // zeros to append (positive) or digits to cut (negative).
    long long shift = static_cast<long long>(s.exponent) + 1 -
                      static_cast<long long>(s.digits.size()) + fracDigits;
    std::string scaled;
    // Zero has no significant digits to shift; the padding below supplies its places.
    if (s.digits == "0") {
        scaled = "0";
    } else if (shift >= 0) {
        scaled = s.digits + std::string(static_cast<size_t>(shift), '0');
    } else {
        // For 0.125 to two places shift is -1 and keep is 2, so "12" is kept and the 5 after it
        // makes "13". For 0.006 keep is 0 and "0" rounds up to "1". Below 0 the first digit lies
        // too far right to matter.
        long long keep = static_cast<long long>(s.digits.size()) + shift;
        char next = keep >= 0 ? s.digits[static_cast<size_t>(keep)] : '0';
        scaled = keep > 0 ? s.digits.substr(0, static_cast<size_t>(keep)) : std::string("0");
        if (next >= '5') Increment(scaled);
    }
    // Leaves at least one digit for the whole part: "13" with two places becomes "013", split into
    // "0" and "13".
    if (static_cast<int>(scaled.size()) <= fracDigits) {
        scaled.insert(0, fracDigits + 1 - scaled.size(), '0');
    }
    DecimalDigits d;
    d.integer = scaled.substr(0, scaled.size() - fracDigits);
    d.fraction = scaled.substr(scaled.size() - fracDigits);
    size_t firstNonZero = d.integer.find_first_not_of('0');
    d.integer = firstNonZero == std::string::npos ? "0" : d.integer.substr(firstNonZero);
    return d;
}

}  // namespace moneta
