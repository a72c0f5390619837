// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history/history_import.h"

#include <algorithm>
#include <vector>

#include "app/core/ecb_source.h"
#include "app/core/reference_history.h"
#include "app/history/history_book.h"

namespace moneta {

namespace {

// Each day's rates and codes written as the store keeps them, straight from the table.
std::vector<HistoryStore::JsonDay> JsonDays(const ReferenceRateTable& table) {
    std::vector<std::string> keys;  // "\"USD\"" per code
    for (const std::string& code : table.codes) AppendJsonString(keys.emplace_back(), code);
    // byName holds indexes into table.codes, sorted by the code's text. The table keeps its own
    // order, because the days refer to codes by index.
    std::vector<unsigned> byName(table.codes.size());
    for (unsigned i = 0; i < byName.size(); ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(),
              [&](unsigned a, unsigned b) { return table.codes[a] < table.codes[b]; });
    std::vector<char> held(table.codes.size());
    std::vector<HistoryStore::JsonDay> days;
    days.reserve(table.days.size());
    for (const ReferenceRateTable::Day& day : table.days) {
        HistoryStore::JsonDay& row = days.emplace_back();
        row.day = day.date;
        row.count = static_cast<long>(day.rates.size());
        // Only a size hint to save reallocations; a longer text still fits.
        row.rates.reserve(day.rates.size() * 20);
        row.rates += '{';
        // The flags are shared by all days, so without this reset a code missing today would still
        // be listed from an earlier day.
        std::fill(held.begin(), held.end(), 0);
        for (const auto& [code, rate] : day.rates) {
            // A length of 1 means only the opening bracket is there, so the first entry gets no
            // comma.
            if (row.rates.size() > 1) row.rates += ',';
            row.rates += keys[code];
            row.rates += ':';
            AppendJsonNumber(row.rates, rate);
            held[code] = 1;
        }
        row.rates += '}';
        row.codes += '[';
        // The rates follow the order of the day's entries, the codes the order of their names: a
        // day with USD, then JPY, gives rates with USD first but the codes list JPY, USD.
        for (unsigned code : byName) {
            if (!held[code]) continue;
            if (row.codes.size() > 1) row.codes += ',';
            row.codes += keys[code];
        }
        row.codes += ']';
    }
    return days;
}

}  // namespace

std::variant<AddedCount, std::string> ImportReferenceHistory(HistoryStore& store,
                                                             std::string_view text) {
    // Parsing and the building of the rows finish before the transaction starts, so a refused file
    // never reaches the store.
    auto parsed = ParseReferenceHistoryTable(text);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const std::vector<HistoryStore::JsonDay> days = JsonDays(std::get<ReferenceRateTable>(parsed));
    AddedCount added;
    std::string error = store.InTransaction([&]() -> std::string {
        auto result = store.AddJson(EcbSource().keyword, kEuroCode, days);
        if (auto* failed = std::get_if<std::string>(&result)) return *failed;
        // Kept outside the lambda, but returned only when the whole transaction reports no error,
        // so a count is not given for rows that failed to be committed.
        added = std::get<AddedCount>(result);
        return {};
    });
    if (!error.empty()) return error;
    return added;
}

// Each word is chosen by its own count: 1 and 31 give "1 day and 31 observations added", while
// zero takes the plural.
std::string AddedText(const AddedCount& added) {
    return std::to_string(added.days) + (added.days == 1 ? " day and " : " days and ") +
           std::to_string(added.observations) +
           (added.observations == 1 ? " observation" : " observations") + " added";
}

}  // namespace moneta
