// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/iso_codes.h"

#include <array>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"

namespace moneta {

namespace {

// In flag order, one per built-in row. The E.C.U. (XEU) became the euro one
// for one, so it is quoted as the euro.
constexpr std::array<std::string_view, kFlagCount> kIsoCodes = {
    "",    "ARS", "AUD", "BEF", "BRL", "ATS", "CLP", "CNY", "CRC", "CZK",  // 0-9
    "DKK", "EUR", "EGP", "FJD", "FIM", "HTG", "HKD", "HUF", "ISK", "INR",  // 10-19
    "IDR", "ILS", "KWD", "MYR", "NLG", "NZD", "NOK", "PHP", "PLN", "PTE",  // 20-29
    "RUB", "SAR", "SGD", "KRW", "ESP", "SEK", "TWD", "THB", "AED", "VND",  // 30-39
    "",    "",    "",    "",    "ZAR", "LKR", "VES", "COP", "ECS", "JOD",  // 40-49
    "LBP", "PKR", "BBD", "GRD", "OMR", "TRY", "UYU", "DZD", "BSD", "CUP",  // 50-59
    "LUF", "JMD", "PYG", "PAB", "NGN", "BOB", "GTQ", "NPR", "IRR", "TZS",  // 60-69
    "HNL", "MAD", "RON", "SDG", "SYP", "TND", "JPY", "GBP", "IEP", "ITL",  // 70-79
    "FRF", "DEM", "CHF", "CAD", "MXN", "",                                 // 80-85
};

}  // namespace

// The view points into constant text and stays valid for the whole run.
std::string_view IsoCodeOfFlag(int flag) {
    if (flag < 0 || flag >= kFlagCount) return {};
    return kIsoCodes[static_cast<size_t>(flag)];
}

std::string_view SlotIsoCode(const CurrencyBook& book, int i) {
    if (i == kUsDollarSlot) return "USD";
    if (!IsSlotIndex(i) || book[i].Flag == kUserDefinedFlag) return {};
    return IsoCodeOfFlag(book[i].Flag);
}

}  // namespace moneta
