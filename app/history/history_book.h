// SPDX-License-Identifier: GPL-3.0-or-later
// The rate history as the application opens it, and every save of rates
// adding what it saved.
//
// The rates of the settings file count as observations of its "Last Rate
// Change" day (the first start's table too): whenever the history is opened
// they are added where that day lacks them, so a currency typed by hand, and
// rates from before the history was kept, have a history as well.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/history_rows.h"
#include "app/history/history_store.h"

namespace moneta {

/// The rates of the settings file as observations of its "Last Rate Change"
/// day; std::nullopt when that is no date. The source is the bank when the
/// file names a reference-rate source, else kHandSource.
std::optional<DayRates> SettingsRates(const std::string& file);
/// SettingsRates of the book just read from its settings file (stored.file).
std::optional<DayRates> SettingsRates(const CurrencyBook& stored);

/// Adds the settings file's rates where the store lacks them on their day, in
/// a transaction of its own (none when nothing is missing).
std::string AddSettingsRates(HistoryStore& store, const std::optional<DayRates>& stored);

/// Opens the history at its default place and adds the rates of the settings
/// file. A store set aside is told through ShowMessage. Returns the store, or
/// nullptr with error set.
std::unique_ptr<HistoryStore> OpenHistory(const std::string& file, std::string& error);
/// OpenHistory with the book just read from its settings file (stored.file):
/// the command line's modes, which have read it at their start.
std::unique_ptr<HistoryStore> OpenHistory(const CurrencyBook& stored, std::string& error);

/// One save of rates together with its rows: opens the history, adds the
/// settings file's rates as they are before the save, then in one transaction
/// runs save (the write of moneta.ini), adds the rows it answers and commits.
/// When the history cannot be opened or written, the save still runs and a
/// message says why the history lacks its rows (shown through ShowMessage).
/// The saver the window and the update libraries install.
void SaveWithHistory(const std::string& file, const SettingsSave& save);

}  // namespace moneta
