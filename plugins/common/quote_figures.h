// SPDX-License-Identifier: GPL-3.0-or-later
// The eight figures of one quote, in the order StockSymbol stores them.
#pragma once

#include <cstdint>
#include <string>

namespace plugin {

struct QuoteFigures {
    enum { kLast, kClose, kOpen, kHigh, kLow, kBid, kAsk, kPriceCount };
    float price[kPriceCount] = {};
    int32_t volume = 0;
};

/// The symbol as the services list it: without blanks around it, upper case.
/// Empty when it is empty, longer than 12 characters or holds a character that
/// is not printable.
std::string ServiceSymbol(const char* lpszSymbol);

/// True when [from, to) holds nothing but the digits, points, slashes and
/// blanks of a price or volume, and a digit at least: the parsers stop at the
/// first character that cannot continue a number, so a garbled figure would
/// otherwise pass as the number in front of its garbage.
bool IsFigureText(const char* from, const char* to);

}  // namespace plugin
