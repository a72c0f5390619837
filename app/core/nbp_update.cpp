/*
 * Turns the texts of the bank's tables into a plan of new rates, and merges the plans of several
 * sources into one. A set of texts is parsed and its dates checked, the tables are joined, and the
 * rates are worked out against the relative currency stored in the settings; each slot that got a
 * rate is then given the day of its table. A single file of unknown origin is first sent to the
 * right reader by its opening character. Failure at any stage travels back as the string
 * alternative of the variant, which the merging step passes over as long as another plan has a
 * rate.
 */
#include "app/core/nbp_update.h"

#include "app/core/currency_table.h"
#include "app/core/iso_codes.h"
#include "app/core/settings_file.h"

namespace moneta {

namespace {

constexpr const char* kInternetSection = "Internet";

// A key that is present but empty counts as absent, so clearing an address in the file brings back
// the fallback.
std::string Setting(const std::string& file, const char* key, const char* fallback) {
    const std::string value = GetSetting(file, kInternetSection, key);
    return value.empty() ? fallback : value;
}

// The day a slot's rate came from: its own table, the euro's for a currency
// the euro replaced.
std::optional<Date> DayOf(const NbpRates& rates, std::string_view iso) {
    auto found = rates.dateOf.find(std::string(iso));
    // The euro's entry is looked up only when iso has none of its own. With neither, the day stays
    // empty and CombinePlans uses the plan's overall date for that rate.
    if (found == rates.dateOf.end()) found = rates.dateOf.find("EUR");
    if (found == rates.dateOf.end()) return std::nullopt;
    return DateValue(found->second);
}

int StoredRelative() {
    const int relative =
        GetSettingNumber("Moneta", "Relative Currency", kUsDollarSlot, IniFile);
    // The stored number is used as a slot index, so one out of range is replaced by the dollar's
    // slot, just as a missing one is.
    return IsSlotIndex(relative) ? relative : kUsDollarSlot;
}

// The bank's JSON starts with an array or an object; the ECB's XML with '<'.
bool LooksLikeJson(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string_view::npos && (text[first] == '[' || text[first] == '{');
}

}  // namespace

std::vector<std::string> NbpTableUrls(const std::string& file) {
    return {Setting(file, kNbpTableAKey, kNbpTableAUrl),
            Setting(file, kNbpTableBKey, kNbpTableBUrl)};
}

std::variant<ReferencePlan, std::string> PlanNbpUpdate(const std::vector<std::string>& texts) {
    std::vector<NbpTable> tables;
    for (const std::string& text : texts) {
        auto table = ParseNbpTable(text);
        if (auto* error = std::get_if<std::string>(&table)) return *error;
        const NbpTable& read = std::get<NbpTable>(table);
        const std::optional<Date> day = DateValue(read.date);
        if (!day) return "The rates table is dated \"" + read.date + "\", which is no date.";
        // A table from the future would be saved, and then every real update
        // would be refused as older than it.
        if (MoreThanADayAhead(*day, Today()))
            return std::string("The rates table ") + read.letter + " is dated " + DateText(*day) +
                   ", more than a day after today (" + DateText(Today()) +
                   "); rates are never published ahead.";
        // Reached only by a table whose date is real and not too far ahead; one bad text has
        // already refused the whole set.
        tables.push_back(read);
    }
    const NbpRates rates = JoinNbpTables(tables);
    const int relative = StoredRelative();
    auto update = RatesFromNbp(rates, relative);
    if (auto* error = std::get_if<std::string>(&update)) return *error;
    ReferencePlan plan;
    plan.update = std::get<SlotUpdate>(update);
    // Needs plan.update filled, as only tables that priced something count. If A is dated
    // 2027-01-08, B 2027-01-06 and both gave rates, the plan is dated 2027-01-06.
    const std::optional<Date> oldest = DateValue(OldestNbpDate(rates, plan.update, relative));
    if (!oldest) return std::string("The rates tables price none of the currencies.");
    plan.date = *oldest;
    for (int i = 0; i < kCurrencyCount; ++i)
        if (plan.update.rate[static_cast<size_t>(i)])
            plan.dayOf[static_cast<size_t>(i)] = DayOf(rates, SlotIsoCode(i));
    return plan;
}

std::variant<ReferencePlan, std::string> PlanAnyFileUpdate(std::string_view text) {
    // Whatever does not open like JSON, blank text included, goes to the ECB reader, whose message
    // is then the one returned.
    if (LooksLikeJson(text)) return PlanNbpUpdate({std::string(text)});
    return PlanReferenceUpdate(text);
}

// The order of plans is their priority. Rates are copied without rescaling, so all plans must be
// against the same relative currency. If plan 0 prices slot 3 on 7 January and plan 1 prices slots
// 3 and 5 on 6 January, slot 3 comes from plan 0, slot 5 from plan 1, and the date is 6 January.
std::variant<ReferencePlan, std::string> CombinePlans(
    const std::vector<std::variant<ReferencePlan, std::string>>& plans, std::vector<bool>& used) {
    ReferencePlan combined;
    used.assign(plans.size(), false);
    std::optional<std::string> firstError;
    std::array<bool, kCurrencyCount> lacked{};
    bool any = false;
    for (size_t p = 0; p < plans.size(); ++p) {
        if (const auto* error = std::get_if<std::string>(&plans[p])) {
            if (!firstError) firstError = *error;
            continue;
        }
        const ReferencePlan& plan = std::get<ReferencePlan>(plans[p]);
        for (size_t i = 0; i < kCurrencyCount; ++i) {
            if (combined.update.rate[i] || !plan.update.rate[i]) continue;
            combined.update.rate[i] = plan.update.rate[i];
            const Date day = plan.dayOf[i].value_or(plan.date);
            combined.dayOf[i] = day;
            // Until the first rate is taken combined.date holds no rate's day, so any guards the
            // comparison.
            if (!any || day < combined.date) combined.date = day;
            any = used[p] = true;
        }
        // Only noted for now, because a later plan may still price the slot; the loop at the end
        // lists those that stayed without a rate.
        for (int i : plan.update.notHeld) lacked[static_cast<size_t>(i)] = true;
    }
    if (!any) return firstError.value_or("No source has a rate for these currencies.");
    for (int i = 0; i < kCurrencyCount; ++i)
        if (lacked[static_cast<size_t>(i)] && !combined.update.rate[static_cast<size_t>(i)])
            combined.update.notHeld.push_back(i);
    return combined;
}

}  // namespace moneta
