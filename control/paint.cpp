// SPDX-License-Identifier: GPL-3.0-or-later
// The control's picture: a raised grey button face with a white letter i on a
// dark blue disc, 28 by 28, drawn once and copied to the window at (-1, -1).
#include <QPainter>
#include <QPixmap>

#include "control/control_proc.h"
#include "control/picture.h"
#include "platform/gui/face.h"

namespace tazuv {

const QPixmap& ControlPicture() {
    static const QPixmap picture = [] {
        QPixmap pixmap(kControlSize, kControlSize);
        pixmap.fill(QColor(192, 192, 192));
        QPainter p(&pixmap);
        const int last = kControlSize - 1;
        // The raised edge: light above and left, shadow below and right.
        p.setPen(Qt::white);
        p.drawLine(0, 0, last - 1, 0);
        p.drawLine(0, 0, 0, last - 1);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(1, last - 1, last - 1, last - 1);
        p.drawLine(last - 1, 1, last - 1, last - 1);
        p.setPen(Qt::black);
        p.drawLine(0, last, last, last);
        p.drawLine(last, 0, last, last);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawEllipse(QRectF(5, 5, 17, 17));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12.2, 7.6, 3, 3));  // the dot of the i
        p.drawRect(QRectF(12.2, 11.6, 3, 7.6));  // its stem
        return pixmap;
    }();
    return picture;
}

QPixmap ControlIcon(int size) {
    return ControlPicture().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PaintControl(HWND hWnd) {
    QPainter* painter = GetPaintPainter(hWnd);
    if (!painter) return;  // no face to draw on: left unpainted
    painter->drawPixmap(-1, -1, ControlPicture(), 0, 0, kControlSize, kControlSize);
}

}  // namespace tazuv
