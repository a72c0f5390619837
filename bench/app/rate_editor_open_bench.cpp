// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the rate editor from the main window: the time from the click on
// "&Rates" to the editor's first paint, median over many openings.
//
//   bench_rate_editor_open [RUNS]
#include <QApplication>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/message_service.h"
#include "app/main_window/frm_moneta.h"
#include "app/rates/frm_rates.h"
#include "bench/app/first_paint.h"
#include "platform/messagebox.h"

namespace {

QWidget* RateEditor(QObject* painted) {
    return qobject_cast<moneta::frmRates*>(painted);
}

// As Cancel would.
void Close(QWidget* editor) {
    editor->close();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    bench::ScratchWindowsDir dir("moneta-rates", "bench_rate_editor_open");
    if (!dir.ok()) return 1;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on every dialog would bury the figure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    SetMessageBoxAnswerer([](const std::string&, const std::string&, UINT) { return IDNO; });

    moneta::frmMoneta window;
    window.Load();
    bench::FirstPaint probe(RateEditor, Close);
    // Each click runs the editor modally until the probe closes it.
    std::vector<double> ms =
        bench::TimeOpenings(app, probe, runs, [&] { window.cmdRates()->click(); });
    if (ms.empty()) {
        std::fprintf(stderr, "bench_rate_editor_open: the editor was never painted\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "rate editor, click to first frame: median %.1f ms over %d openings (min %.1f, "
        "max %.1f)\n",
        ms[ms.size() / 2], runs, ms.front(), ms.back());
    return 0;
}
