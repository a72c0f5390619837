// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/internet_update.h"

#include <QFileInfo>
#include <QUrl>

#include "app/core/ecb_source.h"
#include "app/core/history_rows.h"
#include "app/core/rate_math.h"
#include "app/core/reference_rates.h"
#include "app/core/relative_currency.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"

namespace moneta {

namespace {

// A source's rates as a plan, unless they are dated from the future: such a
// file would be saved, and then every real update refused as older than it.
std::variant<ReferencePlan, std::string> PlanFromRates(
    const RateSource& source, std::variant<SourceRates, std::string> rates) {
    if (auto* error = std::get_if<std::string>(&rates)) return *error;
    const SourceRates& got = std::get<SourceRates>(rates);
    // The plan's date can be the oldest of several days, so it alone would not show a slot dated
    // ahead. Each day the parser set is compared: if today is 8 March and one slot is dated 12
    // March, newest becomes 12 March and the whole file is refused, not just that slot.
    Date newest = got.date;
    for (const std::optional<Date>& day : got.dayOf)
        if (day && *day > newest) newest = *day;
    if (MoreThanADayAhead(newest, Today()))
        return "The rates file is dated " + DateText(newest) + ", more than a day after today (" +
               DateText(Today()) + "); rates are never published ahead.";
    // The plan points at source and does not copy it, so the source must outlive the plan.
    return ReferencePlan{got.date, got.update, &source, got.dayOf};
}

}  // namespace

std::variant<ReferencePlan, std::string> PlanReferenceUpdate(const RateSource& source,
                                                             const CurrencyBook& book,
                                                             std::string_view text) {
    // Against the stored index: the one the stored rates are on.
    CurrencyBook stored = book;
    // Only the copy gets the stored relative currency; the caller's book keeps its own.
    stored.relative = StoredRelativeCurrency(book.file);
    return PlanFromRates(source, source.parser(stored, text));
}

std::variant<ReferencePlan, std::string> PlanReferenceUpdate(
    const RateSource& source, const CurrencyBook& book, const std::vector<std::string>& texts) {
    // One text takes the plain parser, so a source without tablesParser still works through this
    // overload. An empty list is not one text either and goes on to the check below.
    if (texts.size() == 1) return PlanReferenceUpdate(source, book, texts.front());
    if (!source.tablesParser) return std::string("The source is published at one address only.");
    CurrencyBook stored = book;
    stored.relative = StoredRelativeCurrency(book.file);
    return PlanFromRates(source, source.tablesParser(stored, texts));
}

// Takes rates slot by slot, not plan by plan. If plan 0 prices slot 1 on 8 March and plan 1 prices
// slots 1 and 2 on 7 March, slot 1 keeps plan 0's rate, slot 2 gets plan 1's, the date becomes 7
// March, and both plans are marked used.
std::variant<ReferencePlan, std::string> CombinePlans(
    const std::vector<std::variant<ReferencePlan, std::string>>& plans, std::vector<bool>& used) {
    ReferencePlan combined;
    used.assign(plans.size(), false);
    std::optional<std::string> firstError;
    // Slots that some readable plan had no rate for. This is settled only after the loop, since
    // another plan may price the same slot.
    std::array<bool, kCurrencyCount> lacked{};
    bool any = false;
    for (size_t p = 0; p < plans.size(); ++p) {
        if (const auto* error = std::get_if<std::string>(&plans[p])) {
            if (!firstError) firstError = *error;
            continue;
        }
        const ReferencePlan& plan = std::get<ReferencePlan>(plans[p]);
        for (size_t i = 0; i < kCurrencyCount; ++i) {
            // The order of plans is the order of preference: a slot already priced is not touched
            // again.
            if (combined.update.rate[i] || !plan.update.rate[i]) continue;
            combined.update.rate[i] = plan.update.rate[i];
            // The day is written out even when it equals the plan's date, because combined.date
            // can still move back with a later plan, and an empty dayOf would then stand for the
            // wrong day.
            const Date day = plan.dayOf[i].value_or(plan.date);
            combined.dayOf[i] = day;
            // The first rate taken sets the date whatever it is, since the empty date combined
            // starts with is no day to compare against. After that the date only moves back.
            if (!any || day < combined.date) combined.date = day;
            if (!used[p] && !combined.from) combined.from = plan.from;
            any = true;
            used[p] = true;
        }
        for (int i : plan.update.notHeld) lacked[static_cast<size_t>(i)] = true;
    }
    // Also reached when plans were read but priced nothing; the error of another plan, if there
    // was one, is then the message.
    if (!any) return firstError.value_or("No source has a rate for these currencies.");
    // Built afresh, so a slot is listed once and in slot order however many plans lacked it, and a
    // slot that another source priced is left out.
    for (int i = 0; i < kCurrencyCount; ++i)
        if (lacked[static_cast<size_t>(i)] && !combined.update.rate[static_cast<size_t>(i)])
            combined.update.notHeld.push_back(i);
    return combined;
}

std::string PassedOverMessage(const RateSource& source, const std::string& error) {
    return source.name + " passed over: " + error;
}

std::variant<ReferencePlan, std::string> PlanFileUpdate(const CurrencyBook& book,
                                                        std::string_view text) {
    // A source that knows its file by its first characters answers for it
    // alone, so its own message says what is wrong with the file.
    for (const RateSource& source : RateSources())
        if (source.recognises && source.recognises(text))
            return PlanReferenceUpdate(source, book, text);
    // No source claimed the text, so they are tried in table order and the first that reads it
    // wins. Later failures do not replace the first row's message.
    std::optional<std::string> firstError;
    for (const RateSource& source : RateSources()) {
        auto plan = PlanReferenceUpdate(source, book, text);
        if (std::holds_alternative<ReferencePlan>(plan)) return plan;
        if (!firstError) firstError = std::get<std::string>(plan);
    }
    return firstError.value_or("No source of rates is known.");
}

bool OlderThanStoredRates(const ReferencePlan& plan, const std::string& file) {
    std::optional<Date> stored = DateValue(GetSetting(file, "Moneta", "Last Rate Change"));
    // The same day is not older, so a file can be taken again on its day. A combined plan carries
    // its oldest day, so one old rate is enough to make the whole plan older.
    return stored && plan.date < *stored;
}

void ApplyReferencePlan(CurrencyBook& book, const ReferencePlan& plan) {
    // At the four places a saved rate keeps, so a rate that comes in again as
    // it was saved counts as no change.
    for (int i = 0; i < kCurrencyCount; ++i)
        if (const auto& rate = plan.update.rate[static_cast<size_t>(i)])
            book[i].Rate = RoundRate4(*rate);
}

UpdateResult ReferenceResult(const CurrencyBook& book, const ReferencePlan& plan,
                             const std::string& source) {
    UpdateResult result;
    // A copy, so the caller's book is untouched until the review has an outcome.
    result.book = book;
    ApplyReferencePlan(result.book, plan);
    result.source = source;
    result.keyword = plan.from ? plan.from->keyword : std::string();
    result.date = plan.date;
    // Handed over as a function, not as text: which rates are put back is known only during the
    // review.
    result.suspectWarning = ReferenceMisreportedMessage;
    // The values are asked, updated and the reason. A slot that is neither priced nor in notHeld
    // keeps its default result.
    for (size_t i = 0; i < result.perSlot.size(); ++i)
        if (plan.update.rate[i]) result.perSlot[i] = {true, true, ""};
    for (int i : plan.update.notHeld)
        result.perSlot[static_cast<size_t>(i)] = {true, false, "the rates file has no rate for it"};
    return result;
}

std::string ReferenceSummary(const CurrencyBook& book, const ReferencePlan& plan) {
    std::string summary = "Reference rates of " + DateText(plan.date) + ".";
    const std::string missing = NotHeldNames(book, plan.update);
    if (!missing.empty()) summary += " Not in the file, so kept as they were: " + missing + ".";
    return summary;
}

std::string ReferenceMisreportedMessage(const std::string& list) {
    return "WARNING: the rates file may have mis-reported the following rates:\r\r" + list +
           "\r\rMoneta is restoring the above rates to their previously saved values.";
}

void AddBanksDay(const std::string& file, std::string_view bankText) {
    auto parsed = ParseReferenceRates(bankText);
    auto* day = std::get_if<ReferenceRates>(&parsed);
    // A text that cannot be read is dropped without a message.
    if (!day) return;
    DayRates bank{day->date, EcbSource().keyword, kEuroCode, {}};
    for (const auto& [code, rate] : day->perEuro) bank.rates.emplace_back(code, rate);
    SaveWithHistoryRows(file, [&] { return std::vector<DayRates>{bank}; });
}

bool ReviewAndSaveReferencePlan(CurrencyBook& book, const ReferencePlan& plan,
                                const std::string& source, std::string_view bankText) {
    MessageBoxPresenter boxes;
    // The user saw which currencies the file lacks; the date is the file's.
    ReviewPolicy policy;
    policy.askDate = false;
    UpdateResult result = ReferenceResult(book, plan, source);
    // The currencies the file lacks were named before the review: they keep
    // their rates and do not hold the file's date back.
    for (SlotResult& slot : result.perSlot)
        if (slot.asked && !slot.updated) slot.asked = false;
    const ReviewResult review = ReviewUpdate(result, boxes, policy);
    // A saved review and one that keeps the new rates unsaved both change the book.
    if (review.outcome == ReviewOutcome::kSaved || review.outcome == ReviewOutcome::kKept)
        book = review.book;
    // With no changes the stored rates are already current, but the bank's day may still be absent
    // from the history, so it is added then too. After kKept it is not, because nothing was saved.
    if (!bankText.empty() &&
        (review.outcome == ReviewOutcome::kSaved || review.outcome == ReviewOutcome::kNoChanges))
        AddBanksDay(book.file, bankText);
    // False does not mean the book is unchanged: after kKept it holds new, unsaved rates.
    return review.outcome == ReviewOutcome::kSaved;
}

// Goes from the most specific reading to the least, with a file path last. The text is split at a
// plus only when the part before it is a known keyword, so a file name with a plus in it stays
// whole.
std::string SourceDisplayName(const std::string& source) {
    if (source.empty()) return {};
    // The update from every source remembers the keywords of those it used.
    if (const size_t plus = source.find('+');
        plus != std::string::npos && FindRateSource(source.substr(0, plus)))
        return FindRateSource(source.substr(0, plus))->name + ", " +
               SourceDisplayName(source.substr(plus + 1));
    if (const RateSource* row = FindRateSource(source)) return row->name;
    if (const RateSource* row = SourceOfAddress(source, "")) return row->name;
    const QString text = QString::fromStdString(source);
    const QUrl url(text);
    // The scheme is checked because a Windows path such as C:/rates/daily.xml also parses as a
    // URL, with the scheme c; it falls through and gives daily.xml.
    if ((url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty())
        return url.host().toStdString();
    return QFileInfo(text).fileName().toStdString();
}

}  // namespace moneta
