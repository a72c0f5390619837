// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltip timer each window with tips runs.
//
// On every tick, while tips are switched on: when the window is not the active
// one, or a drop-down list or menu is open over it, the tip is hidden and the
// last control forgotten; otherwise the control
// under the pointer is looked up, and when it is another control than on the
// last tick its tip is shown (or hidden, for a control without a tip). The
// timer then ticks fast while a tip is up, and waits 1.5 s after a control
// without one.
#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace moneta {

/// The tooltip timer of one window.
class HelpTipTimer : public QObject {
    Q_OBJECT
  public:
    /// Interval before the first tick.
    static constexpr int kStartInterval = 500;
    /// Interval after a control with a tip. (Asked for as 1 ms; the old timers
    /// never ticked faster than 55 ms, and polling faster only burns time.)
    static constexpr int kTipInterval = 55;
    /// Interval after a control without a tip.
    static constexpr int kNoTipInterval = 1500;

    /// A timer for window; it starts ticking at once.
    explicit HelpTipTimer(QWidget* window);
    /// Takes down a tip this timer still shows, so no tip outlives its window.
    ~HelpTipTimer() override;

    /// The tip of control (and of everything inside it); an empty text removes it.
    void setTip(QWidget* control, const QString& text);
    /// The tip shown for widget: its own, or that of the nearest enclosing control that has one.
    QString tipFor(const QWidget* widget) const;

    /// Switches the tips of this window on or off; off hides a tip this timer shows.
    void setTipsEnabled(bool on);
    bool tipsEnabled() const { return enabled_; }

    /// The current interval in milliseconds.
    int interval() const { return timer_.interval(); }
    /// The control the last tick found under the pointer.
    QWidget* lastControl() const { return last_; }

    /// One tick (the timer calls it; tests may too).
    void Tick();

    /// Replaces where the pointer position comes from (tests); empty: QCursor::pos().
    void setPointerSource(std::function<QPoint()> source);

  private:
    /// The control under pointer (global coordinates), never the tip window.
    QWidget* ControlAt(const QPoint& pointer) const;

    QWidget* window_;
    QTimer timer_;
    QHash<const QWidget*, QString> tips_;
    QPointer<QWidget> last_;
    bool enabled_ = true;
    bool showing_ = false;
    std::function<QPoint()> pointer_;
};

}  // namespace moneta
