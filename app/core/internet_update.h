// The update from published reference rates: where they come from, what they
// change in the table, and what is remembered of them.
//
// The source is the daily file of the European Central Bank unless
// "Internet" / "URL" of the settings file names a mirror; a local file may be
// used instead. The rates go through the same checks and the same save as an
// online update; the date saved is the file's own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/core/dates.h"
#include "app/core/reference_rates.h"

namespace moneta {

/// The European Central Bank's daily reference rates.
inline constexpr const char* kEcbDailyUrl =
    "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
/// How the source is named where the date of the rates is shown.
inline constexpr const char* kEcbSourceName = "European Central Bank";

/// The largest answer taken as a rates file (the daily file is about 2 KiB,
/// the history of every day since 1999 under 1 MiB when unpacked).
inline constexpr std::int64_t kMaxRatesFileBytes = 4 * 1024 * 1024;

/// The address to download from: "Internet" / "URL" of file, else kEcbDailyUrl.
std::string ReferenceRatesUrl(const std::string& file);

/// What a reference file would do to the table.
struct ReferencePlan {
    Date date{};          ///< the day the rates hold (the oldest, where they differ)
    SlotUpdate update;    ///< the new rate per slot, and the slots the file lacks
    /// The day of each slot's new rate where it is not date (a source of
    /// several tables, or several sources); nullopt: date.
    std::array<std::optional<Date>, kCurrencyCount> dayOf{};
};

/// Reads the file's text and works out the new rates against the stored
/// relative currency ("Moneta" / "Relative Currency" of IniFile); a message for
/// the user when the text is no usable rates file, is dated more than a day
/// after today, or cannot price the relative currency.
std::variant<ReferencePlan, std::string> PlanReferenceUpdate(std::string_view text);

/// True when the file's day is before the date of the rates already stored
/// ("Moneta" / "Last Rate Change"; a stored text that is no date counts as no
/// date, so nothing is older than it).
bool OlderThanStoredRates(const ReferencePlan& plan, const std::string& file);

/// Puts the plan's rates into Currencies, rounded to the four places a saved
/// rate keeps (slots it has no rate for keep theirs).
void ApplyReferencePlan(const ReferencePlan& plan);

/// One line for the user: "Reference rates of 8 March 2017." and, when the
/// file lacks some, " Not in the file, so kept as they were: A, B."
std::string ReferenceSummary(const ReferencePlan& plan);

/// The warning for rates the check put back, naming the file as their source.
std::string ReferenceMisreportedMessage(const std::string& list);

/// The rates of a plan that the review will judge: applies the plan and saves,
/// on the user's Yes, the file's date as "Last Rate Change" and source as
/// "Rate Source". See ReviewUpdatedRates for the questions.
/// Returns true when the rates were saved.
bool ReviewAndSaveReferencePlan(const ReferencePlan& plan, const std::string& source);

/// How a source is named to the user: the bank's name for a bank's own
/// address or keyword ("ecb+nbp", from the update from every source, names
/// both), the host for another address, the file name for a file.
std::string SourceDisplayName(const std::string& source);

}  // namespace moneta
