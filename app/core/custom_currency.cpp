/*
 * Turns a picked or typed currency into a slot's contents and keeps the Currencies table and the
 * settings file in step. A candidate is built first, from the built-in list or from a typed name,
 * and nothing is stored until ApplyCandidate. That call leaves the rate alone, so the caller
 * settles it afterwards with SetSlotRate or ClearSlotRate. SwapSlots is separate: it exchanges
 * whole slots and then moves the two stored indexes that may point at them.
 */
#include "app/core/custom_currency.h"

#include <QString>
#include <utility>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/options.h"
#include "app/core/settings_file.h"

namespace moneta {
namespace {

void WriteSlot(int i, const std::string& file) {
    WriteCurrencySlot(i, kRewriteRateFormat, file);
}

}  // namespace

// The dollar test comes first, so slot 13 gives kUsDollar even while it is also the relative
// currency.
EditSlotStep DecideEditSlot(int k, int relative) {
    if (k == kUsDollarSlot) return EditSlotStep::kUsDollar;
    if (k == relative) return EditSlotStep::kRelative;
    return EditSlotStep::kChoose;
}

CurrencyCandidate BuiltInCandidate(int flag) {
    // A flag outside the list gives the default candidate, whose iFlag of -1 means nothing is
    // picked, and keeps the array access in range.
    if (flag < 0 || flag >= kFlagCount) return {};
    const BuiltInCurrency& row = BuiltInCurrencies[flag];
    return {row.iFlag, row.szName, row.fRate, row.szTicker};
}

NameCheck CheckUserName(const std::string& name) {
    // Characters, not bytes: "Złoty" is five.
    const qsizetype length = QString::fromStdString(TrimBlanks(name)).size();
    // Trimming happens before counting, so a name of blanks alone is kEmpty, and 20 letters with
    // blanks around them still pass.
    if (length == 0) return NameCheck::kEmpty;
    return length <= kMaxUserNameLength ? NameCheck::kAccepted : NameCheck::kTooLong;
}

std::string NameTooLongText(const std::string& name) {
    // The 20 is written out here and in kUserNamePrompt; both texts must change together with
    // kMaxUserNameLength.
    return "'" + name + "' is too long!\nCustom names must be 20 characters or less.";
}

// Does not check the length, so CheckUserName has to accept the name first. The rate of 0 and the
// empty ticker mean the currency brings neither.
CurrencyCandidate UserDefinedCandidate(const std::string& name) {
    return {kUserDefinedFlag, TrimBlanks(name), 0, ""};
}

double OfferedRate(const CurrencyCandidate& candidate) {
    // With 1.36 units per dollar and a dollar rate of 0.5, the offer is 0.68. A candidate without
    // a rate offers 0.
    return candidate.fRate * Currencies[kUsDollarSlot].Rate;
}

std::string StoredRateQuestion(double offered, const std::string& name,
                               const std::string& relativeName) {
    return "There is currently a stored rate of:\n\n" + Format(offered, "#,##0.00##") + " " + name +
           " to " + Format(1, "0.00") + " " + relativeName +
           "\n\nChange the custom rate to reflect this?";
}

// The slot index is not checked here. Copy the slot before this call if RefusedRate is needed
// later, because the old name and flag are overwritten.
void ApplyCandidate(int k, const CurrencyCandidate& candidate, const std::string& file) {
    CurrencySlot& slot = Currencies[k];
    slot.Name = candidate.szName;
    slot.Flag = static_cast<int16_t>(candidate.iFlag);
    slot.Ticker = candidate.szTicker;
    const std::string section = CurrencySection(k);
    WriteSetting(section, "Name", slot.Name, file);
    WriteSetting(section, "Flag", Str(slot.Flag), file);
    WriteSetting(section, "Ticker", slot.Ticker, file);
}

bool HoldsCandidate(const CurrencySlot& slot, const CurrencyCandidate& candidate) {
    return slot.Flag == candidate.iFlag && slot.Name == candidate.szName;
}

double RefusedRate(const CurrencySlot& before, const CurrencyCandidate& candidate) {
    // Pass the copy taken before ApplyCandidate; the changed slot would match the candidate every
    // time and keep the old currency's rate.
    return HoldsCandidate(before, candidate) ? before.Rate : 0;
}

void SetSlotRate(int k, double rate, const std::string& file) {
    // Memory is set first, since WriteCurrencyRate is given only the slot index and not the new
    // rate.
    Currencies[k].Rate = rate;
    WriteCurrencyRate(k, file);
}

void ClearSlotRate(int k, const std::string& file) {
    Currencies[k].Rate = 0;
    Currencies[k].Ticker.clear();
    WriteCurrencyRate(k, file, "0.0");
    WriteSetting(CurrencySection(k), "Ticker", "", file);
}

SwapResult SwapSlots(int s, int t, const std::string& file) {
    // Bad indexes and a drop on the same row end here, before the table is touched or the file
    // written.
    if (!IsSlotIndex(s) || !IsSlotIndex(t) || s == t) return SwapResult::kNothing;
    if (s == kUsDollarSlot || t == kUsDollarSlot) return SwapResult::kUsDollar;
    std::swap(Currencies[s], Currencies[t]);
    WriteSlot(t, file);
    WriteSlot(s, file);
    // Maps an index to its place after the swap. With s = 2 and t = 5, 5 becomes 2, 2 becomes 5
    // and 7 stays 7.
    auto follow = [s, t](int index) { return index == s ? t : index == t ? s : index; };
    // The relative index is taken from the file while the base index comes from memory; each is
    // written only if it moved.
    const int relative = StoredRelativeCurrency(file);
    if (follow(relative) != relative) {
        RelativeCurrency = follow(relative);
        WriteSetting("Moneta", "Relative Currency", std::to_string(RelativeCurrency), file);
    }
    if (follow(BaseCurrency) != BaseCurrency) {
        BaseCurrency = follow(BaseCurrency);
        WriteSetting("Moneta", "Base Currency", std::to_string(BaseCurrency), file);
    }
    return SwapResult::kSwapped;
}

std::string CopyValueMessage(const std::string& value) {
    return "Value '" + value + "' is now available from the clipboard.";
}

std::string PropertiesText(int i) {
    const CurrencySlot& slot = Currencies[i];
    // substr accepts a ticker shorter than four characters and returns it whole, while "ABCDEF" is
    // shown as "ABCD".
    const std::string ticker = slot.Ticker.empty() ? "None" : slot.Ticker.substr(0, 4);
    return "Currency Name: \t" + slot.Name + "\rRate: \t\t" + NumberText(slot.Rate) +
           "\rTicker: \t\t" + ticker + "\r";
}

}  // namespace moneta
