// Opening the rate editor from the main window: the time from the click on
// "&Rates" to the editor's first complete frame, median over many openings.
// Offscreen unless QT_QPA_PLATFORM names a platform (xcb under Xvfb, say).
//
//   bench_rate_editor_open [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/message_service.h"
#include "app/main_window/frm_moneta.h"
#include "app/rates/frm_rates.h"
#include "platform/messagebox.h"

namespace {

// Notes when the editor's first frame is complete, then closes it (as Cancel
// would). The first paint event starts the frame; the whole window, every
// control in it, is painted and flushed before the event loop turns again.
class FirstPaint : public QObject {
  public:
    QElapsedTimer clock;
    double ms = -1;

    void start() {
        ms = -1;
        painting_ = false;
        clock.start();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painting_) return false;
        auto* editor = qobject_cast<moneta::frmRates*>(watched);
        if (!editor) return false;
        painting_ = true;
        QTimer::singleShot(0, editor, [this, editor] {
            ms = clock.nsecsElapsed() / 1e6;
            editor->close();
        });
        return false;
    }

  private:
    bool painting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::string dir = std::filesystem::temp_directory_path().string() + "/moneta-rates-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::perror("bench_rate_editor_open: mkdtemp");
        return 1;
    }
    setenv("TAZU_WINDIR", dir.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on every dialog would bury the figure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    SetMessageBoxAnswerer([](const std::string&, const std::string&, UINT) { return IDNO; });

    moneta::frmMoneta window;
    window.Load();
    FirstPaint probe;
    app.installEventFilter(&probe);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        probe.start();
        window.cmdRates()->click();  // runs the editor modally until the probe closes it
        if (probe.ms < 0) {
            std::fprintf(stderr, "bench_rate_editor_open: the editor was never painted\n");
            return 1;
        }
        ms.push_back(probe.ms);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::sort(ms.begin(), ms.end());
    std::printf(
        "rate editor, click to first frame: median %.1f ms over %d openings (min %.1f, "
        "max %.1f)\n",
        ms[ms.size() / 2], runs, ms.front(), ms.back());
    return 0;
}
