/*
 * Turns the rates and the update's date into text and stores them in the settings file. Rates and
 * date are written by separate calls, so saving one leaves the other as it was.
 */
#include "app/core/update_save.h"

#include "app/core/currency_table.h"
#include "app/core/number_format.h"
#include "app/core/rate_editor.h"
#include "app/core/rate_math.h"
#include "app/core/settings_file.h"

namespace moneta {

namespace {
constexpr const char* kRateSourceKey = "Rate Source";
}  // namespace

std::string UpdatedRateText(double rate) {
    return Format(RoundRate4(rate), kUpdateRateFormat);
}

void SaveUpdatedRates(const std::string& file) {
    for (int i = 0; i < kCurrencyCount; ++i)
        WriteSetting(CurrencySection(i), "Rate", UpdatedRateText(Currencies[i].Rate), file);
}

std::string DateQuestion(Date today) {
    return SaveDateQuestion(DateText(today));  // the rate editor asks the same
}

void SaveUpdateDate(const std::string& file, Date date, const std::string& source) {
    WriteSetting("Moneta", "Last Rate Change", DateText(date), file);
    // An empty source is written only over a remembered one, so a file that never had a source
    // does not gain an empty entry.
    if (!source.empty() || !StoredRateSource(file).empty()) WriteSetting("Moneta", kRateSourceKey, source, file);
}

std::string StoredRateSource(const std::string& file) {
    return GetSetting(file, "Moneta", kRateSourceKey);
}

}  // namespace moneta
