// SPDX-License-Identifier: GPL-3.0-or-later
#include "cis_quote.h"

#include <cstring>

#include "tazu.h"

namespace plugin {

namespace {

// Symbol, seven prices and the volume: eight gaps of two or more blanks.
constexpr uint16_t kGaps = 8;

// A mention of the symbol that starts a line and stands alone as a word is the
// start of its quote line (the header and the echo are no such mention).
bool StartsQuoteLine(const char* text, const char* at, size_t length) {
    return (at == text || at[-1] == '\n') && at[length] == ' ';
}

bool RestIsBlank(const char* at) {
    while (*at == ' ' || *at == '\t') ++at;
    return *at == '\0' || *at == '\r' || *at == '\n';
}

bool ReadColumns(char* line, QuoteFigures& figures) {
    uint16_t gaps = 0;
    COUNTITEMS(line, &gaps);
    if (gaps != kGaps) return false;
    char* at = line;
    QuoteFigures read;
    for (float& price : read.price) {
        char* start = at;
        at = GETQUOTEVAL(start, &price);
        if (!at || price < 0 || !IsFigureText(start, at)) return false;
    }
    char* start = at;
    at = GETQUOTELONG(start, &read.volume);
    if (!at || read.volume < 0 || !IsFigureText(start, at) || !RestIsBlank(at)) return false;
    figures = read;
    return true;
}

}  // namespace

bool ReadCisQuote(std::string& text, const std::string& symbol, QuoteFigures& figures) {
    if (symbol.empty()) return false;
    std::string wanted = symbol;
    char* start = text.data();
    // The first mention is the echo of the request; the symbol's line follows.
    for (char* at = SKIPFIRSTSYM(start, wanted.data()); at; at = SKIPFIRSTSYM(at, wanted.data())) {
        if (StartsQuoteLine(start, at, wanted.size()))
            return ReadColumns(at + wanted.size(), figures);
    }
    return false;
}

bool IsCisUnknownSymbol(const std::string& text) {
    return text.find("?? Symbol not found") != std::string::npos;
}

}  // namespace plugin
