// SPDX-License-Identifier: GPL-3.0-or-later
// What the chart window of the rate history shows: every slot's history
// against the relative currency, read by the window that opens it. The chart
// only draws; it reads no settings and no database.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/history/history_rates.h"

namespace moneta {

/// One slot's history.
struct HistoryChartSlot {
    std::string name;                  ///< as the slot shows it
    std::vector<HistoryPoint> points;  ///< oldest first; empty when the history holds none
};

/// Everything the chart window needs.
struct HistoryChartData {
    std::string relativeName;                  ///< the currency the rates are against
    std::vector<HistoryChartSlot> currencies;  ///< one per slot, in slot order
    std::vector<int> chosen;                   ///< the slots shown first
    /// Asks where to save the picture (a PNG file); std::nullopt: cancelled.
    std::function<std::optional<std::string>()> askPictureFile;
};

}  // namespace moneta
