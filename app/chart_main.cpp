// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window of the rate history, in a library of its own that brings
// Qt Charts.
#include "app/chart_entry.h"
#include "app/history_chart/frm_history.h"

extern "C" __attribute__((visibility("default"))) void MonetaShowHistoryChart(
    QWidget* parent, const moneta::HistoryChartData* data) {
    moneta::frmHistory window(*data, parent);
    window.exec();
}
