// SPDX-License-Identifier: GPL-3.0-or-later
// The quote text the control hands over, read strictly and turned into rates.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/core/quote_rate.h"

// Turns any bytes into a quote and, if one is read, sends it through both rate conversions for
// several tickers. A quote must be finite, and a rate that is given must be finite and above zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> quote = moneta::ParseQuoteText(text);
    if (!quote) return 0;
    if (!std::isfinite(*quote)) std::abort();
    // The last ticker is the input's own first five characters, or fewer if it is shorter.
    const std::string_view tickers[] = {"XRBP2", "XRIL3", "XJY 4", text.substr(0, 5)};
    for (std::string_view ticker : tickers) {
        const double divisor = moneta::QuoteDivisor(ticker);
        if (auto carrier = moneta::CarrierRate(*quote, divisor))
            if (!(*carrier > 0) || !std::isfinite(*carrier)) std::abort();
        if (auto rate = moneta::RateFromQuote(*quote, divisor, 1.55))
            if (!(*rate > 0) || !std::isfinite(*rate)) std::abort();
    }
    return 0;
}
