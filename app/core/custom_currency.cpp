// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/custom_currency.h"

#include <QString>
#include <utility>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/options.h"
#include "app/core/settings_file.h"

namespace moneta {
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

double OfferedRate(const CurrencyBook& book, const CurrencyCandidate& candidate) {
    return candidate.fRate * book[kUsDollarSlot].Rate;
}

std::string StoredRateQuestion(double offered, const std::string& name,
                               const std::string& relativeName) {
    return "There is currently a stored rate of:\n\n" + Format(offered, "#,##0.00##") + " " + name +
           " to " + Format(1, "0.00") + " " + relativeName +
           "\n\nChange the custom rate to reflect this?";
}

void ApplyCandidate(CurrencyBook& book, int k, const CurrencyCandidate& candidate) {
    CurrencySlot& slot = book[k];
    slot.Name = candidate.szName;
    slot.Flag = static_cast<int16_t>(candidate.iFlag);
    slot.Ticker = candidate.szTicker;
    const std::string section = CurrencySection(k);
    SaveSettings({{section, "Name", slot.Name},
                  {section, "Flag", Str(slot.Flag)},
                  {section, "Ticker", slot.Ticker}},
                 book.file);
}

bool HoldsCandidate(const CurrencySlot& slot, const CurrencyCandidate& candidate) {
    return slot.Flag == candidate.iFlag && slot.Name == candidate.szName;
}

double RefusedRate(const CurrencySlot& before, const CurrencyCandidate& candidate) {
    // Pass the copy taken before ApplyCandidate; the changed slot would match the candidate every
    // time and keep the old currency's rate.
    return HoldsCandidate(before, candidate) ? before.Rate : 0;
}

void SetSlotRate(CurrencyBook& book, int k, double rate) {
    book[k].Rate = rate;
    WriteCurrencyRate(book, k);
}

void ClearSlotRate(CurrencyBook& book, int k) {
    book[k].Rate = 0;
    book[k].Ticker.clear();
    SaveSettings({RateSetting(book, k, "0.0"), {CurrencySection(k), "Ticker", ""}}, book.file);
}

SwapResult SwapSlots(CurrencyBook& book, int s, int t) {
    if (!IsSlotIndex(s) || !IsSlotIndex(t) || s == t) return SwapResult::kNothing;
    if (s == kUsDollarSlot || t == kUsDollarSlot) return SwapResult::kUsDollar;
    std::swap(book[s], book[t]);
    SettingsChange change = SlotSettings(book, t, kRewriteRateFormat);
    const SettingsChange other = SlotSettings(book, s, kRewriteRateFormat);
    change.insert(change.end(), other.begin(), other.end());
    auto follow = [s, t](int index) { return index == s ? t : index == t ? s : index; };
    const int relative = StoredRelativeCurrency(book.file);
    if (follow(relative) != relative) {
        book.relative = follow(relative);
        change.push_back({"Moneta", "Relative Currency", std::to_string(book.relative)});
    }
    if (follow(book.base) != book.base) {
        book.base = follow(book.base);
        change.push_back({"Moneta", "Base Currency", std::to_string(book.base)});
    }
    SaveSettings(change, book.file);
    return SwapResult::kSwapped;
}

std::string CopyValueMessage(const std::string& value) {
    return "Value '" + value + "' is now available from the clipboard.";
}

std::string PropertiesText(const CurrencyBook& book, int i) {
    const CurrencySlot& slot = book[i];
    const std::string ticker = slot.Ticker.empty() ? "None" : slot.Ticker.substr(0, 4);
    return "Currency Name: \t" + slot.Name + "\rRate: \t\t" + NumberText(slot.Rate) +
           "\rTicker: \t\t" + ticker + "\r";
}

}  // namespace moneta
