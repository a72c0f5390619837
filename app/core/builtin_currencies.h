// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed list of selectable currencies, indexed by flag picture.
//
// Row i has flag index i. Row 0 is the currency the user names himself; rows
// 40 to 43 are commodities with no ticker and rate 0; row 85 is the blank
// entry. Rates are units per US Dollar.
#pragma once

#include <array>
#include <cstdint>

namespace moneta {

/// One row of the built-in list.
struct BuiltInCurrency {
    int16_t iFlag;         ///< flag index, equal to the row's index in BuiltInCurrencies
    const char* szName;    ///< name exactly as offered to the user ("" for rows 0 and 85)
    double fRate;          ///< default rate, units per US Dollar (0: none)
    const char* szTicker;  ///< quote symbol with scale digit, "" when it cannot be updated
};

/// Number of flag pictures and rows (0 to 85).
constexpr int kFlagCount = 86;
/// The flag of a currency named by the user.
constexpr int kUserDefinedFlag = 0;
/// The blank entry.
constexpr int kBlankFlag = 85;

/// All 86 rows in flag-index order; row 0 is the user-defined entry (no name, rate 0).
extern const std::array<BuiltInCurrency, kFlagCount> BuiltInCurrencies;

}  // namespace moneta
