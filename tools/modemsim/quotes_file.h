// SPDX-License-Identifier: GPL-3.0-or-later
// The quotes a simulated service knows, read from a quotes file.
//
// One symbol a line: "SYMBOL LAST", where a price is a decimal ("155.00"), a
// whole number ("155"), a fraction ("7/8") or a whole number, one blank and a
// fraction ("154 7/8"). The day's other figures may follow as name=value
// fields: close=, open=, high=, low=, bid=, ask= (prices, default LAST) and
// volume= (a whole number, default 0). Blank lines and lines whose first
// non-blank character is '#' are ignored. Symbols are matched without their
// leading and trailing blanks and without regard to case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

/// The figures of one symbol, as the file writes them (blanks made single).
struct QuoteEntry {
    enum Price { kLast, kClose, kOpen, kHigh, kLow, kBid, kAsk, kPriceCount };
    std::string symbol;  ///< upper case
    std::array<std::string, kPriceCount> prices;
    std::string volume = "0";
};

/// The symbols a service answers.
class QuoteTable {
  public:
    /// The entry for `symbol` (blanks around it and case do not count), or null.
    const QuoteEntry* Find(std::string_view symbol) const;
    /// Adds an entry; false when its symbol is already known.
    bool Add(QuoteEntry entry);
    size_t size() const { return entries_.size(); }

  private:
    std::vector<QuoteEntry> entries_;
};

/// Reads the text of a quotes file into `table`. On a bad line returns false,
/// leaves `table` as it was and sets `error` ("line 3: bad price 'x'").
bool ParseQuotes(std::string_view text, QuoteTable& table, std::string& error);

/// Reads the quotes file at `path`; false with `error` set when it cannot be
/// read or holds a bad line.
bool ReadQuotesFile(const std::string& path, QuoteTable& table, std::string& error);

/// True for a price as the file may write it (see above).
bool IsPriceText(std::string_view text);

}  // namespace modemsim
