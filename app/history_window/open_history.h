// SPDX-License-Identifier: GPL-3.0-or-later
// "&History..." of the Rates menu: reads every slot's history against the
// relative currency and shows it in the chart window, whose library is loaded
// then.
#pragma once

#include <string>
#include <variant>

#include "app/core/currency_book.h"
#include "app/history/history_store.h"
#include "app/history_chart/history_chart_data.h"

class QWidget;

namespace moneta {

/// The chart's data from store for book: every slot's
/// history against the relative currency; the base currency chosen (the first
/// slot with a history when the base is the relative currency). Returns a
/// message when the store cannot be read.
std::variant<HistoryChartData, std::string> HistoryChartFromStore(HistoryStore& store,
                                                                  const CurrencyBook& book);

/// Opens the history (adding the settings file's rates) and shows the chart
/// window over parent; a history that cannot be read, or a chart library that
/// cannot be loaded, is told in a message box.
void OpenHistoryWindow(const CurrencyBook& book, QWidget* parent);

}  // namespace moneta
