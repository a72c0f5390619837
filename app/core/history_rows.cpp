#include "app/core/history_rows.h"

#include <cstdio>

#include "app/core/currency_table.h"
#include "app/core/dates.h"
#include "app/core/iso_codes.h"
#include "app/core/number_text.h"
#include "app/core/settings_file.h"

namespace moneta {

namespace {

HistorySaver& Saver() {
    static HistorySaver saver;
    return saver;
}

}  // namespace

std::string SlotHistoryCode(int i) {
    if (!IsSlotIndex(i)) return {};
    const std::string_view iso = SlotIsoCode(i);
    return iso.empty() ? Currencies[i].Name : std::string(iso);
}

std::string HistoryDay(const std::string& dateText) {
    std::optional<Date> date = DateValue(dateText);
    if (!date) return {};
    const std::chrono::year_month_day day(*date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

void SetHistorySaver(HistorySaver saver) {
    Saver() = std::move(saver);
}

std::optional<DayRates> StoredRates(const std::string& file, const std::string& source) {
    const std::string day = HistoryDay(GetSetting(file, "Moneta", "Last Rate Change"));
    if (day.empty()) return std::nullopt;
    int relative = GetSettingNumber("Moneta", "Relative Currency", kUsDollarSlot, file);
    if (!IsSlotIndex(relative)) relative = kUsDollarSlot;
    DayRates rows{day, source, SlotHistoryCode(relative), {}};
    for (int i = 0; i < kCurrencyCount; ++i) {
        std::optional<double> rate = StoredNumber(GetSetting(file, CurrencySection(i), "Rate"));
        std::string code = SlotHistoryCode(i);
        if (i == relative || !rate || !(*rate > 0) || code.empty() || code == rows.quote) continue;
        rows.rates.emplace_back(std::move(code), *rate);
    }
    return rows;
}

std::vector<DayRates> SavedTableRows(const std::string& source) {
    std::optional<DayRates> stored = StoredRates(IniFile, source);
    if (!stored) return {};
    return {*stored};
}

void SaveWithHistoryRows(const SettingsSave& save) {
    if (Saver())
        Saver()(save);
    else
        save();
}

}  // namespace moneta
