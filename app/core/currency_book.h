// SPDX-License-Identifier: GPL-3.0-or-later
// The currency book: the fourteen slots, the base and the relative currency,
// and the settings file they were loaded from.
//
// A book is a plain value. The main window holds one; the rate editor and the
// currency chooser change that one; an update works on a copy, which the
// review compares with what the settings file holds before anything is saved.
// Slots 0 to 12 hold whatever currency the user put there, 13 is always US
// Dollars (only its rate is stored). Every rate is the number of units of that
// currency per one unit of the relative currency.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace moneta {

/// One currency of the book.
struct CurrencySlot {
    std::string Name;    ///< display name, e.g. "Japanese Yen"
    double Rate = 0;     ///< units of this currency per one unit of the relative currency
    std::string Ticker;  ///< four quote characters and a scale digit ("XJY 4"); empty: no update
    int16_t Flag = 0;    ///< flag picture, 0 to 85 (BuiltInCurrencies); unused in slot 13 (US flag)

    bool operator==(const CurrencySlot&) const = default;
};

/// Number of slots in a book.
constexpr int kCurrencyCount = 14;
/// The slot that is always "US Dollars".
constexpr int kUsDollarSlot = 13;
/// The fixed name of slot 13, set after every load.
inline constexpr const char* kUsDollarName = "US Dollars";

/// True for 0 to 13.
inline bool IsSlotIndex(int i) {
    return i >= 0 && i < kCurrencyCount;
}

/// The fourteen slots with their two indexes and their settings file.
struct CurrencyBook {
    std::array<CurrencySlot, kCurrencyCount> currencies{};
    int base = kUsDollarSlot;      ///< slot in which the user types the amount (0 to 13)
    int relative = kUsDollarSlot;  ///< slot against which every rate is expressed (0 to 13)
    std::string file;              ///< full path of the settings file ("" before StartUp)

    CurrencySlot& operator[](int i) { return currencies[static_cast<size_t>(i)]; }
    const CurrencySlot& operator[](int i) const { return currencies[static_cast<size_t>(i)]; }
    /// The name of the relative currency (US Dollars for an index out of range).
    const std::string& RelativeName() const;
    bool operator==(const CurrencyBook&) const = default;
};

/// The profile section of slot i: "Currency " + i in decimal ("Currency 0" .. "Currency 13").
std::string CurrencySection(int i);

}  // namespace moneta
