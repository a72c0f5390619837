// Which of the built-in currencies each source of published rates can price.
#pragma once

#include <string_view>
#include <vector>

namespace moneta {

/// One source and the built-in rows (flags) it covers.
struct SourceCoverage {
    std::string_view keyword;  ///< as --source takes it
    std::string_view name;     ///< as the date line names it
    std::vector<int> flags;    ///< built-in rows it prices, in flag order
};

/// The codes the European Central Bank publishes in its daily file, sorted
/// (the euro is its base).
const std::vector<std::string_view>& EcbPublishedCodes();

/// Every source in the order the update from every source asks them.
std::vector<SourceCoverage> BuiltInCoverage();

/// The built-in rows with a currency code that no source prices: currencies
/// that no longer exist, or that no bank publishes.
std::vector<int> UncoveredBuiltIns();

}  // namespace moneta
