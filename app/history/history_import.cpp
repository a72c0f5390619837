#include "app/history/history_import.h"

#include <vector>

#include "app/core/reference_history.h"
#include "app/history/history_book.h"

namespace moneta {

std::variant<AddedCount, std::string> ImportReferenceHistory(HistoryStore& store, std::string_view text) {
    auto parsed = ParseReferenceHistory(text);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    std::vector<DayRates> rows;
    for (ReferenceRates& day : std::get<std::vector<ReferenceRates>>(parsed)) {
        DayRates row{std::move(day.date), kEcbSource, kEuroCode, {}};
        row.rates.reserve(day.perEuro.size());
        for (auto& [code, rate] : day.perEuro) row.rates.emplace_back(code, rate);
        rows.push_back(std::move(row));
    }
    AddedCount added;
    std::string error = store.InTransaction([&]() -> std::string {
        auto result = store.Add(rows);
        if (auto* failed = std::get_if<std::string>(&result)) return *failed;
        added = std::get<AddedCount>(result);
        return {};
    });
    if (!error.empty()) return error;
    return added;
}

std::string AddedText(const AddedCount& added) {
    return std::to_string(added.days) + (added.days == 1 ? " day and " : " days and ") +
           std::to_string(added.observations) + (added.observations == 1 ? " observation" : " observations") +
           " added";
}

}  // namespace moneta
