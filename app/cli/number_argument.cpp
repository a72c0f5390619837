// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/number_argument.h"

namespace moneta_cli {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> DecimalArgument(std::string_view text, char decimal, Sign sign) {
    std::string plain;
    size_t i = 0;
    // With Sign::kNone a leading '-' is left to the loop, which takes only digits and decimal
    // signs.
    if (sign == Sign::kMinusAllowed && !text.empty() && text[0] == '-') {
        plain += '-';
        i = 1;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            plain += c;
        } else if ((c == '.' || c == decimal) && !point) {
            // Both kinds of sign share this flag, so "1.234,5" is refused at the comma even when
            // decimal is ','.
            point = true;
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses "", "-" and ".", while ".5" and "5." pass unchanged.
    if (!digits) return std::nullopt;
    return plain;
}

std::optional<int> WholeArgument(std::string_view text, int low, int high) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        // The value is at most high before this step, so the product fits in a long long. Leading
        // zeros are harmless: "007" gives 7.
        value = value * 10 + (c - '0');
        if (value > high) return std::nullopt;  // also keeps a long run of digits in range
    }
    // The lower bound has to wait for the last digit: with low 10, "12" passes through 1 on its
    // way.
    if (value < low) return std::nullopt;
    return static_cast<int>(value);
}

std::string DecimalRuleText(char decimal) {
    // Avoids offering the point twice as two different signs.
    if (decimal == '.') return "digits with at most one decimal point";
    return std::string("digits with at most one decimal sign ('.' or '") + decimal + "')";
}

std::string NotAnAmountText(const std::string& text, char decimal) {
    return "'" + text + "' is not a number: an AMOUNT is " + DecimalRuleText(decimal) +
           ", with a '-' in front for less than 0 (no thousands separators, no exponent)";
}

}  // namespace moneta_cli
