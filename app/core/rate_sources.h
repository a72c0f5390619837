// SPDX-License-Identifier: GPL-3.0-or-later
// The sources of published rates Moneta can update from: one row each.
//
// Every place that offers a choice of source (the command line's --source,
// the window's source box, the name shown beside the date of the stored rates)
// reads this table. A new source is one row here and its own parser file; its
// keyword is written only in its row.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/dates.h"
#include "app/core/reference_rates.h"

namespace moneta {

/// The keyword of the update from every source at once: each slot from the
/// first source of the table that has its currency.
inline constexpr const char* kEverySourceKeyword = "auto";

/// What a source's text gives for a book: the day of the rates and the new
/// rate of every slot it covers (nullopt where the slot keeps its rate), in
/// units per unit of the book's relative currency.
struct SourceRates {
    Date date{};  ///< the oldest day of a rate given, where they differ
    SlotUpdate update;
    /// The day of a slot's rate where it is not date; nullopt: date.
    std::array<std::optional<Date>, kCurrencyCount> dayOf{};
};

/// Reads a source's text (from outside: every field is checked) for book,
/// against book.relative; a message for the user when it is no usable file.
using SourceParser = std::variant<SourceRates, std::string> (*)(const CurrencyBook& book,
                                                                std::string_view text);
/// The same for a source published at several addresses: their texts, in the
/// order of the addresses.
using TablesParser = std::variant<SourceRates, std::string> (*)(
    const CurrencyBook& book, const std::vector<std::string>& texts);

/// A further address of a source: settings section and key, and the default.
struct MoreAddress {
    std::string section;
    std::string key;
    std::string defaultAddress;
};

/// One source of rates.
struct RateSource {
    std::string keyword;         ///< the word for it on the command line ("ecb")
    std::string name;            ///< how it is named to the user
    std::string addressSection;  ///< the settings key of its address: section ...
    std::string addressKey;      ///< ... and key; absent or empty: defaultAddress
    std::string defaultAddress;  ///< where it publishes
    SourceParser parser = nullptr;
    std::string
        covers;  ///< what it publishes: "Moneta takes <covers> and turns them into rates..."
    std::string fileFilter;  ///< the file dialog's filter for saved copies
    /// Where a source publishes at several addresses, the ones after the
    /// first; tablesParser then reads all their texts at once.
    std::vector<MoreAddress> moreAddresses;
    TablesParser tablesParser = nullptr;
    /// The codes it publishes, sorted, its own base included (for what it covers).
    std::vector<std::string_view> codes;
    /// True when a text is of this source's kind by its first characters (a
    /// file is then read by this source alone); nullptr: no such sign.
    bool (*recognises)(std::string_view text) = nullptr;
};

/// Every source, the default first.
const std::vector<RateSource>& RateSources();
/// Adds a source at the end of the table (a source of the program's own, or a test's).
void AddRateSource(RateSource source);
/// The row of keyword, or nullptr.
const RateSource* FindRateSource(std::string_view keyword);
/// The default source (the table's first row).
const RateSource& DefaultRateSource();
/// The source's address: its settings key in file, else its default address.
std::string SourceAddress(const RateSource& source, const std::string& file);
/// Every address of the source, the first one first, as file configures them.
std::vector<std::string> SourceAddresses(const RateSource& source, const std::string& file);
/// The row whose address (configured in file or default) is address; nullptr for none.
const RateSource* SourceOfAddress(std::string_view address, const std::string& file);
/// The keywords joined by "|" ("ecb|nbp"), for usage lines.
std::string SourceKeywords();
/// What the update from every source remembers as its source: the keywords of
/// the rows whose used[i] is true, in table order, joined by "+" ("ecb+nbp").
std::string UsedSourcesKeyword(const std::vector<bool>& used);

}  // namespace moneta
