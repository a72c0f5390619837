// SPDX-License-Identifier: GPL-3.0-or-later
// The update from published rates: what a source's file does to the book, and
// what is remembered of it.
//
// The sources are the rows of the table in rate_sources.h; a local copy of a
// source's file may be used instead of its address. The rates go through the
// same review and save as an online update; the date saved is the file's own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/dates.h"
#include "app/core/ecb_source.h"
#include "app/core/rate_sources.h"
#include "app/core/reference_rates.h"
#include "app/core/update_review.h"

namespace moneta {

/// The largest answer taken as a rates file (the daily file is about 2 KiB).
inline constexpr std::int64_t kMaxRatesFileBytes = 4 * 1024 * 1024;
/// The largest file taken as a history of reference rates (the bank's XML of
/// every day since 1999 is some 15 MiB, its CSV some 3 MiB).
inline constexpr std::int64_t kMaxHistoryFileBytes = 128 * 1024 * 1024;

/// What a source's file would do to the book.
struct ReferencePlan {
    Date date{};                       ///< the day the rates hold (the oldest, where they differ)
    SlotUpdate update;                 ///< the new rate per slot, and the slots the file lacks
    const RateSource* from = nullptr;  ///< the source whose parser read it
    /// The day of a slot's new rate where it is not date; nullopt: date.
    std::array<std::optional<Date>, kCurrencyCount> dayOf{};
};

/// Reads the text with source's parser and works out the new rates against
/// the stored relative currency ("Moneta" / "Relative Currency" of book.file);
/// a message for the user when the text is no usable rates file, is dated
/// more than a day after today, or cannot price the relative currency.
std::variant<ReferencePlan, std::string> PlanReferenceUpdate(const RateSource& source,
                                                             const CurrencyBook& book,
                                                             std::string_view text);
/// The same for the texts of every address of source (SourceAddresses), in
/// their order.
std::variant<ReferencePlan, std::string> PlanReferenceUpdate(const RateSource& source,
                                                             const CurrencyBook& book,
                                                             const std::vector<std::string>& texts);
/// The plans of several sources made one, for the update from every source:
/// each slot from the first plan that prices it, the date the oldest day of a
/// rate taken. A source that could make no plan is passed over; used[i] tells
/// whether plan i gave a rate. The first message when no plan gave one.
std::variant<ReferencePlan, std::string> CombinePlans(
    const std::vector<std::variant<ReferencePlan, std::string>>& plans, std::vector<bool>& used);
/// The same for a file of any source: the first source in the table whose
/// parser reads it; when none does, the default source's message.
std::variant<ReferencePlan, std::string> PlanFileUpdate(const CurrencyBook& book,
                                                        std::string_view text);
/// What the update from every source says of a source it passed over.
std::string PassedOverMessage(const RateSource& source, const std::string& error);

/// True when the file's day is before the date of the rates already stored
/// ("Moneta" / "Last Rate Change"; a stored text that is no date counts as no
/// date, so nothing is older than it).
bool OlderThanStoredRates(const ReferencePlan& plan, const std::string& file);

/// Puts the plan's rates into book, rounded to the four places a saved
/// rate keeps (slots it has no rate for keep theirs).
void ApplyReferencePlan(CurrencyBook& book, const ReferencePlan& plan);

/// What the review takes from a plan: a copy of book with the plan applied;
/// every slot the plan prices or lacks is asked, the ones it lacks not updated.
UpdateResult ReferenceResult(const CurrencyBook& book, const ReferencePlan& plan,
                             const std::string& source);

/// One line for the user: "Reference rates of 8 March 2017." and, when the
/// file lacks some, " Not in the file, so kept as they were: A, B."
std::string ReferenceSummary(const CurrencyBook& book, const ReferencePlan& plan);

/// The warning for rates the check put back, naming the file as their source.
std::string ReferenceMisreportedMessage(const std::string& list);

/// The window's review of a plan, with message boxes: the user's Yes saves the
/// rates with the file's date as "Last Rate Change" and source as "Rate Source"
/// and book takes them; Cancel leaves the new rates in book unsaved; No leaves
/// book as it was. Returns true when the rates were saved. bankText, the
/// bank's own file when the plan was read from it (among others), goes into
/// the rate history whole when the rates were saved or were current already.
bool ReviewAndSaveReferencePlan(CurrencyBook& book, const ReferencePlan& plan,
                                const std::string& source, std::string_view bankText = {});

/// The bank's daily file into the rate history whole, whatever the settings
/// file keeps of it: every currency of its day, against the euro. Nothing for
/// a text that is no such file.
void AddBanksDay(const std::string& file, std::string_view bankText);

/// How a source is named to the user: the table's name for a source's own
/// address, the host for another address, the file name for a file.
std::string SourceDisplayName(const std::string& source);

}  // namespace moneta
