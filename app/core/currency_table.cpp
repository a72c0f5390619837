/*
 * Holds the program-wide currency table, its two slot indexes and the settings path, and can
 * return them together to their starting state.
 */
#include "app/core/currency_table.h"

namespace moneta {

std::array<CurrencySlot, kCurrencyCount> Currencies;
int BaseCurrency = kUsDollarSlot;
int RelativeCurrency = kUsDollarSlot;
std::string IniFile;

std::string CurrencySection(int i) {
    return "Currency " + std::to_string(i);
}

void ResetCurrencyTable() {
    Currencies = {};
    BaseCurrency = kUsDollarSlot;
    RelativeCurrency = kUsDollarSlot;
    IniFile.clear();
}

}  // namespace moneta
