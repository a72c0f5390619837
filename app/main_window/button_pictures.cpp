// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window/button_pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "app/flags/flag_pictures.h"

namespace moneta {
namespace {

// Draws the button icons from shapes laid out on a square of 32 by 32 units. Each picture function
// hands a painting lambda to Draw, which wraps it in a DrawingIconEngine inside a QIcon. The
// lambda runs later, whenever Qt asks the engine for pixels, and paint() first maps the square
// onto the requested rectangle. The drawings can therefore use fixed coordinates at every size,
// but must not refer to locals of the function that made them.
constexpr int kSide = 32;

using Drawing = std::function<void(QPainter&)>;

// Paints the drawing into any rectangle, scaled from its 32 by 32 square.
class DrawingIconEngine : public QIconEngine {
  public:
    explicit DrawingIconEngine(Drawing drawing) : drawing_(std::move(drawing)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The drawings leave their own pen and brush behind, and the transform and opacity change
        // too; save and restore keep all that from the caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(rect.topLeft());
        // In a rectangle 48 pixels wide the factor is 1.5, so x = 8 lands 12 pixels from its left
        // edge. Width and height scale separately, so a rectangle that is not square stretches the
        // picture.
        painter->scale(rect.width() / double(kSide), rect.height() / double(kSide));
        if (mode == QIcon::Disabled) painter->setOpacity(0.4);
        drawing_(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size counts the screen's pixels already (QIcon multiplies it by scale).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap picture(size);
        // A new QPixmap has undefined content, and the drawings do not cover the whole square.
        picture.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is altered and returned.
            QPainter painter(&picture);
            paint(&painter, QRect(QPoint(0, 0), picture.size()), mode, state);
        }
        // At scale 2 a 32 by 32 icon is requested as 64 by 64 pixels; the ratio makes Qt show
        // those pixels on 32 by 32 units. It is set after painting, so that paint() works in plain
        // pixels.
        picture.setDevicePixelRatio(scale);
        return picture;
    }

    // A drawing has no native size to be limited to, so each requested size is granted as it is.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new DrawingIconEngine(drawing_); }

  private:
    Drawing drawing_;
};

// The QIcon takes ownership of the engine and deletes it.
QIcon Draw(Drawing paint) {
    return QIcon(new DrawingIconEngine(std::move(paint)));
}

}  // namespace

QSize ButtonPictureSize() {
    return QSize(kSide, kSide);
}

QIcon DoorPicture(bool open) {
    // open is captured by value because the drawing runs after DoorPicture has returned.
    return Draw([open](QPainter& p) {
        p.setPen(QPen(QColor(60, 40, 20), 1.5));
        p.setBrush(QColor(30, 30, 40));
        p.drawRect(QRectF(8, 3, 16, 27));  // the doorway
        p.setBrush(QColor(170, 110, 50));
        // The closed leaf covers the whole doorway and only gets a knob. The open one is a narrow
        // shape hinged at x = 8 whose free edge at x = 15 is shorter, which makes it look turned,
        // and the doorway shows beside it.
        if (!open) {
            p.drawRect(QRectF(8, 3, 16, 27));
            p.setBrush(QColor(240, 200, 60));
            p.drawEllipse(QPointF(20.5, 17), 1.6, 1.6);
            return;
        }
        QPolygonF leaf;
        leaf << QPointF(8, 3) << QPointF(15, 6) << QPointF(15, 27.5) << QPointF(8, 30);
        p.drawPolygon(leaf);
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(13.3, 17), 1.2, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 170, 200));
        p.drawRect(QRectF(16, 4, 7, 25));  // light through the opening
    });
}

QIcon UpdatePicture() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(20, 20, 20), 1.2));
        p.setBrush(QColor(200, 40, 40));
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 14, 22, 14), 3, 3);
        p.drawPath(body);
        QPainterPath handset;
        handset.addRoundedRect(QRectF(3, 6, 26, 6), 3, 3);
        p.drawPath(handset);
        // Order matters: the white dial covers the body, and the dark hub drawn next covers the
        // middle of the dial.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 21), 4.5, 4.5);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(16, 21), 1.5, 1.5);
    });
}

QIcon ChangeCurrencyPicture() {
    return Draw([](QPainter& p) {
        // The source rectangle is the whole flag, so it is scaled to 20 by 14 units whatever its
        // own size.
        p.drawPixmap(QRectF(1, 2, 20, 14), FlagPicture(77), QRectF(FlagPicture(77).rect()));
        p.drawPixmap(QRectF(11, 16, 20, 14), FlagPicture(76), QRectF(FlagPicture(76).rect()));
        p.setPen(QPen(QColor(0, 110, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This arc runs from the left end of its ellipse, (3, 17), down to the bottom, (10, 26),
        // where the arrow tip is set.
        p.drawArc(QRectF(3, 8, 14, 18), 180 * 16, 90 * 16);
        p.setBrush(QColor(0, 110, 0));
        QPolygonF tip;
        tip << QPointF(11, 22) << QPointF(11, 29) << QPointF(6, 26);
        p.drawPolygon(tip);
    });
}

QIcon RatesPicture() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 3, 24, 26));
        p.setBrush(QColor(60, 100, 190));
        p.drawRect(QRectF(4, 3, 24, 5));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        // The lines fall at y = 12, 17, 22 and 27, below the header band that ends at 8 and above
        // the sheet's edge at 29.
        for (int row = 0; row < 4; ++row)
            p.drawLine(QPointF(6, 12 + 5 * row), QPointF(26, 12 + 5 * row));
        p.drawLine(QPointF(15, 9), QPointF(15, 28));
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(QPointF(18, 24), QPointF(21, 18));
        p.drawLine(QPointF(21, 18), QPointF(25, 21));
    });
}

QIcon CalculatorPicture() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
        p.setBrush(QColor(190, 220, 180));
        p.drawRect(QRectF(9, 5, 14, 6));
        p.setBrush(QColor(230, 230, 230));
        // Keys start every 5 units across and every 4 down; the last one ends at (22.5, 27.8),
        // still inside the case, which ends at (26, 30).
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(9 + 5 * col, 13 + 4 * row, 3.5, 2.8));
    });
}

QIcon ClearPicture() {
    return Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 120));
        p.drawEllipse(QPointF(16, 16), 11, 11);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11.5, 11.5), QPointF(20.5, 20.5));
        p.drawLine(QPointF(20.5, 11.5), QPointF(11.5, 20.5));
    });
}

}  // namespace moneta
