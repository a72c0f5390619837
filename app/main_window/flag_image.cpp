// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window/flag_image.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "app/core/currency_book.h"

namespace moneta {
namespace {

// Lets a flag be dragged by its slot number and dropped on another row's flag or on the base flag.
// FlagImage starts the drag and writes its slot as decimal text under kSlotMimeType; DraggedSlot
// reads it back for both kinds of target. A target only reports the drop through its signal and
// leaves the currency data to the receiver. FlagDropTarget keeps the plain picture, since the
// highlight is painted on a copy.
QPixmap Highlight(const QPixmap& picture) {
    QPixmap lit = picture;
    QPainter painter(&lit);
    // In the picture's own measure: on a high-density screen it has more pixels.
    const QRectF area(QPointF(0, 0), lit.deviceIndependentSize());
    painter.fillRect(area, QColor(0, 0, 160, 110));
    painter.setPen(QPen(QColor(255, 255, 0), 2));
    // The pen is 2 wide and centred on the rectangle's edge, so insetting by 1 keeps the full
    // stroke inside the picture.
    painter.drawRect(area.adjusted(1, 1, -1, -1));
    return lit;
}

}  // namespace

// Another program may offer the same format, so text that is no number or no valid slot index also
// gives -1.
int DraggedSlot(const QMimeData* data) {
    if (!data || !data->hasFormat(kSlotMimeType)) return -1;
    bool ok = false;
    const int slot = data->data(kSlotMimeType).toInt(&ok);
    return ok && IsSlotIndex(slot) ? slot : -1;
}

FlagImage::FlagImage(int slot, QWidget* parent) : QLabel(parent), slot_(slot) {
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::OpenHandCursor);
    setAcceptDrops(true);
}

void FlagImage::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedSlot(event->mimeData()) < 0) return event->ignore();
    event->acceptProposedAction();
}

void FlagImage::dropEvent(QDropEvent* event) {
    const int source = DraggedSlot(event->mimeData());
    if (source < 0) return event->ignore();
    event->acceptProposedAction();
    // A flag dropped on itself is reported as well, with source equal to slot().
    emit rowDropped(source);
}

void FlagImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = event->position().toPoint();
    QLabel::mousePressEvent(event);
}

void FlagImage::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    // Small movements during a click must not start a drag. With a start distance of 10, moving 6
    // across and 4 down is just enough.
    if ((event->position().toPoint() - pressedAt_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Cleared before exec(), which returns only when the drag is over; the button's release may
    // never reach this widget, and one press is to start one drag.
    pressed_ = false;
    auto* data = new QMimeData;
    data->setData(kSlotMimeType, QByteArray::number(slot_));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and Qt disposes of the drag itself after exec().
    drag->setMimeData(data);
    drag->setPixmap(pixmap());
    const QSizeF picture = pixmap().deviceIndependentSize();
    drag->setHotSpot(QPoint(int(picture.width() / 2), int(picture.height() / 2)));
    drag->exec(Qt::CopyAction);
}

FlagDropTarget::FlagDropTarget(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
}

void FlagDropTarget::setFlag(const QPixmap& picture) {
    picture_ = picture;
    // The flag can change while a drag hovers over it, so the highlight is put on the new picture
    // too.
    setPixmap(highlighted_ ? Highlight(picture_) : picture_);
}

void FlagDropTarget::setHighlighted(bool on) {
    highlighted_ = on;
    setPixmap(on ? Highlight(picture_) : picture_);
}

void FlagDropTarget::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedSlot(event->mimeData()) < 0) return event->ignore();
    event->acceptProposedAction();
    setHighlighted(true);
}

void FlagDropTarget::dragLeaveEvent(QDragLeaveEvent* event) {
    setHighlighted(false);
    QLabel::dragLeaveEvent(event);
}

void FlagDropTarget::dropEvent(QDropEvent* event) {
    // Qt sends no leave event when a drag ends in a drop, so the highlight has to be removed here,
    // even for a drop that is then ignored.
    setHighlighted(false);
    const int slot = DraggedSlot(event->mimeData());
    if (slot < 0) return event->ignore();
    event->acceptProposedAction();
    emit slotDropped(slot);
}

}  // namespace moneta
