// SPDX-License-Identifier: GPL-3.0-or-later
// The bank's rate tables come from the network: any text must give a table or
// a message, never a crash, a hang or a rate that is no positive number.
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/core/nbp_rates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result =
        moneta::ParseNbpTable(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* table = std::get_if<moneta::NbpTable>(&result);
    if (!table) return 0;
    if ((table->letter != 'A' && table->letter != 'B') || table->date.size() != 10 ||
        table->plnPerUnit.empty())
        std::abort();
    for (const auto& [code, mid] : table->plnPerUnit)
        if (code.size() != 3 || code == "PLN" || !(mid > 0) || !std::isfinite(mid)) std::abort();
    const moneta::NbpRates rates = moneta::JoinNbpTables({*table});
    for (const auto& [code, mid] : rates.plnPerUnit) {
        const std::optional<double> units = moneta::UnitsPerZloty(rates, code);
        if (!units || !(*units > 0) || !std::isfinite(*units)) std::abort();
    }
    return 0;
}
