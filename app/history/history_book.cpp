#include "app/history/history_book.h"

#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/message_service.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

constexpr const char* kHistoryTitle = "Rate History";

void Tell(const std::string& text) {
    ShowMessage(text, kHistoryTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::optional<DayRates> SettingsRates(const std::string& file) {
    return StoredRates(file, StoredRateSource(file).empty() ? kHandSource : kEcbSource);
}

std::string AddSettingsRates(HistoryStore& store, const std::string& file) {
    std::optional<DayRates> stored = SettingsRates(file);
    if (!stored) return {};
    const auto held = store.CodesOn(stored->day);
    DayRates missing{stored->day, stored->source, stored->quote, {}};
    for (auto& rate : stored->rates)
        if (!held.count(rate.first)) missing.rates.push_back(rate);
    if (missing.rates.empty()) return {};  // nothing to write: no write lock taken either
    return store.InTransaction([&]() -> std::string {
        auto added = store.Add({missing});
        if (auto* error = std::get_if<std::string>(&added)) return *error;
        return {};
    });
}

std::unique_ptr<HistoryStore> OpenHistory(const std::string& file, std::string& error) {
    std::string notice;
    auto opened = HistoryStore::Open(HistoryStore::DefaultPath(), notice);
    if (!notice.empty()) Tell(notice);
    if (auto* failed = std::get_if<std::string>(&opened)) {
        error = *failed;
        return nullptr;
    }
    std::unique_ptr<HistoryStore> store =
        std::move(std::get<std::unique_ptr<HistoryStore>>(opened));
    error = AddSettingsRates(*store, file);
    if (!error.empty()) return nullptr;
    return store;
}

void SaveWithHistory(const SettingsSave& save) {
    std::string error;
    std::unique_ptr<HistoryStore> store = OpenHistory(IniFile, error);
    bool saved = false;
    if (store) {
        error = store->InTransaction([&]() -> std::string {
            const std::vector<DayRates> rows = save();
            saved = true;
            auto added = store->Add(rows);
            if (auto* failed = std::get_if<std::string>(&added)) return *failed;
            return {};
        });
        if (error.empty()) return;
    }
    if (!saved) save();
    Tell("The rates were saved, but the rate history lacks them: " + error);
}

}  // namespace moneta
