// SPDX-License-Identifier: GPL-3.0-or-later
// The XML shapes of the reference-rate history: every day of any text must
// be a dated day with positive rates, or the text is refused with a message.
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/core/reference_rates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = moneta::ParseReferenceRateDays(text);
    if (auto* days = std::get_if<std::vector<moneta::ReferenceRates>>(&result)) {
        if (days->empty()) std::abort();
        for (const moneta::ReferenceRates& day : *days) {
            if (day.date.size() != 10 || day.perEuro.empty()) std::abort();
            for (const auto& [code, rate] : day.perEuro)
                if (code.size() != 3 || !(rate > 0) || !std::isfinite(rate)) std::abort();
        }
        // The daily reader takes the first of the same days.
        auto first = moneta::ParseReferenceRates(text);
        auto* rates = std::get_if<moneta::ReferenceRates>(&first);
        if (!rates || rates->date != days->front().date) std::abort();
    }
    return 0;
}
