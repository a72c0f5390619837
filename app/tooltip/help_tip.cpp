// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tooltip/help_tip.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace moneta {
namespace {

// Shows one shared tip window beside the mouse pointer. ShowTip adds the current pointer position
// and calls ShowTipAt, which sizes the form to its text and lets PlaceTip keep it on the screen
// around the pointer. The form lives in a QPointer that Instance fills on first use; the other
// functions test that pointer, so they work before the form exists and after it is freed.
constexpr int kBelowPointer = 20;
constexpr int kLeftOfPointer = 20;
constexpr int kExtraWidth = 5;
constexpr int kExtraHeight = 2;
constexpr int kEdgeSpare = 2;

QPointer<HelpTipForm>& TheTipForm() {
    static QPointer<HelpTipForm> form;
    return form;
}

void FreeTipForm() {
    delete TheTipForm().data();
}

QRect ScreenAround(const QPoint& pointer) {
    // screenAt gives null for a point on no screen, such as a gap between monitors.
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 640, 480);
}

}  // namespace

QColor TipColour() {
    return QColor(255, 255, 128);
}

HelpTipForm::HelpTipForm()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      label_(new QLabel(this)) {
    setObjectName(QStringLiteral("HelpTipForm"));
    label_->setObjectName(QStringLiteral("HelpTipLabel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(label_)}) {
        QPalette colours = part->palette();
        colours.setColor(QPalette::Window, TipColour());
        colours.setColor(QPalette::WindowText, Qt::black);
        part->setPalette(colours);
        part->setAutoFillBackground(true);
    }
    // With the extra 5 by 2 pixels this leaves a margin of 2 pixels on the left, 3 on the right
    // and 1 above and below.
    label_->move(kExtraWidth / 2, kExtraHeight / 2);
}

HelpTipForm* HelpTipForm::Instance() {
    QPointer<HelpTipForm>& form = TheTipForm();
    if (!form) {
        form = new HelpTipForm();
        // A widget must not outlive the application object, so the form is deleted by a routine
        // that runs while that object is destroyed.
        qAddPostRoutine(FreeTipForm);
    }
    return form;
}

QPoint PlaceTip(const QPoint& pointer, const QSize& tip, const QRect& screen) {
    QPoint corner(pointer.x() - kLeftOfPointer, pointer.y() + kBelowPointer);
    // Computed by hand because QRect::right() and bottom() give one less than these sums.
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();
    // On a screen 1920 wide, a tip 200 wide for a pointer at x 1900 would start at 1880 and end at
    // 2080, so it moves to 1718.
    if (corner.x() + tip.width() > right) corner.setX(right - tip.width() - kEdgeSpare);
    if (corner.y() + tip.height() > bottom) corner.setY(bottom - tip.height() - kEdgeSpare);
    // Near the left edge the tip would start off the screen and its first words
    // be lost; it is kept inside there too.
    if (corner.x() < screen.x()) corner.setX(screen.x() + kEdgeSpare);
    return corner;
}

void ShowTip(const QString& text) {
    ShowTipAt(text, QCursor::pos());
}

void ShowTipAt(const QString& text, const QPoint& pointer) {
    if (text.isEmpty()) {
        // Asks for the pointer, not Instance, so that hiding never creates the window.
        if (TheTipForm()) TheTipForm()->hide();
        return;
    }
    HelpTipForm* form = HelpTipForm::Instance();
    QLabel* label = form->HelpTipLabel();
    label->setText(text);
    // The label must fit its new text before the window size is taken from it.
    label->adjustSize();
    const QSize size = label->size() + QSize(kExtraWidth, kExtraHeight);
    form->resize(size);
    form->move(PlaceTip(pointer, size, ScreenAround(pointer)));
    form->raise();
    form->show();
}

bool TipShown() {
    return TheTipForm() && TheTipForm()->isVisible();
}

bool IsTipWindow(const QWidget* widget) {
    return widget && TheTipForm() && widget->window() == TheTipForm().data();
}

}  // namespace moneta
