// SPDX-License-Identifier: GPL-3.0-or-later
// Reference-rate files come from the network: any text must give rates or a
// message, never a crash, a hang or a rate that is no positive number.
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/core/reference_rates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result =
        moneta::ParseReferenceRates(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto* rates = std::get_if<moneta::ReferenceRates>(&result)) {
        if (rates->date.size() != 10 || rates->perEuro.empty()) std::abort();
        for (const auto& [code, rate] : rates->perEuro)
            if (code.size() != 3 || !(rate > 0) || !std::isfinite(rate)) std::abort();
    }
    return 0;
}
