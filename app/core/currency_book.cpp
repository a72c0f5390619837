// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/currency_book.h"

namespace moneta {

const std::string& CurrencyBook::RelativeName() const {
    static const std::string usDollars = kUsDollarName;
    return IsSlotIndex(relative) ? (*this)[relative].Name : usDollars;
}

std::string CurrencySection(int i) {
    return "Currency " + std::to_string(i);
}

}  // namespace moneta
