#include "bench/app/first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench {

ScratchWindowsDir::ScratchWindowsDir(const char* name, const char* program)
    : dir_(std::filesystem::temp_directory_path().string() + "/" + name + "-XXXXXX") {
    if (!mkdtemp(dir_.data())) {
        std::perror((std::string(program) + ": mkdtemp").c_str());
        return;
    }
    ok_ = true;
    setenv("TAZU_WINDIR", dir_.c_str(), 1);
}

ScratchWindowsDir::~ScratchWindowsDir() {
    if (!ok_) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void FirstPaint::Start() {
    ms_ = -1;
    clock_.start();
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || ms_ >= 0) return false;
    QWidget* window = find_(watched);
    if (!window) return false;
    ms_ = clock_.nsecsElapsed() / 1e6;
    QTimer::singleShot(0, window, [this, window] { close_(window); });
    return false;
}

std::vector<double> TimeOpenings(QApplication& app, FirstPaint& probe, int runs,
                                 const std::function<void()>& open) {
    std::vector<double> ms;
    app.installEventFilter(&probe);
    for (int i = 0; i < runs; ++i) {
        probe.Start();
        open();
        if (probe.ms() < 0) {
            ms.clear();
            break;
        }
        ms.push_back(probe.ms());
    }
    app.removeEventFilter(&probe);
    return ms;
}

}  // namespace bench
