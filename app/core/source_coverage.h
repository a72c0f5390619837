// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the built-in currencies each source of published rates can price.
#pragma once

#include <string>
#include <vector>

namespace moneta {

/// One source and the built-in rows (flags) it covers.
struct SourceCoverage {
    std::string keyword;     ///< as --source takes it
    std::string name;        ///< as the date line names it
    std::vector<int> flags;  ///< built-in rows it prices, in flag order
};

/// Every source of the table of sources, in its order (the order the update
/// from every source asks them).
std::vector<SourceCoverage> BuiltInCoverage();

/// The built-in rows with a currency code that no source prices: currencies
/// that no longer exist, or that no bank publishes.
std::vector<int> UncoveredBuiltIns();

}  // namespace moneta
