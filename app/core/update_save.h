// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the rates an update brought, with the date and source of the update.
//
// Everything one update saves is one change of the settings file: the rates,
// "Last Rate Change" and "Rate Source" are written in one atomic replacement
// under the settings lock, so no reader or later run sees rates of one update
// with the date or source of another. The observations (what each saved rate
// was, from where, of which day) travel with the change, so a store of rate
// history can be handed them in the same step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/dates.h"
#include "app/core/settings_file.h"

namespace moneta {

/// Format of every rate the update writes.
inline constexpr const char* kUpdateRateFormat = "#####.####";

/// One rate an update saved.
struct RateObservation {
    int slot = 0;
    std::string name;    ///< the slot's currency when it was saved
    std::string ticker;  ///< its quote symbol ("" when it has none)
    double rate = 0;     ///< as stored: four decimals, units per relative unit
};

/// What one save of an update writes.
struct RatesSave {
    SettingsChange settings;                    ///< the keys, all written together
    std::vector<RateObservation> observations;  ///< the updated slots' rates as saved
    std::optional<Date> date;                   ///< the date saved, when one is
    std::string source;                         ///< where the rates came from ("": typed or modem)
    std::string keyword;           ///< the rate history's name of the source ("": the modem)
    int relative = kUsDollarSlot;  ///< the relative currency of the rates
};

/// The text written for a rate: rounded to four decimals (half up, so 100/155
/// is stored as 0.6452, what the status line showed), formatted "#####.####"
/// with the user's separators (stored rates read back with either).
std::string UpdatedRateText(double rate);
/// The keys for every rate of book (slots 0 to 13, each as UpdatedRateText)
/// and the observations of the slots marked in updated.
RatesSave PlanRatesSave(const CurrencyBook& book, const std::array<bool, kCurrencyCount>& updated);
/// Adds "Moneta" / "Last Rate Change" = DateText(date) and "Moneta" / "Rate
/// Source" = source to save (a stored source is emptied when source is empty:
/// typed or fetched by modem).
void AddUpdateDate(RatesSave& save, Date date, const std::string& source, const std::string& file);
/// Writes the whole save into file in one replacement. False when it could not be written.
bool ApplyRatesSave(const RatesSave& save, const std::string& file);
/// Saves every rate of book (as PlanRatesSave, no observations) in one replacement.
void SaveUpdatedRates(const CurrencyBook& book);
/// The question after saving: "Your computer says today's date is " + date + "." ...
std::string DateQuestion(Date today);
/// Writes "Moneta" / "Last Rate Change" and "Moneta" / "Rate Source" (as
/// AddUpdateDate) in one replacement.
void SaveUpdateDate(const std::string& file, Date date, const std::string& source = {});
/// The source the stored rates came from, "" when none is remembered.
std::string StoredRateSource(const std::string& file);

}  // namespace moneta
