#include "app/core/currency_settings.h"

#include "app/core/builtin_currencies.h"
#include "app/core/currency_table.h"
#include "app/core/error_report.h"
#include "app/core/message_service.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/relative_currency.h"
#include "app/core/settings_file.h"
#include "platform/messagebox.h"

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
void LoadRate(int i, const std::string& file) {
    std::string text = GetSetting(file, CurrencySection(i), "Rate");
    if (text.empty()) {
        Currencies[i].Rate = 0;
        return;
    }
    std::optional<double> rate = StoredNumber(text);
    if (rate) {
        Currencies[i].Rate = *rate;
        return;
    }
    ShowMessage(
        "Error: " + ErrorText(kErrTypeMismatch) + " while reading currency " + Currencies[i].Name,
        kAppTitle, MB_OK);
    Currencies[i].Rate = 0;
    WriteCurrencyRate(i, file);
}

// A hand-edited flag outside the picture set shows the user-defined picture
// rather than indexing past the set.
int16_t LoadFlag(const std::string& text) {
    int flag = LeadingInteger(text);
    return static_cast<int16_t>(flag >= 0 && flag < kFlagCount ? flag : kUserDefinedFlag);
}

}  // namespace

bool StartUp() {
    IniFile = WindowsDirectoryWithSlash() + kIniFileName;
    bool firstStart = !FileExists(IniFile);
    if (firstStart) CreateDefaultSettings(IniFile);
    // When the file could not be made (no room, no rights, a folder in its
    // place), loading it would empty the table the defaults just filled.
    if (FileExists(IniFile)) {
        LoadCurrencies(IniFile);
        RelativeCurrency = StoredRelativeCurrency(IniFile);
    }
    return firstStart;
}

int StoredBaseCurrency() {
    // Without a file the key's default would name another slot than a new file does.
    if (!FileExists(IniFile)) return kUsDollarSlot;
    return GetSettingNumber("Moneta", "Base Currency", kDefaultBaseCurrency, IniFile);
}

void WriteDefaultRates(const std::string& file) {
    WriteSetting("Moneta", "Last Rate Change", kDefaultRateDate, file);
    for (int i = 0; i < kCurrencyCount; ++i) {
        Currencies[i].Rate = kDefaultSlots[i].iRateHundredths / 100.0;
    }
}

void SetDefaultSlots() {
    for (int i = 0; i < kCurrencyCount; ++i) {
        Currencies[i].Name = kDefaultSlots[i].szName;
        Currencies[i].Flag = kDefaultSlots[i].iFlag;
        Currencies[i].Ticker = kDefaultSlots[i].szTicker;
    }
}

void WriteCurrencySlot(int i, const std::string& rateFormat, const std::string& file) {
    const std::string section = CurrencySection(i);
    WriteSetting(section, "Name", Currencies[i].Name, file);
    WriteSetting(section, "Ticker", Currencies[i].Ticker, file);
    WriteCurrencyRate(i, file, rateFormat);
    WriteSetting(section, "Flag", Str(Currencies[i].Flag), file);
}

void WriteCurrencyRate(int i, const std::string& file, const std::string& rateFormat) {
    WriteSetting(CurrencySection(i), "Rate", Format(Currencies[i].Rate, rateFormat), file);
}

void CreateDefaultSettings(const std::string& file) {
    WriteSetting("Moneta", "Version", kVersionText, file);
    WriteDefaultRates(file);
    SetDefaultSlots();
    for (int i = 0; i < kUsDollarSlot; ++i) WriteCurrencySlot(i, kCreationRateFormat, file);
    WriteCurrencyRate(kUsDollarSlot, file, kCreationRateFormat);
    WriteSetting("Moneta", "Base Currency", "13", file);
    WriteSetting("Moneta", "Relative Currency", "13", file);
}

void LoadCurrencies(const std::string& file) {
    for (int i = 0; i < kUsDollarSlot; ++i) {
        const std::string section = CurrencySection(i);
        Currencies[i].Name = GetSetting(file, section, "Name");
        LoadRate(i, file);
        Currencies[i].Ticker = GetSetting(file, section, "Ticker");
        Currencies[i].Flag = LoadFlag(GetSetting(file, section, "Flag"));
    }
    Currencies[kUsDollarSlot].Name = kUsDollarName;
    LoadRate(kUsDollarSlot, file);
}

}  // namespace moneta
