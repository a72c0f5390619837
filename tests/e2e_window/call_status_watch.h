// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the call status window of a running update the way a user does: the
// status texts it paints, one after another, and what it looks like on screen.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace moneta {
class frmCallStatus;
}

namespace moneta_test {

/// Once started, looks for the call status window every few milliseconds while
/// the event loops of the update run, and records every status text painted.
class CallStatusWatch : public QObject {
  public:
    /// Called once per new status text while the window shows it.
    using StatusAction = std::function<void(const std::string& status, moneta::frmCallStatus&)>;

    CallStatusWatch();
    ~CallStatusWatch() override;

    /// What runs on each new status text (a screenshot, a click on Cancel, ...).
    void OnStatus(StatusAction action) { action_ = std::move(action); }
    /// What runs when the window is shown, before its update starts.
    void OnShown(std::function<void(moneta::frmCallStatus&)> shown) { shown_ = std::move(shown); }
    /// What runs on every look while the window is open (waiting for the modem, ...).
    void OnTick(std::function<void(moneta::frmCallStatus&)> tick) { tick_ = std::move(tick); }

    /// Every status text painted, in order, each once per change.
    const std::vector<std::string>& statuses() const { return statuses_; }
    /// True once a call status window was seen.
    bool sawWindow() const { return sawWindow_; }
    /// Status texts that did not fit the label they were painted in.
    const std::vector<std::string>& cutTexts() const { return cut_; }
    /// The window's title as the user saw it.
    const std::string& title() const { return title_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Look();
    void Watch(moneta::frmCallStatus* window);
    void Painted(QLabel& label);

    QTimer timer_;
    moneta::frmCallStatus* window_ = nullptr;
    StatusAction action_;
    std::function<void(moneta::frmCallStatus&)> tick_;
    std::function<void(moneta::frmCallStatus&)> shown_;
    std::vector<std::string> statuses_;
    std::vector<std::string> cut_;
    std::string title_;
    bool sawWindow_ = false;
};

/// Saves a picture of widget as file in $MONETA_SCREENSHOT_DIR (nothing when unset).
void SaveScreenshot(QWidget& widget, const std::string& file);

}  // namespace moneta_test
