// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of moneta's chart library (libmoneta_chart.so, beside the
// program): the chart window of the rate history. The window loads the
// library when the chart is asked for, so Qt Charts is loaded for it alone.
#pragma once

#include "app/history_chart/history_chart_data.h"

class QWidget;

/// The library's entry: shows the chart of data as a modal window over
/// parent, and returns when it is closed.
extern "C" void MonetaShowHistoryChart(QWidget* parent, const moneta::HistoryChartData* data);
/// The entry's type.
using MonetaShowHistoryChartEntry = void (*)(QWidget*, const moneta::HistoryChartData*);
/// The entry's name, as the window looks it up.
inline constexpr const char* kMonetaShowHistoryChartEntry = "MonetaShowHistoryChart";
/// The library's file name.
inline constexpr const char* kMonetaChartLibrary = "libmoneta_chart.so";
