// The currency table every window of the application shares.
//
// Fourteen slots: 0 to 12 hold whatever currency the user put there, 13 is
// always US Dollars (only its rate is stored). Every rate is the number of
// units of that currency per one unit of the relative currency. The table and
// its two indexes live for the whole run; only the user-interface thread (or
// the command-line mode) touches them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace moneta {

/// One currency of the table.
struct CurrencySlot {
    std::string Name;    ///< display name, e.g. "Japanese Yen"
    double Rate = 0;     ///< units of this currency per one unit of the relative currency
    std::string Ticker;  ///< four quote characters and a scale digit ("XJY 4"); empty: no update
    int16_t Flag = 0;    ///< flag picture, 0 to 85 (BuiltInCurrencies); unused in slot 13 (US flag)
};

/// Number of slots in the table.
constexpr int kCurrencyCount = 14;
/// The slot that is always "US Dollars".
constexpr int kUsDollarSlot = 13;
/// The fixed name of slot 13, set after every load.
inline constexpr const char* kUsDollarName = "US Dollars";

/// The table: exactly 14 slots, indexes 0 to 13.
extern std::array<CurrencySlot, kCurrencyCount> Currencies;
/// Slot in which the user types the amount (0 to 13); starts at 13.
extern int BaseCurrency;
/// Slot against which every rate is expressed (0 to 13); starts at 13.
extern int RelativeCurrency;
/// Full path of the settings file, formed once at start-up (empty before).
extern std::string IniFile;

/// True for 0 to 13.
inline bool IsSlotIndex(int i) {
    return i >= 0 && i < kCurrencyCount;
}

/// The profile section of slot i: "Currency " + i in decimal ("Currency 0" .. "Currency 13").
std::string CurrencySection(int i);

/// Empties every slot and sets both indexes back to 13 and IniFile to empty
/// (the state at program start; tests use it between cases).
void ResetCurrencyTable();

}  // namespace moneta
