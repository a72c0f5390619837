// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "app/core/decimal_digits.h"

namespace moneta {

namespace {

// Turns doubles into text and text into doubles in two separate paths. Output asks Shortest for
// the digits and a power of ten, then lays them out in plain or exponent form. Input passes
// through ScanNumber, which rewrites the text to '.' notation and counts what it consumed, and
// then through Convert, which separates a number, no number and an overflow. The lenient readers
// ignore whatever follows the number, while the strict ones require the scan to reach the end of
// the trimmed text.
constexpr int kSignificantDigits = kShownSignificantDigits;

// Pads the power to at least two digits: digits "1" with exponent -7 give "1E-07", while a power
// of 308 keeps its three.
std::string ExponentText(const ShortestDigits& s, char decimal) {
    std::string out(1, s.digits[0]);
    if (s.digits.size() > 1) out += decimal + s.digits.substr(1);
    out += s.exponent < 0 ? "E-" : "E+";
    std::string power = std::to_string(std::abs(s.exponent));
    if (power.size() < 2) power.insert(0, "0");
    return out + power;
}

// The exponent is the power of ten of the first digit. Digits "5" at -2 give "0.05", "15" at 3
// gives "1500", and "125" at 1 gives "12.5".
std::string PlainText(const ShortestDigits& s, char decimal) {
    int len = static_cast<int>(s.digits.size());
    if (s.exponent < 0) {
        return "0" + std::string(1, decimal) + std::string(-s.exponent - 1, '0') + s.digits;
    }
    if (len <= s.exponent + 1) return s.digits + std::string(s.exponent + 1 - len, '0');
    return s.digits.substr(0, s.exponent + 1) + decimal + s.digits.substr(s.exponent + 1);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest number at the start of text (after blanks), normalised to '.'
// for from_chars; consumed tells how many characters it took. Any one of
// decimals stands for the decimal point, once.
struct Scanned {
    std::string normalised;
    size_t consumed = 0;
    bool hasDigits = false;
};

// A result without digits can still have consumed blanks, a sign or a point, so callers must check
// hasDigits and not only consumed.
Scanned ScanNumber(std::string_view text, std::string_view decimals) {
    Scanned s;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A '+' is consumed but not copied, because from_chars refuses a leading plus sign.
        if (text[i] == '-') s.normalised += '-';
        ++i;
    }
    bool seenDecimal = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            s.normalised += c;
            s.hasDigits = true;
        } else if (!seenDecimal && decimals.find(c) != std::string_view::npos) {
            s.normalised += '.';
            seenDecimal = true;
        } else {
            break;
        }
    }
    if (s.hasDigits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        size_t digitsAt = j;
        while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
        // The exponent counts only when it has a digit. Otherwise the scan ends before the letter,
        // so "12e+" reads as 12 with two characters consumed.
        if (j > digitsAt) {
            s.normalised += exponent;
            i = j;
        }
    }
    s.consumed = i;
    return s;
}

// The power of ten of the first significant digit of a normalised number text
// (digits, one '.', an optional exponent); saturates far beyond any double.
long long LeadingPower(std::string_view text) {
    size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    long long power = 0;
    if (e != std::string_view::npos) {
        for (char c : text.substr(e + 1))
            if (IsDigit(c) && power < 100000) power = power * 10 + (c - '0');
        if (text.substr(e + 1).find('-') != std::string_view::npos) power = -power;
    }
    size_t point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    // Measures from the first nonzero digit to the point: "123.4" gives 2 and "0.005" gives -3,
    // each shifted by the written exponent.
    size_t first = mantissa.find_first_of("123456789");
    // An all-zero mantissa has no leading power; the lowest value makes callers treat it as too
    // small, never as too large.
    if (first == std::string_view::npos) return LLONG_MIN;
    return power + (first < point ? static_cast<long long>(point - first) - 1
                                  : -static_cast<long long>(first - point));
}

// The significant digits of the largest double as we print it, at power ten 308.
constexpr std::string_view kLargestShownDigits = "179769313486232";
constexpr long long kLargestShownPower = 308;

// Whether an unsigned normalised text (beyond the range of doubles) lies between
// the largest double and the text we print for it, which rounds it up.
bool IsLargestShown(std::string_view text) {
    // Digit strings can only be compared at the same power. There is no lower bound here, so the
    // caller must already know that the text is out of range.
    if (LeadingPower(text) != kLargestShownPower) return false;
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
        if (IsDigit(c) && (c != '0' || !digits.empty())) digits += c;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::string limit(kLargestShownDigits);
    // Padding both to one width makes the text comparison a numeric one: "18" becomes
    // "180000000000000", which is above the limit.
    size_t width = std::max(digits.size(), limit.size());
    digits.resize(width, '0');
    limit.resize(width, '0');
    return digits <= limit;
}

