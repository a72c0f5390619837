// SPDX-License-Identifier: GPL-3.0-or-later
#include "quote_figures.h"

#include <cstring>

namespace plugin {

namespace {
constexpr size_t kMaxSymbol = 12;
}

std::string ServiceSymbol(const char* lpszSymbol) {
    if (!lpszSymbol) return {};
    // The scan stops after 76 characters: 12 for the symbol and 64 to spare for blanks around it.
    size_t length = strnlen(lpszSymbol, kMaxSymbol + 64);
    const char* start = lpszSymbol;
    const char* end = lpszSymbol + length;
    while (start < end && (*start == ' ' || *start == '\t')) ++start;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
    // Measured after trimming, so outer blanks do not count towards the 12; text of blanks alone
    // ends here too.
    if (start == end || static_cast<size_t>(end - start) > kMaxSymbol) return {};
    std::string symbol;
    for (const char* p = start; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // A blank inside is refused as well: " ibm " gives "IBM", but "IB M" gives an empty
        // string.
        if (c <= 0x20 || c >= 0x7F) return {};
        symbol += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    }
    return symbol;
}

bool IsFigureText(const char* from, const char* to) {
    bool digit = false;
    for (const char* p = from; p < to; ++p) {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (*p != '.' && *p != '/' && *p != ' ' && *p != '\t')
            return false;
    }
    // An empty range or one such as " / " holds no digit and is refused.
    return digit;
}

}  // namespace plugin
