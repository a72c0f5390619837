#include "app/core/internet_update.h"

#include <QFileInfo>
#include <QUrl>

#include "app/core/currency_table.h"
#include "app/core/nbp_update.h"
#include "app/core/rate_math.h"
#include "app/core/settings_file.h"
#include "app/core/update_review.h"
#include "app/core/update_save.h"

namespace moneta {

namespace {

constexpr const char* kInternetSection = "Internet";
constexpr const char* kUrlKey = "URL";

}  // namespace

std::string ReferenceRatesUrl(const std::string& file) {
    std::string url = GetSetting(file, kInternetSection, kUrlKey);
    return url.empty() ? kEcbDailyUrl : url;
}

std::variant<ReferencePlan, std::string> PlanReferenceUpdate(std::string_view text) {
    auto parsed = ParseReferenceRates(text);
    if (auto* error = std::get_if<std::string>(&parsed)) return *error;
    const ReferenceRates& rates = std::get<ReferenceRates>(parsed);
    std::optional<Date> day = DateValue(rates.date);
    if (!day) return "The rates file is dated \"" + rates.date + "\", which is no date.";
    // A file from the future would be saved, and then every real update
    // would be refused as older than it.
    if (MoreThanADayAhead(*day, Today()))
        return "The rates file is dated " + DateText(*day) + ", more than a day after today (" +
               DateText(Today()) + "); rates are never published ahead.";
    // The stored index, the one the stored rates are on.
    int relative = GetSettingNumber("Moneta", "Relative Currency", kUsDollarSlot, IniFile);
    if (!IsSlotIndex(relative)) relative = kUsDollarSlot;
    auto update = RatesFromReference(rates, relative);
    if (auto* error = std::get_if<std::string>(&update)) return *error;
    return ReferencePlan{*day, std::get<SlotUpdate>(update)};
}

bool OlderThanStoredRates(const ReferencePlan& plan, const std::string& file) {
    std::optional<Date> stored = DateValue(GetSetting(file, "Moneta", "Last Rate Change"));
    return stored && plan.date < *stored;
}

void ApplyReferencePlan(const ReferencePlan& plan) {
    // At the four places a saved rate keeps, so a rate that comes in again as
    // it was saved counts as no change.
    for (int i = 0; i < kCurrencyCount; ++i)
        if (const auto& rate = plan.update.rate[static_cast<size_t>(i)]) Currencies[i].Rate = RoundRate4(*rate);
}

std::string ReferenceSummary(const ReferencePlan& plan) {
    std::string summary = "Reference rates of " + DateText(plan.date) + ".";
    const std::string missing = NotHeldNames(plan.update);
    if (!missing.empty()) summary += " Not in the file, so kept as they were: " + missing + ".";
    return summary;
}

std::string ReferenceMisreportedMessage(const std::string& list) {
    return "WARNING: the rates file may have mis-reported the following rates:\r\r" + list +
           "\r\rMoneta is restoring the above rates to their previously saved values.";
}

bool ReviewAndSaveReferencePlan(const ReferencePlan& plan, const std::string& source) {
    ApplyReferencePlan(plan);
    const ReviewOutcome outcome = ReviewUpdatedRates(ReferenceMisreportedMessage, [&] {
        SaveUpdateDate(IniFile, plan.date, source);
    });
    return outcome == ReviewOutcome::kSaved;
}

std::string SourceDisplayName(const std::string& source) {
    if (source.empty()) return {};
    if (source == kEcbDailyUrl || source == "ecb") return kEcbSourceName;
    if (source == kNbpTableAUrl || source == kNbpTableBUrl || source == "nbp") return kNbpSourceName;
    // The update from every source remembers the keywords of those it used.
    if (const size_t plus = source.find('+'); plus != std::string::npos && source.find('/') == std::string::npos)
        return SourceDisplayName(source.substr(0, plus)) + ", " + SourceDisplayName(source.substr(plus + 1));
    const QString text = QString::fromStdString(source);
    const QUrl url(text);
    if ((url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty())
        return url.host().toStdString();
    return QFileInfo(text).fileName().toStdString();
}

}  // namespace moneta
