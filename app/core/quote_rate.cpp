// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/quote_rate.h"

#include <charconv>
#include <cmath>

namespace moneta {

namespace {

std::optional<double> PositiveFinite(double value) {
    // NaN compares false with everything, so value <= 0 alone would let it through.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips digits from pos; returns how many there were.
size_t SkipDigits(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos - start;
}

}  // namespace

double QuoteDivisor(std::string_view ticker) {
    if (ticker.empty()) return 100;
    switch (ticker.back()) {
        case '3':
            return 1000;
        case '4':
            return 10000;
        default:
            return 100;
    }
}

std::string QuoteSymbol(std::string_view ticker) {
    // substr takes what is there when the ticker is shorter than four characters; an empty ticker
    // gives an empty symbol.
    return std::string(ticker.substr(0, 4));
}

std::optional<double> ParseQuoteText(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" stop at the zero test below.
    size_t digits = SkipDigits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += SkipDigits(text, pos);
    }
    if (digits == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        // An exponent mark without digits rejects the whole text; "1e" is not read as 1.
        if (SkipDigits(text, pos) == 0) return std::nullopt;
    }
    const size_t end = pos;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos != text.size()) return std::nullopt;
    // from_chars reads '.' whatever the user's locale says; it takes no '+'.
    size_t first = start;
    // start is the sign or the first character of the number, and the digit test above ensures
    // that it lies inside text.
    if (text[first] == '+') ++first;
    double value = 0;
    const char* stopAt = text.data() + end;
    const auto [stop, error] = std::from_chars(text.data() + first, stopAt, value);
    // The number must fill exactly the span checked above. An exponent out of range, as in
    // "1e999", is reported as an error and gives nullopt.
    if (error != std::errc() || stop != stopAt || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool UsableQuote(double quote) {
    return std::isfinite(quote) && quote > 0;
}

std::optional<double> CarrierRate(double quote, double divisor) {
    if (!UsableQuote(quote) || !UsableQuote(divisor)) return std::nullopt;
    // A quote of 150 with divisor 100 gives 1.5 dollars. The result is tested again because
    // extreme operands can still overflow or underflow in the divisions.
    return PositiveFinite(1 / (divisor / quote));
}

std::optional<double> RateFromQuote(double quote, double divisor, double carrierRate) {
    if (!UsableQuote(quote) || !UsableQuote(divisor)) return std::nullopt;
    // carrierRate has no test of its own: zero, negative or NaN makes the product fail
    // PositiveFinite. Quote 50, divisor 100 and carrierRate 1.5 give 3.
    return PositiveFinite(divisor / quote * carrierRate);
}

}  // namespace moneta
