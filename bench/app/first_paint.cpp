// SPDX-License-Identifier: GPL-3.0-or-later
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
    painting_ = false;
    clock_.start();
}

// The first paint event starts the frame; the whole window, every control in
// it, is painted and flushed before the event loop turns again, so the clock
// stops at that next turn.
bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || painting_) return false;
    QWidget* window = find_(watched);
    if (!window) return false;
    painting_ = true;
    QTimer::singleShot(0, window, [this, window] {
        ms_ = clock_.nsecsElapsed() / 1e6;
        close_(window);
    });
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
