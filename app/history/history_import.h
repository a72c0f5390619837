// SPDX-License-Identifier: GPL-3.0-or-later
// The import of the central bank's history of reference rates into the rate
// history: every day of the file, quoted against the euro, under the bank's
// source keyword.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "app/history/history_store.h"

namespace moneta {

/// Reads text (the XML or the CSV shape, see reference_history.h) and adds
/// every day in one transaction. A file refused, or a store that cannot be
/// written, changes nothing; an import repeated adds nothing twice. Returns
/// what was new, or a message.
std::variant<AddedCount, std::string> ImportReferenceHistory(HistoryStore& store,
                                                             std::string_view text);

/// "N days and M observations added" (the words in the singular for one).
std::string AddedText(const AddedCount& added);

}  // namespace moneta
