// Opening the flag chooser (frmCFlag, 86 flag buttons on region tabs) from the
// main window's "Change Currency" menu: time from the click to the chooser's
// first complete frame.
//
//   bench_cflag_open [RUNS]
//
// Runs in a private Windows directory, offscreen unless QT_QPA_PLATFORM names a
// platform (xcb under Xvfb, say); opens the chooser RUNS times (default 30)
// and prints the first opening (which reads the flag pictures) and the median
// of the others.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/cflag/frm_cflag.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/main_window/frm_moneta.h"

namespace {

/// Notes when the chooser's first frame is complete and closes the chooser then.
/// The first paint event of any of its widgets starts the frame; the whole
/// window is painted and flushed before the event loop turns again.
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
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* chooser = widget ? qobject_cast<moneta::frmCFlag*>(widget->window()) : nullptr;
        if (!chooser) return false;
        painting_ = true;
        QTimer::singleShot(0, chooser, [this, chooser] {
            ms = clock.nsecsElapsed() / 1e6;
            chooser->reject();
        });
        return false;
    }

  private:
    bool painting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    std::string dir = std::filesystem::temp_directory_path().string() + "/moneta-cflag-XXXXXX";
    if (!mkdtemp(dir.data())) {
        std::perror("bench_cflag_open: mkdtemp");
        return 1;
    }
    setenv("TAZU_WINDIR", dir.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on every dialog would bury the figure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);

    std::vector<double> ms;
    {
        moneta::frmMoneta window;
        window.Load();
        FirstPaint paint;
        app.installEventFilter(&paint);
        for (int i = 0; i < runs; ++i) {
            paint.start();
            window.mnuOptCC(3)->trigger();  // returns when the chooser has closed
            if (paint.ms < 0) {
                std::fprintf(stderr, "bench_cflag_open: the chooser was never painted\n");
                return 1;
            }
            ms.push_back(paint.ms);
        }
        app.removeEventFilter(&paint);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);

    const double first = ms.front();
    std::vector<double> rest(ms.begin() + 1, ms.end());
    std::sort(rest.begin(), rest.end());
    std::printf(
        "frmCFlag open, click to first frame: first %.1f ms, median %.1f ms over %zu runs "
        "(min %.1f, max %.1f)\n",
        first, rest[rest.size() / 2], rest.size(), rest.front(), rest.back());
    return 0;
}
