// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/history_rows.h"

#include <algorithm>
#include <cstdio>

#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/iso_codes.h"
#include "app/core/number_text.h"
#include "app/core/settings_file.h"

namespace moneta {

namespace {

// Turns the rates in a settings file into rows for the rate history and runs a save so that those
// rows can be added with it. StoredRates builds the rows of a day, SavedRows narrows them to the
// slots just saved, and SaveWithHistoryRows hands the save to the saver kept here. SavedRows reads
// the file, so it has to run after the file is written.
HistorySaver& Saver() {
    static HistorySaver saver;
    return saver;
}

}  // namespace

std::string SlotHistoryCode(const CurrencyBook& book, int i) {
    if (!IsSlotIndex(i)) return {};
    const std::string_view iso = SlotIsoCode(book, i);
    return iso.empty() ? book[i].Name : std::string(iso);
}

std::string HistoryDay(const std::string& dateText) {
    std::optional<Date> date = DateValue(dateText);
    if (!date) return {};
    const std::chrono::year_month_day day(*date);
    char text[16];
    // The zero padding gives 4 April 1996 as "1996-04-04", so sorting these texts also sorts the
    // days.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

void SetHistorySaver(HistorySaver saver) {
    Saver() = std::move(saver);
}

std::optional<DayRates> StoredRates(const std::string& file, const std::string& source,
                                    const std::vector<int>& slots) {
    // Testing the date first avoids reading the whole book from a file that has no usable day.
    if (HistoryDay(GetSetting(file, "Moneta", "Last Rate Change")).empty()) return std::nullopt;
    return StoredRates(StoredBook(file), source, slots);
}

std::optional<DayRates> StoredRates(const CurrencyBook& stored, const std::string& source,
                                    const std::vector<int>& slots) {
    const std::string day = HistoryDay(GetSetting(stored.file, "Moneta", "Last Rate Change"));
    if (day.empty()) return std::nullopt;
    DayRates rows{day, source, SlotHistoryCode(stored, stored.relative), {}};
    for (int i = 0; i < kCurrencyCount; ++i) {
        if (!slots.empty() && std::find(slots.begin(), slots.end(), i) == slots.end()) continue;
        std::string code = SlotHistoryCode(stored, i);
        // The quote currency is left out, also when a second slot shares its code. Writing the
        // test as !(Rate > 0) drops zero, negative and not-a-number rates alike.
        if (i == stored.relative || !(stored[i].Rate > 0) || code.empty() || code == rows.quote)
            continue;
        rows.rates.emplace_back(std::move(code), stored[i].Rate);
    }
    return rows;
}

std::vector<DayRates> SavedRows(const std::string& file, const std::vector<int>& slots,
                                const std::string& source) {
    // No slots means here that nothing new was saved, but StoredRates takes an empty list as all
    // slots. Without this return such a save would record every rate in the file.
    if (slots.empty()) return {};
    std::optional<DayRates> stored = StoredRates(file, source, slots);
    if (!stored || stored->rates.empty()) return {};
    return {*stored};
}

void SaveWithHistoryRows(const std::string& file, const SettingsSave& save) {
    if (Saver())
        Saver()(file, save);
    else
        save();
}

}  // namespace moneta
