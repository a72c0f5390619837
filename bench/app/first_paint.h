// SPDX-License-Identifier: GPL-3.0-or-later
// Timing how long a window takes to open: from the click that opens it to its
// first full frame, over many openings, in a Windows directory of the run's own.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QApplication;

namespace bench {

/// A fresh Windows directory (TAZU_WINDIR) for the run, removed with everything
/// in it at the end.
class ScratchWindowsDir {
  public:
    /// Makes `<temp>/<name>-XXXXXX`; ok() is false (and perror has said why) when it could not.
    ScratchWindowsDir(const char* name, const char* program);
    ~ScratchWindowsDir();
    ScratchWindowsDir(const ScratchWindowsDir&) = delete;
    ScratchWindowsDir& operator=(const ScratchWindowsDir&) = delete;
    bool ok() const { return ok_; }

  private:
    std::string dir_;
    bool ok_ = false;
};

/// Notes when the first frame of the window being timed is complete, then closes that window.
class FirstPaint : public QObject {
  public:
    /// The timed window that `painted` belongs to, or null for any other paint.
    using Finder = std::function<QWidget*(QObject* painted)>;
    /// Closes the timed window once its paint is over.
    using Closer = std::function<void(QWidget* window)>;

    FirstPaint(Finder find, Closer close) : find_(std::move(find)), close_(std::move(close)) {}

    /// Starts the clock for one opening.
    void Start();
    /// Milliseconds from Start to the end of the first frame; negative before it.
    double ms() const { return ms_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Finder find_;
    Closer close_;
    QElapsedTimer clock_;
    double ms_ = -1;
    bool painting_ = false;
};

/// Calls `open` (which returns once the window has closed again) `runs` times
/// with `probe` watching the whole application: the milliseconds of each
/// opening, or none when an opening was never painted.
std::vector<double> TimeOpenings(QApplication& app, FirstPaint& probe, int runs,
                                 const std::function<void()>& open);

}  // namespace bench
