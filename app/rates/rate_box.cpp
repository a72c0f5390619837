// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rates/rate_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

namespace moneta {

RateBox::RateBox(int slot, QWidget* parent) : AmountBox(parent), slot_(slot) {
    setAlignment(Qt::AlignRight);
}

void RateBox::setLocked(bool locked) {
    locked_ = locked;
    setReadOnly(locked);  // nothing can be pasted or dropped into it either
    // Drawn on the window's colour, so it shows at a glance that it cannot be typed into.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, locked ? colours.color(QPalette::Window)
                                            : QApplication::palette(this).color(QPalette::Base));
    setPalette(colours);
}

void RateBox::keyPressEvent(QKeyEvent* event) {
    if (!locked_) return AmountBox::keyPressEvent(event);
    // Tab still leaves the box and Escape still cancels the editor; everything
    // else is swallowed.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) return event->ignore();
    event->accept();
}

void RateBox::focusInEvent(QFocusEvent* event) {
    if (!locked_) return AmountBox::focusInEvent(event);
    QLineEdit::focusInEvent(event);
    // Coming back from the message (or from another window) is not a new visit:
    // telling again would trap the user in a loop of messages.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const bool backwards = event->reason() == Qt::BacktabFocusReason;
    emit lockedFocus();
    if (hasFocus()) {
        if (backwards)
            focusPreviousChild();
        else
            focusNextChild();
    }
}

}  // namespace moneta
