// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the next modal dialog a test opens, so the test never hangs on exec().
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

/// Waits (in the event loop of the dialog that is about to run) until a modal
/// dialog is shown, then calls action with it once. When none is shown within
/// two seconds the test fails and every modal dialog is closed.
class ModalDriver {
  public:
    explicit ModalDriver(std::function<void(QWidget*)> action) : action_(std::move(action)) {
        clock_.start();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    /// True once the action has run.
    bool ran() const { return ran_; }

  private:
    void Poll() {
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
            timer_.stop();
            ran_ = true;
            action_(dialog);
            return;
        }
        if (clock_.elapsed() < 2000) return;
        timer_.stop();
        ADD_FAILURE() << "no modal dialog was shown";
        while (QWidget* stuck = QApplication::activeModalWidget()) stuck->close();
    }

    std::function<void(QWidget*)> action_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool ran_ = false;
};
