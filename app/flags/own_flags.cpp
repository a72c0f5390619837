// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/flags/own_flags.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace moneta {
namespace {

// Every picture is a card with a thin dark edge, like the flags of the flag set.
QPixmap DrawCard(const QSize& size, const QColor& field,
                 const std::function<void(QPainter&, const QRectF&)>& drawContent) {
    // Sizes here are device pixels: the pixmap keeps a ratio of 1 while it is drawn, and
    // MakePicture sets the real one afterwards. The edge comes last, so that no content can cover
    // it.
    QPixmap picture(size);
    picture.fill(field);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, size.width(), size.height());
    // DrawBlankFlag passes an empty function, and calling one would throw.
    if (drawContent) drawContent(painter, area);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more than the rectangle's width and height, so a 32 x 22
    // card needs 31 x 21 to keep its right and bottom edges inside the picture.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    return picture;
}

}  // namespace

QPixmap DrawUserDefinedFlag(const QSize& size) {
    return DrawCard(size, Qt::white, [](QPainter& p, const QRectF& r) {
        // Coin and mark follow the height: a card 22 high gives a coin of 16.5 and a mark of 13
        // pixels.
        const double d = r.height() * 0.75;
        const QRectF coin(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(240, 200, 40));
        p.drawEllipse(coin);
        QFont mark;
        mark.setBold(true);
        mark.setPixelSize(static_cast<int>(d * 0.8));
        p.setFont(mark);
        p.setPen(QColor(120, 80, 0));
        p.drawText(coin, Qt::AlignCenter, QStringLiteral("?"));
    });
}

QPixmap DrawOilFlag(const QSize& size) {
    return DrawCard(size, QColor(150, 200, 240), [](QPainter& p, const QRectF& r) {
        const double h = r.height() * 0.8, w = h * 0.65;
        const double x = r.center().x(), top = r.center().y() - h / 2;
        QPainterPath drop;
        drop.moveTo(x, top);
        drop.cubicTo(x + w * 0.2, top + h * 0.35, x + w * 0.5, top + h * 0.5, x + w * 0.5,
                     top + h * 0.7);
        // The arc's box is centred at 0.7 h, where the right-hand curve ended, so the outline goes
        // on without a step. Starting at 0 degrees, the negative sweep runs clockwise through the
        // bottom to the left side, from where the last curve climbs back to the tip.
        drop.arcTo(QRectF(x - w / 2, top + h * 0.4, w, h * 0.6), 0, -180);
        drop.cubicTo(x - w * 0.5, top + h * 0.5, x - w * 0.2, top + h * 0.35, x, top);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        p.drawPath(drop);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(QRectF(x - w * 0.28, top + h * 0.62, w * 0.16, h * 0.16));
    });
}

QPixmap DrawSoybeanFlag(const QSize& size) {
    return DrawCard(size, QColor(240, 235, 200), [](QPainter& p, const QRectF& r) {
        const double w = r.width() * 0.24, h = r.height() * 0.5;
        p.setPen(QPen(QColor(60, 110, 20), 1));
        p.setBrush(QColor(120, 180, 50));
        for (int i = 0; i < 3; ++i) {
            const double x = r.width() * (0.14 + 0.26 * i);
            // Left edges at 0.14, 0.40 and 0.66 of the width; with beans 0.24 wide that leaves
            // gaps of 0.02 and ends at 0.90. The shift up or down is two pixels at any card size.
            const double y = r.center().y() - h / 2 + (i == 1 ? -2 : 2);
            p.drawEllipse(QRectF(x, y, w, h));
        }
    });
}

QPixmap DrawSteelFlag(const QSize& size) {
    return DrawCard(size, QColor(70, 85, 100), [](QPainter& p, const QRectF& r) {
        const double w = r.width() * 0.7, h = r.height() * 0.64;
        const double left = r.center().x() - w / 2, top = r.center().y() - h / 2;
        const double flange = h * 0.22, web = w * 0.18;
        QPainterPath girder;
        girder.addRect(QRectF(left, top, w, flange));
        girder.addRect(QRectF(left, top + h - flange, w, flange));
        girder.addRect(QRectF(r.center().x() - web / 2, top, web, h));
        // The web overlaps both flanges. Under the default odd-even rule those overlaps would
        // count as outside and show as holes.
        girder.setFillRule(Qt::WindingFill);
        QLinearGradient metal(0, top, 0, top + h);
        metal.setColorAt(0, QColor(230, 230, 235));
        metal.setColorAt(1, QColor(140, 145, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(metal);
        p.drawPath(girder.simplified());
    });
}

QPixmap DrawSugarFlag(const QSize& size) {
    return DrawCard(size, QColor(60, 100, 190), [](QPainter& p, const QRectF& r) {
        const double s = r.height() * 0.4;
        // The third square sits above the gap between the other two and is drawn last: on a 32 x
        // 22 card it ends at 11.44, just over their tops at 11.
        const QPointF corners[] = {{r.width() * 0.18, r.height() * 0.5},
                                   {r.width() * 0.5, r.height() * 0.5},
                                   {r.width() * 0.34, r.height() * 0.12}};
        p.setPen(QPen(QColor(180, 180, 200), 1));
        p.setBrush(Qt::white);
        for (const QPointF& corner : corners) p.drawRect(QRectF(corner, QSizeF(s, s)));
    });
}

QPixmap DrawBlankFlag(const QSize& size) {
    return DrawCard(size, QColor(245, 245, 245), {});
}

QPixmap DrawMissingFlag(const QSize& size, const QString& code) {
    return DrawCard(size, QColor(210, 210, 210), [code](QPainter& p, const QRectF& r) {
        QFont small;
        small.setPixelSize(static_cast<int>(r.height() * 0.5));
        p.setFont(small);
        p.setPen(QColor(60, 60, 60));
        // Three letters at most, to fit the card: "europeanunion" becomes "EUR".
        p.drawText(r, Qt::AlignCenter, code.left(3).toUpper());
    });
}

}  // namespace moneta
