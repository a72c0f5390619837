// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/quotes_file.h"

#include <sstream>

#include "platform/ascii.h"
#include "platform/regular_file.h"

namespace modemsim {

namespace {

// Turns the text of a quotes file into a QuoteTable and looks symbols up in it. ReadQuotesFile
// fetches the text for ParseQuotes, which cuts it into lines, skips blank ones and comments, and
// hands the rest to ParseLine. That splits a line into tokens and moves one shared index through
// them, because a price can fill one token or two. New entries go into a copy of the table that
// replaces the caller's only when every line was good. Prices are checked but stay text.
constexpr size_t kMaxSymbol = 12;  // longer than any ticker a service lists
constexpr size_t kMaxDigits = 9;   // a whole number, numerator or denominator
constexpr size_t kMaxFileBytes = 1 << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One to nine digits. Refusing the empty text is what makes the callers turn away "5.", ".5" and
// "/8", where one half is missing.
bool IsDigits(std::string_view text) {
    if (text.empty() || text.size() > kMaxDigits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Splits at the first dot, so in "1.2.3" the right half is "2.3" and fails as digits.
bool IsDecimal(std::string_view text) {
    size_t dot = text.find('.');
    if (dot == text.npos) return IsDigits(text);
    return IsDigits(text.substr(0, dot)) && IsDigits(text.substr(dot + 1));
}

// The denominator needs a digit other than 0, so "7/0" and "7/00" are refused.
bool IsFraction(std::string_view text) {
    size_t slash = text.find('/');
    if (slash == text.npos) return false;
    std::string_view denominator = text.substr(slash + 1);
    return IsDigits(text.substr(0, slash)) && IsDigits(denominator) &&
           denominator.find_first_not_of('0') != denominator.npos;
}

// The tokens are views into `line` and hold only as long as its text does.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        if (end > at) tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

// A price is one token, or a whole number and a fraction token after it.
bool TakePrice(const std::vector<std::string_view>& tokens, size_t& i, std::string_view first,
               std::string& price) {
    price = first;
    // The next token is taken only when it completes a mixed number, and ++i tells the caller it
    // is used up. "154 7/8" becomes one price; after "155.00" a "7/8" is left over and ParseField
    // then reports it as unexpected.
    if (IsDigits(first) && i + 1 < tokens.size() && IsFraction(tokens[i + 1]))
        price += " " + std::string(tokens[++i]);
    return IsPriceText(price);
}

struct FieldName {
    std::string_view name;
    int price;  // -1: the volume
};
// There is no name for kLast, because the last price is given by its place after the symbol.
constexpr FieldName kFields[] = {
    {"close", QuoteEntry::kClose},
    {"open", QuoteEntry::kOpen},
    {"high", QuoteEntry::kHigh},
    {"low", QuoteEntry::kLow},
    {"bid", QuoteEntry::kBid},
    {"ask", QuoteEntry::kAsk},
    {"volume", -1},
};

// Expects `i` on the field's token and leaves it on the last token used, so the caller's ++i
// reaches the next field. "close=154 7/8" arrives as "close=154" and "7/8", and `i` ends on the
// second. A field given twice is no error; the later one wins.
bool ParseField(const std::vector<std::string_view>& tokens, size_t& i, QuoteEntry& entry,
                std::string& error) {
    std::string_view token = tokens[i];
    size_t equals = token.find('=');
    if (equals == token.npos) {
        error = "unexpected '" + std::string(token) + "'";
        return false;
    }
    std::string name = AsciiLowered(token.substr(0, equals));
    std::string_view value = token.substr(equals + 1);
    for (const FieldName& field : kFields) {
        if (field.name != name) continue;
        if (field.price < 0) {
            if (!IsDigits(value)) {
                error = "bad volume '" + std::string(value) + "'";
                return false;
            }
            entry.volume = value;
            return true;
        }
        if (!TakePrice(tokens, i, value, entry.prices[field.price])) {
            error = "bad price for " + name + " '" + std::string(value) + "'";
            return false;
        }
        return true;
    }
    error = "unknown field '" + name + "'";
    return false;
}

bool ParseLine(std::string_view line, QuoteEntry& entry, std::string& error) {
    std::vector<std::string_view> tokens = Tokens(line);
    // tokens[0] exists only because ParseQuotes passes on trimmed lines that are not empty; a
    // blank line here would index an empty vector.
    if (tokens[0].size() > kMaxSymbol) {
        error = "symbol longer than " + std::to_string(kMaxSymbol) + " characters";
        return false;
    }
    for (char c : tokens[0]) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
            error = "symbol with a character that is not printable";
            return false;
        }
    }
    // Find compares against upper-case text exactly, so a symbol has to be stored in upper case to
    // be found.
    for (char c : tokens[0]) entry.symbol += AsciiUpper(c);
    if (tokens.size() < 2) {
        error = "no price for " + entry.symbol;
        return false;
    }
    size_t i = 1;
    if (!TakePrice(tokens, i, tokens[1], entry.prices[QuoteEntry::kLast])) {
        error = "bad price '" + std::string(tokens[1]) + "'";
        return false;
    }
    // The defaults must be in place before the fields are read, which then overwrite them: "XRBP
    // 155 open=154" gives Open 154 and 155 for the rest. Starting at 1 relies on kLast being 0.
    for (size_t p = 1; p < QuoteEntry::kPriceCount; ++p)
        entry.prices[p] = entry.prices[QuoteEntry::kLast];
    for (++i; i < tokens.size(); ++i)
        if (!ParseField(tokens, i, entry, error)) return false;
    return true;
}

}  // namespace

// Only a single blank is allowed in a mixed number: with two, the fraction half begins with a
// blank and fails. TakePrice joins its tokens with one blank to suit.
bool IsPriceText(std::string_view text) {
    size_t blank = text.find(' ');
    if (blank != text.npos)
        return IsDigits(text.substr(0, blank)) && IsFraction(text.substr(blank + 1));
    return IsDecimal(text) || IsFraction(text);
}

// The pointer leads into the table's vector, so a later Add may invalidate it.
const QuoteEntry* QuoteTable::Find(std::string_view symbol) const {
    std::string wanted;
    for (char c : Trimmed(symbol)) wanted += AsciiUpper(c);
    for (const QuoteEntry& entry : entries_)
        if (entry.symbol == wanted) return &entry;
    return nullptr;
}

bool QuoteTable::Add(QuoteEntry entry) {
    if (Find(entry.symbol)) return false;
    entries_.push_back(std::move(entry));
    return true;
}

bool ParseQuotes(std::string_view text, QuoteTable& table, std::string& error) {
    // Starting from the caller's entries means that a symbol already in `table` is also reported
    // as listed twice.
    QuoteTable parsed = table;
    size_t lineNumber = 0;
    while (!text.empty()) {
        // On a last line without a newline, `end` is npos: substr then takes all that is left, and
        // the text becomes empty, which ends the loop.
        size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        text = end == text.npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        QuoteEntry entry;
        std::string why;
        if (!ParseLine(line, entry, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        // Copied because the entry is moved from before the message may need its symbol.
        std::string symbol = entry.symbol;
        if (!parsed.Add(std::move(entry))) {
            error = "line " + std::to_string(lineNumber) + ": " + symbol + " is listed twice";
            return false;
        }
    }
    table = std::move(parsed);
    return true;
}

bool ReadQuotesFile(const std::string& path, QuoteTable& table, std::string& error) {
    // Only a regular file: a FIFO would hold the simulator before it ever
    // opened its line.
    const plat::FileRead read = plat::ReadRegularFile(path, kMaxFileBytes);
    switch (read.status) {
        case plat::FileRead::kRead:
            break;
        case plat::FileRead::kNotAFile:
            error = path + ": cannot be read: it is " + read.reason + ", not a file";
            return false;
        case plat::FileRead::kTooLarge:
            error = path + ": larger than 1 MiB";
            return false;
        case plat::FileRead::kFailed:
            error = path + ": cannot be read";
            return false;
    }
    const std::string& text = read.text;
    std::string why;
    if (!ParseQuotes(text, table, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace modemsim
