// SPDX-License-Identifier: GPL-3.0-or-later
// History files of reference rates come from the network or the user: any
// text must give days of rates or a message, never a crash, a hang, a day
// twice or a rate that is no positive number.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>
#include <variant>

#include "app/core/reference_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = moneta::ParseReferenceHistory(text);
    if (auto* days = std::get_if<std::vector<moneta::ReferenceRates>>(&result)) {
        std::set<std::string> seen;
        if (days->empty()) std::abort();
        for (const moneta::ReferenceRates& day : *days) {
            if (day.date.size() != 10 || day.perEuro.empty() || !seen.insert(day.date).second)
                std::abort();
            for (const auto& [code, rate] : day.perEuro)
                if (code.size() != 3 || !(rate > 0) || !std::isfinite(rate)) std::abort();
        }
    }
    // The CSV reader alone, whatever the first character.
    auto csv = moneta::ParseReferenceHistoryCsv(text);
    if (auto* days = std::get_if<std::vector<moneta::ReferenceRates>>(&csv))
        for (const moneta::ReferenceRates& day : *days)
            if (day.perEuro.empty()) std::abort();
    return 0;
}
