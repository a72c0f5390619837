// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/recalculate.h"

#include <cmath>

#include "app/core/error_report.h"
#include "app/core/number_text.h"
#include "app/core/rate_math.h"
#include "app/core/settings_file.h"
#include "platform/profile.h"
#include "platform/windir.h"

namespace moneta {

std::string ReadDisplayFormat(const std::string& file) {
    return ReadProfileString("Options", "Format", kDefaultDisplayFormat, file.c_str());
}

std::string OutputCaption(double factor, double rate, std::string_view displayFormat,
                          const NumberSeparators& seps) {
    return Format(ConvertedAmount(factor, rate), displayFormat, seps) + kCaptionTail;
}

RecalcResult Recalculate(const CurrencyBook& book, std::string_view amountText, int base,
                         std::string_view displayFormat, const NumberSeparators& seps,
                         OutputCaptions& captions) {
    if (!IsSlotIndex(base)) return RecalcResult::kBadBase;
    double baseRate = book[base].Rate;
    if (!(baseRate > 0)) return RecalcResult::kZeroBaseRate;
    // Beyond the range of doubles there is no amount to show; such a statement
    // stops with an overflow, and the conversion goes on with the next one. An
    // amount whose text lies beyond that range, too large or too small, is the
    // factor's overflow too: it is never taken for an amount of 0.
    NumberReading amount = ReadLeadingNumber(amountText, seps.cDecimal);
    if (amount.status == NumberRead::kOverflow) return RecalcResult::kFactorOverflow;
    double factor = amount.value / baseRate;
    if (!std::isfinite(factor)) return RecalcResult::kFactorOverflow;
    RecalcResult result = RecalcResult::kDone;
    for (int i = 0; i < kCurrencyCount; ++i) {
        double converted = ConvertedAmount(factor, book[i].Rate);
        if (!std::isfinite(converted) || FormatOverflows(converted, displayFormat)) {
            result = RecalcResult::kRowOverflow;
            continue;
        }
        captions[i] = OutputCaption(factor, book[i].Rate, displayFormat, seps);
    }
    return result;
}

std::string RecalcErrorText(RecalcResult result) {
    // The conversion's statements are numbered in their order: base, check,
    // amount, factor, captions.
    int line = 0;
    if (result == RecalcResult::kFactorOverflow) line = 4;
    if (result == RecalcResult::kRowOverflow) line = 5;
    if (line == 0) return {};
    return "Invalid numberic format\rError #: " + std::to_string(kErrOverflow) + ": " +
           ErrorText(kErrOverflow) + "\r\ron line: " + std::to_string(line);
}

char GetIntlChar(const std::string& which) {
    return which == "Comma" ? ThousandSeparator() : DecimalSeparator();
}

}  // namespace moneta
