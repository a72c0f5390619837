// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history/history_book.h"

#include "app/core/currency_settings.h"
#include "app/core/message_service.h"
#include "app/core/rate_sources.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// Opens the rate history for the application and ties a save of rates to it. An opening first tops
// the store up with the rates the settings file holds, on the file's own day, and a failure there
// counts as a failed opening. A save opens the store the same way before it writes anything, so
// the old rates are recorded first; then it runs the write and adds the new rows inside one
// transaction. Errors travel as strings, and an empty one means success.
constexpr const char* kHistoryTitle = "Rate History";

void Tell(const std::string& text) {
    ShowMessage(text, kHistoryTitle, MB_OK | MB_ICONEXCLAMATION);
}

// The keyword the rates of file count under: the source the file names (its
// row by address, else the default row, for a file of it); rates without a
// source were typed.
std::string SettingsSource(const std::string& file) {
    const std::string source = StoredRateSource(file);
    if (source.empty()) return kHandSource;
    const RateSource* row = SourceOfAddress(source, file);
    return row ? row->keyword : DefaultRateSource().keyword;
}

}  // namespace

std::optional<DayRates> SettingsRates(const std::string& file) {
    return StoredRates(file, SettingsSource(file));
}

std::optional<DayRates> SettingsRates(const CurrencyBook& stored) {
    return StoredRates(stored, SettingsSource(stored.file));
}

std::string AddSettingsRates(HistoryStore& store, const std::optional<DayRates>& stored) {
    if (!stored) return {};
    // A code the store already has on that day keeps its stored value; the file's rate for it is
    // left out, not compared or written over.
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

namespace {

// The rates come as a function so that they are read only once the store is open; when opening
// fails they are not read at all.
std::unique_ptr<HistoryStore> OpenWithRates(const std::function<std::optional<DayRates>()>& rates,
                                            std::string& error) {
    std::string notice;
    auto opened = HistoryStore::Open(HistoryStore::DefaultPath(), notice);
    // The notice is told whether or not the opening succeeded, so it comes before the check for
    // failure.
    if (!notice.empty()) Tell(notice);
    if (auto* failed = std::get_if<std::string>(&opened)) {
        error = *failed;
        return nullptr;
    }
    std::unique_ptr<HistoryStore> store =
        std::move(std::get<std::unique_ptr<HistoryStore>>(opened));
    error = AddSettingsRates(*store, rates());
    if (!error.empty()) return nullptr;
    return store;
}

}  // namespace

std::unique_ptr<HistoryStore> OpenHistory(const std::string& file, std::string& error) {
    return OpenWithRates([&] { return SettingsRates(file); }, error);
}

std::unique_ptr<HistoryStore> OpenHistory(const CurrencyBook& stored, std::string& error) {
    return OpenWithRates([&] { return SettingsRates(stored); }, error);
}

void SaveWithHistory(const std::string& file, const SettingsSave& save) {
    std::string error;
    std::unique_ptr<HistoryStore> store = OpenHistory(file, error);
    bool saved = false;
    if (store) {
        error = store->InTransaction([&]() -> std::string {
            const std::vector<DayRates> rows = save();
            // Set as soon as save has returned, so that a later failure to add rows or to finish
            // the transaction does not make the fallback below write the settings a second time.
            saved = true;
            auto added = store->Add(rows);
            if (auto* failed = std::get_if<std::string>(&added)) return *failed;
            return {};
        });
        if (error.empty()) return;
    }
    // Reached with saved still false when the store did not open or the transaction failed before
    // save ran.
    if (!saved) save();
    Tell("The rates were saved, but the rate history lacks them: " + error);
}

}  // namespace moneta
