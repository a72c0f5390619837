// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/spin_button.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace moneta {
namespace {

QToolButton* MakeArrow(Qt::ArrowType direction, QWidget* parent) {
    auto* arrow = new QToolButton(parent);
    arrow->setArrowType(direction);
    // While the arrow is held, the button itself emits clicked again and again, so this class
    // needs no timer.
    arrow->setAutoRepeat(true);
    // A click leaves the keyboard focus where it was, and Tab passes the arrows by.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setFixedSize(22, 13);
    return arrow;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(Qt::UpArrow, this)), down_(MakeArrow(Qt::DownArrow, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(up_);
    column->addWidget(down_);
    // Signal is joined to signal: each click is passed straight on, and the receiver decides what
    // a step means.
    connect(up_, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::spinDown);
}

void SpinButton::setArrowNames(const QString& up, const QString& down) {
    up_->setAccessibleName(up);
    down_->setAccessibleName(down);
}

}  // namespace moneta
