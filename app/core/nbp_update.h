// The update from the National Bank of Poland's tables, and from every source
// at once: what their texts do to the table.
//
// The bank's tables A (every business day) and B (every Wednesday) are
// downloaded from "Internet" / "NBP Table A URL" and "NBP Table B URL" of the
// settings file, the bank's own addresses when absent. A local copy of either
// table may be given instead, told apart from the ECB's file by its content.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/core/internet_update.h"
#include "app/core/nbp_rates.h"

namespace moneta {

/// The bank's table A of mid rates, in JSON.
inline constexpr const char* kNbpTableAUrl =
    "https://api.nbp.pl/api/exchangerates/tables/A/?format=json";
/// The bank's table B of mid rates, in JSON.
inline constexpr const char* kNbpTableBUrl =
    "https://api.nbp.pl/api/exchangerates/tables/B/?format=json";
/// How the bank is named where the date of the rates is shown.
inline constexpr const char* kNbpSourceName = "National Bank of Poland";
/// The settings keys (section "Internet") of the two tables' addresses.
inline constexpr const char* kNbpTableAKey = "NBP Table A URL";
inline constexpr const char* kNbpTableBKey = "NBP Table B URL";

/// The addresses of tables A and B, in that order, as file configures them.
std::vector<std::string> NbpTableUrls(const std::string& file);

/// Reads the texts of the bank's tables (one or both, any order) and works out
/// the new rates against the stored relative currency, as PlanReferenceUpdate
/// does for the ECB's file: the date is the oldest day of a table that gave a
/// rate. A message when a text is no table, a day used is more than a day after
/// today, or the relative currency is not priced.
std::variant<ReferencePlan, std::string> PlanNbpUpdate(const std::vector<std::string>& texts);

/// A file of either source, told apart by its content: the bank's JSON table
/// or the ECB's XML file.
std::variant<ReferencePlan, std::string> PlanAnyFileUpdate(std::string_view text);

/// The plans of several sources made one, for the update from every source:
/// each slot from the first plan that prices it, the date the oldest day of a
/// rate taken; used[i] tells whether plan i gave any rate. A source that could
/// make no plan is passed over; the first message when none could.
std::variant<ReferencePlan, std::string> CombinePlans(
    const std::vector<std::variant<ReferencePlan, std::string>>& plans, std::vector<bool>& used);

}  // namespace moneta
