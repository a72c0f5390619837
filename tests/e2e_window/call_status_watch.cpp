// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e_window/call_status_watch.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>

#include "app/call_status/frm_call_status.h"

namespace moneta_test {

namespace {

constexpr int kLookIntervalMs = 5;

moneta::frmCallStatus* OpenCallStatus() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* status = qobject_cast<moneta::frmCallStatus*>(window);
            status && status->isVisible())
            return status;
    return nullptr;
}

// The text is cut when the label's inside is narrower than the text's line.
bool Fits(const QLabel& label) {
    const int needed = label.fontMetrics().horizontalAdvance(label.text());
    return label.contentsRect().width() >= needed;
}

}  // namespace

CallStatusWatch::CallStatusWatch() {
    // Shown windows are seen at once: the update starts right after the show and
    // may not give the timer a turn before its first steps.
    qApp->installEventFilter(this);
    timer_.setInterval(kLookIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &CallStatusWatch::Look);
    timer_.start();
}

CallStatusWatch::~CallStatusWatch() {
    qApp->removeEventFilter(this);
}

void CallStatusWatch::Look() {
    if (moneta::frmCallStatus* open = OpenCallStatus(); open != window_) Watch(open);
    if (window_ && tick_) tick_(*window_);
}

void CallStatusWatch::Watch(moneta::frmCallStatus* window) {
    window_ = window;
    if (!window_) return;
    sawWindow_ = true;
    title_ = window_->windowTitle().toStdString();
    connect(window_, &QObject::destroyed, this, [this] { window_ = nullptr; });
    if (shown_) shown_(*window_);
}

bool CallStatusWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != window_)
        if (auto* shown = qobject_cast<moneta::frmCallStatus*>(watched)) Watch(shown);
    if (event->type() == QEvent::Paint && window_ && watched == window_->lblStatus())
        Painted(*window_->lblStatus());
    return false;
}

void CallStatusWatch::Painted(QLabel& label) {
    const std::string text = label.text().toStdString();
    if (!statuses_.empty() && statuses_.back() == text) return;
    statuses_.push_back(text);
    if (!Fits(label)) cut_.push_back(text);
    // After the paint, so a picture taken by the action shows the new text.
    QTimer::singleShot(0, this, [this, text] {
        if (window_ && action_) action_(text, *window_);
    });
}

void SaveScreenshot(QWidget& widget, const std::string& file) {
    const char* dir = std::getenv("MONETA_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    widget.grab().save(QString::fromUtf8(dir) + "/" + QString::fromStdString(file));
}

}  // namespace moneta_test
