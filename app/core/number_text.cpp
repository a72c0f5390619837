#include "app/core/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "app/core/decimal_digits.h"

namespace moneta {

namespace {

// The old platform shows up to 15 significant digits of a double.
constexpr int kSignificantDigits = 15;

std::string ExponentText(const ShortestDigits& s, char decimal) {
    std::string out(1, s.digits[0]);
    if (s.digits.size() > 1) out += decimal + s.digits.substr(1);
    out += s.exponent < 0 ? "E-" : "E+";
    std::string power = std::to_string(std::abs(s.exponent));
    if (power.size() < 2) power.insert(0, "0");
    return out + power;
}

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

Scanned ScanNumber(std::string_view text, std::string_view decimals) {
    Scanned s;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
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
        if (j > digitsAt) {
            s.normalised += exponent;
            i = j;
        }
    }
    s.consumed = i;
    return s;
}

std::optional<double> Convert(const Scanned& s) {
    if (!s.hasDigits) return std::nullopt;
    std::string_view text = s.normalised;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The number text holds, with nothing but blanks around it; nullopt for any other text.
std::optional<double> WholeNumber(std::string_view text, std::string_view decimals) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    text = text.substr(0, end);
    Scanned s = ScanNumber(text, decimals);
    if (s.consumed != text.size()) return std::nullopt;
    return Convert(s);
}

}  // namespace

std::string NumberText(double value, char decimal) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    ShortestDigits s = Shortest(std::fabs(value), kSignificantDigits);
    std::string sign = value < 0 && s.digits != "0" ? "-" : "";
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
    if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);
    return (negative ? "-" : " ") + body;
}

double LeadingNumber(std::string_view text, char decimal) {
    const char decimals[] = {decimal, '.'};
    return Convert(ScanNumber(text, {decimals, 2})).value_or(0.0);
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
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::optional<double> StrictNumber(std::string_view text, const NumberSeparators& seps) {
    const char decimals[] = {seps.cDecimal, '.'};
    return WholeNumber(text, {decimals, seps.cThousand == '.' ? 1u : 2u});
}

std::optional<double> StrictNumber(std::string_view text) {
    return StrictNumber(text, UserSeparators());
}

std::optional<double> StoredNumber(std::string_view text) {
    const char decimals[] = {UserSeparators().cDecimal, '.', ','};
    return WholeNumber(text, {decimals, 3});
}

}  // namespace moneta
