// SPDX-License-Identifier: GPL-3.0-or-later
#include "delphi_quote.h"

#include <cstring>

#include "tazu.h"

namespace plugin {

namespace {

constexpr size_t kLabelSize = 8;  // "VOLUME" and its zero, with room to spare
// The volume's index, 7, comes right after the prices. kLabels has to keep the order of the
// QuoteFigures enum, because the index LabelIndex finds there is used directly on price.
constexpr int kVolume = QuoteFigures::kPriceCount;
const char* const kLabels[QuoteFigures::kPriceCount + 1] = {"LAST", "CLOSE", "OPEN", "HIGH",
                                                            "LOW",  "BID",   "ASK",  "VOLUME"};

void UpperCase(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

int LabelIndex(const char* label) {
    for (int i = 0; i <= kVolume; ++i)
        if (std::strcmp(label, kLabels[i]) == 0) return i;
    return -1;
}

// Null when no newline is left; after a final newline it gives the terminator, which IsEmptyLine
// takes as the end of the block.
char* NextLine(char* at) {
    char* end = std::strchr(at, '\n');
    return end ? end + 1 : nullptr;
}

enum class LineKind { Figure, Other, Repeated, Unreadable };

// Reads one "label value" line into `read`.
LineKind ReadFigureLine(char* line, bool (&seen)[kVolume + 1], QuoteFigures& read) {
    char* at = SKIPBLANKS(line);
    uint16_t length = 0;
    GETTIL(at, ' ', nullptr, &length);  // measure first: GETTIL does not limit its copy
    if (length == 0 || length >= kLabelSize) return LineKind::Other;
    char label[kLabelSize];
    GETTIL(at, ' ', label, &length);
    int index = LabelIndex(label);
    if (index < 0) return LineKind::Other;
    if (seen[index]) return LineKind::Repeated;
    char* value = at + length;
    char* end = index == kVolume ? GETQUOTELONG(value, &read.volume)
                                 : GETQUOTEVAL(value, &read.price[index]);
    if (!end || !IsFigureText(value, end)) return LineKind::Unreadable;
    if (index == kVolume ? read.volume < 0 : read.price[index] < 0) return LineKind::Unreadable;
    while (*end == ' ' || *end == '\t') ++end;
    // Only blanks may follow the number. With "LAST 45x7" the parser stops at the x, and the line
    // is unreadable instead of passing as 45.
    if (*end != '\r' && *end != '\n' && *end != '\0') return LineKind::Unreadable;
    seen[index] = true;
    return LineKind::Figure;
}

// A line holding only blanks is not empty here, so it does not end the block.
bool IsEmptyLine(const char* line) {
    return *line == '\0' || *line == '\n' || (line[0] == '\r' && line[1] == '\n');
}

}  // namespace

bool ReadDelphiQuote(std::string& text, const std::string& symbol, QuoteFigures& figures) {
    if (symbol.empty()) return false;
    // Lets labels and heading match in any case, provided the symbol is already upper case, as
    // ServiceSymbol returns it. The length is unchanged.
    UpperCase(text);
    // The newline in front and the CR behind make the heading a whole line: a request for "IBM"
    // does not match "SYMBOL: IBMX".
    const std::string heading = "\nSYMBOL: " + symbol + "\r";
    size_t found = text.find(heading);
    if (found == std::string::npos) return false;
    bool seen[kVolume + 1] = {};
    // Filled apart from the caller's figures, which stay untouched on every false return.
    QuoteFigures read;
    int count = 0;
    // The block ends at an empty line. Lines that are no figure (noise on the
    // line) are passed over; a figure given twice or unreadable spoils it.
    for (char* line = NextLine(text.data() + found + 1); line && !IsEmptyLine(line);
         line = NextLine(line)) {
        switch (ReadFigureLine(line, seen, read)) {
            case LineKind::Figure:
                ++count;
                break;
            case LineKind::Other:
                break;
            case LineKind::Repeated:
            case LineKind::Unreadable:
                return false;
        }
    }
    // Repeats have already returned false, so a count of 8 means each label came exactly once; a
    // block with 7 figures is refused.
    if (count != kVolume + 1) return false;
    figures = read;
    return true;
}

// The match is case-sensitive, so this must see the text before ReadDelphiQuote turns it to upper
// case.
bool IsDelphiUnknownSymbol(const std::string& text) {
    return text.find("No quote for ") != std::string::npos;
}

}  // namespace plugin
