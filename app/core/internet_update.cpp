#include "app/core/internet_update.h"

#include <QFileInfo>
#include <QUrl>

#include "app/core/rate_math.h"
#include "app/core/relative_currency.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"

namespace moneta {

std::variant<ReferencePlan, std::string> PlanReferenceUpdate(const RateSource& source,
                                                             const CurrencyBook& book,
                                                             std::string_view text) {
    // Against the stored index: the one the stored rates are on.
    CurrencyBook stored = book;
    stored.relative = StoredRelativeCurrency(book.file);
    auto rates = source.parser(stored, text);
    if (auto* error = std::get_if<std::string>(&rates)) return *error;
    const SourceRates& got = std::get<SourceRates>(rates);
    return ReferencePlan{got.date, got.update, &source};
}

std::variant<ReferencePlan, std::string> PlanFileUpdate(const CurrencyBook& book,
                                                        std::string_view text) {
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
    result.book = book;
    ApplyReferencePlan(result.book, plan);
    result.source = source;
    result.keyword = plan.from ? plan.from->keyword : std::string();
    result.date = plan.date;
    result.suspectWarning = ReferenceMisreportedMessage;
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

bool ReviewAndSaveReferencePlan(CurrencyBook& book, const ReferencePlan& plan,
                                const std::string& source) {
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
    if (review.outcome == ReviewOutcome::kSaved || review.outcome == ReviewOutcome::kKept)
        book = review.book;
    return review.outcome == ReviewOutcome::kSaved;
}

std::string SourceDisplayName(const std::string& source) {
    if (source.empty()) return {};
    if (const RateSource* row = SourceOfAddress(source, "")) return row->name;
    const QString text = QString::fromStdString(source);
    const QUrl url(text);
    if ((url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty())
        return url.host().toStdString();
    return QFileInfo(text).fileName().toStdString();
}

}  // namespace moneta
