// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/update_save.h"

#include "app/core/history_rows.h"
#include "app/core/number_format.h"
#include "app/core/rate_editor.h"
#include "app/core/rate_math.h"

namespace moneta {

namespace {
// Plans and carries out the save that follows an update, with rates, date, source and history rows
// in one step. PlanRatesSave collects the entries, AddUpdateDate may add the day and source, and
// ApplyRatesSave writes them all. A caller sets the keyword in between; left empty, it stands for
// the modem.
constexpr const char* kRateSourceKey = "Rate Source";
}  // namespace

std::string UpdatedRateText(double rate) {
    return Format(RoundRate4(rate), kUpdateRateFormat);
}

RatesSave PlanRatesSave(const CurrencyBook& book, const std::array<bool, kCurrencyCount>& updated) {
    RatesSave save;
    save.relative = book.relative;
    for (int i = 0; i < kCurrencyCount; ++i) {
        save.settings.push_back({CurrencySection(i), "Rate", UpdatedRateText(book[i].Rate)});
        // Every slot's rate is written to the settings, but only an updated slot is passed on for
        // the history.
        if (updated[static_cast<size_t>(i)])
            save.observations.push_back(
                {i, book[i].Name, book[i].Ticker, RoundRate4(book[i].Rate)});
    }
    return save;
}

void AddUpdateDate(RatesSave& save, Date date, const std::string& source, const std::string& file) {
    save.date = date;
    save.source = source;
    save.settings.push_back({"Moneta", "Last Rate Change", DateText(date)});
    // An empty source is written only over a stored one, so an old address does not stay beside
    // the new date.
    if (!source.empty() || !StoredRateSource(file).empty())
        save.settings.push_back({"Moneta", kRateSourceKey, source});
}

bool ApplyRatesSave(const RatesSave& save, const std::string& file) {
    // The rates the update brought go into the rate history in the same step,
    // as the file then holds them, under the day it then names.
    bool written = false;
    SaveWithHistoryRows(file, [&] {
        // The settings go first because SavedRows works from the file. A failed write returns no
        // rows, so unsaved rates do not reach the history.
        written = SaveSettings(save.settings, file);
        std::vector<int> slots;
        for (const RateObservation& observation : save.observations)
            slots.push_back(observation.slot);
        const std::string keyword = save.keyword.empty() ? kModemSource : save.keyword;
        return written ? SavedRows(file, slots, keyword) : std::vector<DayRates>{};
    });
    return written;
}

void SaveUpdatedRates(const CurrencyBook& book) {
    // The empty array marks no slot as updated, so no observations are made.
    ApplyRatesSave(PlanRatesSave(book, {}), book.file);
}

std::string DateQuestion(Date today) {
    return SaveDateQuestion(DateText(today));  // the rate editor asks the same
}

void SaveUpdateDate(const std::string& file, Date date, const std::string& source) {
    // Holds no rates, so only the date and source entries are written.
    RatesSave save;
    AddUpdateDate(save, date, source, file);
    ApplyRatesSave(save, file);
}

std::string StoredRateSource(const std::string& file) {
    return GetSetting(file, "Moneta", kRateSourceKey);
}

}  // namespace moneta
