// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/currency_settings.h"

#include <vector>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"
#include "app/core/error_report.h"
#include "app/core/message_service.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/relative_currency.h"
#include "app/core/settings_file.h"
#include "platform/messagebox.h"
#include "platform/profile.h"

namespace moneta {

namespace {

// What a fresh settings file holds per slot; rates are hundredths so that
// they are exact in the text written.
struct DefaultSlot {
    const char* szName;
    int16_t iFlag;
    const char* szTicker;
    int iRateHundredths;
};

constexpr DefaultSlot kDefaultSlots[kCurrencyCount] = {
    {"Australian Dollars", 2, "EDA 2", 128}, {"British Pounds", 77, "XRBP2", 65},
    {"Canadian Dollar", 83, "XRCD2", 136},   {"French Francs", 80, "XRFF2", 504},
    {"German DEM", 81, "XRGM2", 148},        {"Greek Drachmas", 53, "XRGD4", 24048},
    {"Irish Pounds", 78, "XIRE2", 63},       {"Italian Lire", 79, "XRIL4", 155800},
    {"Japanese Yen", 76, "XJY 4", 10701},    {"Mexican Pesos", 84, "XRNM2", 751},
    {"Norwegian Kroner", 26, "XRNK2", 640},  {"Singapore Dollars", 32, "XRSD2", 141},
    {"Custom Currency", 0, "", 100},         {kUsDollarName, 0, "", 100},
};

// A stored rate: empty (a missing key) is 0; text that is no number is
// reported, and 0 is written back so the message comes only once.
void LoadRate(CurrencyBook& book, int i, bool report) {
    std::string text = GetSetting(book.file, CurrencySection(i), "Rate");
    book[i].Rate = 0;
    if (text.empty()) return;
    if (std::optional<double> rate = StoredNumber(text)) {
        book[i].Rate = *rate;
        return;
    }
    if (!report) return;
    ShowMessage("Error: " + ErrorText(kErrTypeMismatch) + " while reading currency " + book[i].Name,
                kAppTitle, MB_OK);
    WriteCurrencyRate(book, i);
}

// A hand-edited flag outside the picture set shows the user-defined picture
// rather than indexing past the set.
int16_t LoadFlag(const std::string& text) {
    int flag = LeadingInteger(text);
    return static_cast<int16_t>(flag >= 0 && flag < kFlagCount ? flag : kUserDefinedFlag);
}

void SetDefaultRates(CurrencyBook& book) {
    for (int i = 0; i < kCurrencyCount; ++i)
        book[i].Rate = kDefaultSlots[i].iRateHundredths / 100.0;
}

void LoadSlots(CurrencyBook& book, bool report) {
    for (int i = 0; i < kUsDollarSlot; ++i) {
        const std::string section = CurrencySection(i);
        book[i].Name = GetSetting(book.file, section, "Name");
        LoadRate(book, i, report);
        book[i].Ticker = GetSetting(book.file, section, "Ticker");
        book[i].Flag = LoadFlag(GetSetting(book.file, section, "Flag"));
    }
    book[kUsDollarSlot].Name = kUsDollarName;
    LoadRate(book, kUsDollarSlot, report);
}

// Fills the book with the defaults and writes the whole default file in one
// replacement: a start interrupted part-way leaves no file that looks complete.
// With keepPresent the keys the file already holds keep their values.
void WriteDefaultFile(CurrencyBook& book, bool keepPresent) {
    SetDefaultRates(book);
    SetDefaultSlots(book);
    SettingsChange entries = {{"Moneta", "Version", kVersionText},
                              {"Moneta", "Last Rate Change", kDefaultRateDate}};
    for (int i = 0; i < kUsDollarSlot; ++i) {
        const SettingsChange slot = SlotSettings(book, i, kCreationRateFormat);
        entries.insert(entries.end(), slot.begin(), slot.end());
    }
    entries.push_back(RateSetting(book, kUsDollarSlot, kCreationRateFormat));
    entries.push_back({"Moneta", "Base Currency", "13"});
    entries.push_back({"Moneta", "Relative Currency", "13"});
    WriteProfileEntries(entries, book.file.c_str(), keepPresent);
}

// Only a complete default file carries the version: one without it is what a
// first start left unfinished (or a file that never was ours), not settings.
bool IsCompleteSettingsFile(const std::string& file) {
    return FileExists(file) && FindProfileString("Moneta", "Version", file.c_str()).has_value();
}

}  // namespace

bool StartUp(CurrencyBook& book) {
    book.file = WindowsDirectoryWithSlash() + kIniFileName;
    // What a run killed during a save left beside the file goes at once,
    // not at the next save, which may be long in coming.
    RemoveStaleProfileTemporaries(book.file.c_str());
    bool firstStart = !IsCompleteSettingsFile(book.file);
    // Whatever an unfinished file holds is kept; the defaults fill in the rest.
    if (firstStart) WriteDefaultFile(book, FileExists(book.file));
    // When the file could not be made (no room, no rights, a folder in its
    // place), loading it would empty the book the defaults just filled.
    if (FileExists(book.file)) {
        LoadCurrencies(book);
        book.relative = StoredRelativeCurrency(book.file);
    }
    return firstStart;
}

int StoredBaseCurrency(const CurrencyBook& book) {
    // Without a file the key's default would name another slot than a new file does.
    if (!FileExists(book.file)) return kUsDollarSlot;
    return GetSettingNumber("Moneta", "Base Currency", kDefaultBaseCurrency, book.file);
}

void WriteDefaultRates(CurrencyBook& book) {
    WriteSetting("Moneta", "Last Rate Change", kDefaultRateDate, book.file);
    SetDefaultRates(book);
}

void SetDefaultSlots(CurrencyBook& book) {
    for (int i = 0; i < kCurrencyCount; ++i) {
        book[i].Name = kDefaultSlots[i].szName;
        book[i].Flag = kDefaultSlots[i].iFlag;
        book[i].Ticker = kDefaultSlots[i].szTicker;
    }
}

SettingsChange SlotSettings(const CurrencyBook& book, int i, const std::string& rateFormat) {
    const std::string section = CurrencySection(i);
    return {{section, "Name", book[i].Name},
            {section, "Ticker", book[i].Ticker},
            RateSetting(book, i, rateFormat),
            {section, "Flag", Str(book[i].Flag)}};
}

ProfileEntry RateSetting(const CurrencyBook& book, int i, const std::string& rateFormat) {
    return {CurrencySection(i), "Rate", Format(book[i].Rate, rateFormat)};
}

void WriteCurrencySlot(const CurrencyBook& book, int i, const std::string& rateFormat) {
    SaveSettings(SlotSettings(book, i, rateFormat), book.file);
}

void WriteCurrencyRate(const CurrencyBook& book, int i, const std::string& rateFormat) {
    SaveSettings({RateSetting(book, i, rateFormat)}, book.file);
}

void CreateDefaultSettings(CurrencyBook& book) {
    WriteDefaultFile(book, false);
}

void LoadCurrencies(CurrencyBook& book) {
    LoadSlots(book, true);
}

CurrencyBook StoredBook(const std::string& file) {
    CurrencyBook book;
    book.file = file;
    LoadSlots(book, false);
    book.relative = StoredRelativeCurrency(file);
    book.base = GetSettingNumber("Moneta", "Base Currency", kDefaultBaseCurrency, file);
    if (!IsSlotIndex(book.base)) book.base = kUsDollarSlot;
    return book;
}

}  // namespace moneta
