// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window of the rate history with 25 years of the fourteen default
// currencies (the bank's days since 1999 of the currencies it quotes, the
// others through the euro's fixed rates): the time from reading the history
// to the first full frame of the chart, median over several openings.
//
//   bench_history_chart [RUNS]
#include <QApplication>
#include <QChartView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/core/currency_settings.h"
#include "app/history/history_book.h"
#include "app/history/history_import.h"
#include "app/history_chart/frm_history.h"
#include "app/history_window/open_history.h"
#include "bench/app/first_paint.h"
#include "bench/app/history_bench_support.h"
#include "platform/messagebox.h"

namespace {

// The chart view's first paint: the window's frame is then complete at the
// next turn of the event loop.
QWidget* HistoryWindow(QObject* painted) {
    auto* widget = qobject_cast<QWidget*>(painted);
    if (!widget || !qobject_cast<QChartView*>(widget->parentWidget())) return nullptr;
    return qobject_cast<moneta::frmHistory*>(widget->window());
}

void Close(QWidget* window) {
    window->close();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    bench::ScratchWindowsDir dir("moneta-history-chart", "bench_history_chart");
    if (!dir.ok()) return 1;
    setenv("XDG_DATA_HOME", (std::string(std::getenv("TAZU_WINDIR")) + "/data").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    SetMessageBoxAnswerer([](const std::string&, const std::string&, UINT) { return IDOK; });
    moneta::CurrencyBook book;
    moneta::StartUp(book);

    // 25 years of working days, 1999 to 2024.
    const std::string csv = std::string(std::getenv("TAZU_WINDIR")) + "/eurofxref-hist.csv";
    if (!bench::WriteEcbHistoryCsv(csv, 6520)) return 1;
    std::ifstream in(csv);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::unique_ptr<moneta::HistoryStore> store = moneta::OpenHistory(book.file, error);
    if (!store || !std::holds_alternative<moneta::AddedCount>(
                      moneta::ImportReferenceHistory(*store, text.str()))) {
        std::fprintf(stderr, "bench_history_chart: the history could not be made: %s\n",
                     error.c_str());
        return 1;
    }
    size_t points = 0;
    bench::FirstPaint probe(HistoryWindow, Close);
    std::vector<double> ms = bench::TimeOpenings(app, probe, runs, [&] {
        auto read = moneta::HistoryChartFromStore(*store, book);
        auto& data = std::get<moneta::HistoryChartData>(read);
        data.chosen.clear();
        points = 0;
        for (size_t i = 0; i < data.currencies.size(); ++i) {
            data.chosen.push_back(static_cast<int>(i));
            points += data.currencies[i].points.size();
        }
        moneta::frmHistory window(std::move(data));
        window.resize(1000, 640);
        window.exec();
    });
    if (ms.empty()) {
        std::fprintf(stderr, "bench_history_chart: the chart was never painted\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "history chart, 25 years of 14 currencies (%zu points), reading to first full frame: "
        "median %.1f ms "
        "over %d openings (min %.1f, max %.1f)\n",
        points, ms[ms.size() / 2], runs, ms.front(), ms.back());
    return 0;
}