// Tries from_chars first and looks at the digits only when that reports out of range. The overflow
// status covers both too large and too small, and ConvertInRange tells them apart.
NumberReading Convert(const Scanned& s) {
    if (!s.hasDigits) return {};
    std::string_view text = s.normalised;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc() && std::isfinite(value)) return {NumberRead::kNumber, value};
    const bool negative = !text.empty() && text[0] == '-';
    if (result.ec == std::errc::result_out_of_range &&
        IsLargestShown(negative ? text.substr(1) : text)) {
        double largest = std::numeric_limits<double>::max();
        return {NumberRead::kNumber, negative ? -largest : largest};
    }
    return {NumberRead::kOverflow, 0};
}

// The value of a scanned number; a number too large for a double gives an
// infinity of its sign, one too small gives 0.
std::optional<double> ConvertInRange(const Scanned& s) {
    NumberReading reading = Convert(s);
    if (reading.status == NumberRead::kNoNumber) return std::nullopt;
    if (reading.status == NumberRead::kNumber) return reading.value;
    std::string_view text = s.normalised;
    const bool negative = !text.empty() && text[0] == '-';
    // The sign of the leading power decides the direction: "1e-400" becomes 0 and "1e400" an
    // infinity.
    if (LeadingPower(negative ? text.substr(1) : text) < 0) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

// The number text holds, with nothing but blanks around it; kNoNumber for any other text.
NumberReading WholeNumber(std::string_view text, std::string_view decimals) {
    // ScanNumber skips only leading blanks, so trailing ones are cut first; otherwise the consumed
    // count could not match the length.
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    text = text.substr(0, end);
    Scanned s = ScanNumber(text, decimals);
    // "12abc" stops after two of five characters and is refused. Empty text passes this test but
    // has no digits, so Convert refuses it.
    if (s.consumed != text.size()) return {};
    return Convert(s);
}

std::optional<double> OnlyNumber(const NumberReading& reading) {
    if (reading.status != NumberRead::kNumber) return std::nullopt;
    return reading.value;
}

}  // namespace

// Infinities and NaN leave before Shortest is asked for digits. Negative zero shows no sign, since
// it is not less than 0.
std::string NumberText(double value, char decimal) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    ShortestDigits s = Shortest(std::fabs(value), kSignificantDigits);
    std::string sign = value < 0 && s.digits != "0" ? "-" : "";
    // Plain digits run from power -5 to 14: 0.00001 stays plain, while 0.000001 becomes "1E-06"
    // and 1000000000000000 becomes "1E+15".
    bool exponentForm = s.exponent >= kSignificantDigits || s.exponent < -5;
    return sign + (exponentForm ? ExponentText(s, decimal) : PlainText(s, decimal));
}

std::string NumberText(double value) {
    return NumberText(value, UserSeparators().cDecimal);
}

std::string Str(double value) {
    std::string text = NumberText(value, '.');
    bool negative = !text.empty() && text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    // Drops the zero only before a point, so 0.5 gives " .5" and -0.25 gives "-.25", but 0 stays "
    // 0".
    if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);
    return (negative ? "-" : " ") + body;
}

NumberReading ReadLeadingNumber(std::string_view text, char decimal) {
    // The array has no terminating null, so its length is passed along with it. A decimal equal to
    // '.' is merely listed twice.
    const char decimals[] = {decimal, '.'};
    return Convert(ScanNumber(text, {decimals, 2}));
}

double LeadingNumber(std::string_view text, char decimal) {
    const char decimals[] = {decimal, '.'};
    return ConvertInRange(ScanNumber(text, {decimals, 2})).value_or(0.0);
}

bool IsNumberText(std::string_view text, const NumberSeparators& seps) {
    const char decimals[] = {seps.cDecimal, '.'};
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    // A length of 1 leaves '.' out when it groups thousands. With ',' as the decimal, "1.558" then
    // stops at the point and is no number.
    Scanned s = ScanNumber(text.substr(0, end), {decimals, seps.cThousand == '.' ? 1u : 2u});
    return s.hasDigits && s.consumed == end;
}

double LeadingNumber(std::string_view text) {
    return LeadingNumber(text, UserSeparators().cDecimal);
}

int LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the product far from overflowing. The cap is one above
        // INT_MAX so that "-2147483648" still reaches INT_MIN, while the positive form saturates
        // to INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

NumberReading ReadStrictNumber(std::string_view text, const NumberSeparators& seps) {
    const char decimals[] = {seps.cDecimal, '.'};
    return WholeNumber(text, {decimals, seps.cThousand == '.' ? 1u : 2u});
}

std::optional<double> StrictNumber(std::string_view text, const NumberSeparators& seps) {
    return OnlyNumber(ReadStrictNumber(text, seps));
}

std::optional<double> StrictNumber(std::string_view text) {
    return StrictNumber(text, UserSeparators());
}

std::optional<double> StoredNumber(std::string_view text) {
    // Only one decimal character is accepted per number: "1,5" and "1.5" both give 1.5, but
    // "1,234.5" stops at the second one and is refused.
    const char decimals[] = {UserSeparators().cDecimal, '.', ','};
    return OnlyNumber(WholeNumber(text, {decimals, 3}));
}

}  // namespace moneta
