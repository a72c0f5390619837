// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tooltip/help_tip_timer.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "app/tooltip/help_tip.h"

namespace moneta {

HelpTipTimer::HelpTipTimer(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("HelpTipTimer"));
    timer_.setInterval(kStartInterval);
    connect(&timer_, &QTimer::timeout, this, &HelpTipTimer::Tick);
    timer_.start();
}

HelpTipTimer::~HelpTipTimer() {
    if (showing_) ShowTip(QString());
}

void HelpTipTimer::setTip(QWidget* control, const QString& text) {
    if (text.isEmpty())
        tips_.remove(control);
    else
        tips_.insert(control, text);
}

QString HelpTipTimer::tipFor(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto found = tips_.constFind(w);
        if (found != tips_.constEnd()) return found.value();
        if (w == window_) break;
    }
    return {};
}

void HelpTipTimer::setTipsEnabled(bool on) {
    enabled_ = on;
    if (!on && showing_) {
        ShowTip(QString());
        showing_ = false;
    }
    last_ = nullptr;
}

void HelpTipTimer::setPointerSource(std::function<QPoint()> source) {
    pointer_ = std::move(source);
}

QWidget* HelpTipTimer::ControlAt(const QPoint& pointer) const {
    // The tip window itself often lies over the next control the pointer reaches
    // (it hangs below the pointer, and at the bottom edge it is pushed up under
    // it). Over this window the control is therefore looked up in the window,
    // as if the tip were not there.
    if (window_->geometry().contains(pointer)) {
        QWidget* child = window_->childAt(window_->mapFromGlobal(pointer));
        return child ? child : window_;
    }
    QWidget* other = QApplication::widgetAt(pointer);
    return IsTipWindow(other) ? nullptr : other;
}

void HelpTipTimer::Tick() {
    if (!enabled_) return;
    // An open drop-down list or menu lies over the controls: a tip would cover it.
    if (QApplication::activeWindow() != window_ || QApplication::activePopupWidget()) {
        if (showing_) ShowTip(QString());
        showing_ = false;
        last_ = nullptr;
        return;
    }
    const QPoint pointer = pointer_ ? pointer_() : QCursor::pos();
    QWidget* control = ControlAt(pointer);
    if (control == last_.data()) return;
    last_ = control;
    timer_.setInterval(kTipInterval);
    const QString text = tipFor(control);
    ShowTipAt(text, pointer);
    showing_ = !text.isEmpty();
    if (text.isEmpty()) timer_.setInterval(kNoTipInterval);
}

}  // namespace moneta
