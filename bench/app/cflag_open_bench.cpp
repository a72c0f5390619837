// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the flag chooser (frmCFlag, 86 flag buttons on region tabs) from the
// main window's "Change Currency" menu: time from the click to the chooser's
// first paint.
//
//   bench_cflag_open [RUNS]
//
// Runs in a private Windows directory, offscreen unless QT_QPA_PLATFORM names a
// platform (xcb under Xvfb, say); opens the chooser RUNS times (default 30)
// and prints the first opening (which reads the flag pictures) and the median
// of the others.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/cflag/frm_cflag.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/main_window/frm_moneta.h"
#include "bench/app/first_paint.h"

namespace {

// Any widget of the chooser counts: its buttons may paint before the dialog does.
QWidget* FlagChooserOf(QObject* painted) {
    auto* widget = qobject_cast<QWidget*>(painted);
    return widget ? qobject_cast<moneta::frmCFlag*>(widget->window()) : nullptr;
}

void Reject(QWidget* chooser) {
    static_cast<QDialog*>(chooser)->reject();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    bench::ScratchWindowsDir dir("moneta-cflag", "bench_cflag_open");
    if (!dir.ok()) return 1;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on every dialog would bury the figure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);

    std::vector<double> ms;
    {
        moneta::frmMoneta window;
        window.Load();
        bench::FirstPaint paint(FlagChooserOf, Reject);
        // Each trigger returns when the chooser has closed.
        ms = bench::TimeOpenings(app, paint, runs, [&] { window.mnuOptCC(3)->trigger(); });
    }
    if (ms.empty()) {
        std::fprintf(stderr, "bench_cflag_open: the chooser was never painted\n");
        return 1;
    }

    const double first = ms.front();
    std::vector<double> rest(ms.begin() + 1, ms.end());
    std::sort(rest.begin(), rest.end());
    std::printf(
        "frmCFlag open, click to first frame: first %.1f ms, median %.1f ms over %zu runs "
        "(min %.1f, max %.1f)\n",
        first, rest[rest.size() / 2], rest.size(), rest.front(), rest.back());
    return 0;
}
