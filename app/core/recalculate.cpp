#include "app/core/recalculate.h"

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
    return Format(RoundRate4(factor * rate), displayFormat, seps) + kCaptionTail;
}

RecalcResult Recalculate(std::string_view amountText, int base, std::string_view displayFormat,
                         const NumberSeparators& seps, OutputCaptions& captions) {
    if (!IsSlotIndex(base)) return RecalcResult::kBadBase;
    double baseRate = Currencies[base].Rate;
    if (!(baseRate > 0)) return RecalcResult::kZeroBaseRate;
    double factor = LeadingNumber(amountText, seps.cDecimal) / baseRate;
    for (int i = 0; i < kCurrencyCount; ++i) {
        captions[i] = OutputCaption(factor, Currencies[i].Rate, displayFormat, seps);
    }
    return RecalcResult::kDone;
}

char GetIntlChar(const std::string& which) {
    return which == "Comma" ? ThousandSeparator() : DecimalSeparator();
}

}  // namespace moneta
