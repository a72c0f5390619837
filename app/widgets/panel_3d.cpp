// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/panel_3d.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace moneta {
namespace {

constexpr double kMarkTint = 0.3;  // how much of the selection colour the base row takes
constexpr QChar kEllipsis(0x2026);

QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

}  // namespace

QString FitNumberText(const QString& number, QChar decimal,
                      const std::function<bool(const QString&)>& fits) {
    if (fits(number)) return number;
    QString digits = number.trimmed();
    const qsizetype point = digits.indexOf(decimal);
    if (point >= 0) {
        // Fraction digits go from the right, the separator with the last of them.
        for (qsizetype end = digits.size() - 1; end >= point; --end) {
            const QString shorter = digits.left(end == point ? point : end);
            if (fits(shorter)) return shorter;
        }
        digits = digits.left(point);
    }
    for (qsizetype keep = digits.size() - 1; keep > 0; --keep) {
        const QString start = digits.left(keep) + kEllipsis;
        if (fits(start)) return start;
    }
    return QString(kEllipsis);
}

Panel3D::Panel3D(QWidget* parent) : Panel3D(QString(), parent) {}

Panel3D::Panel3D(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    setMargin(2);
    setAutoFillBackground(true);
    ApplyLook();
}

void Panel3D::setMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    ApplyLook();
}

void Panel3D::setNumberCaption(QChar decimal) {
    numberCaption_ = true;
    decimal_ = decimal;
    updateGeometry();
    update();
}

void Panel3D::ApplyLook() {
    setFrameShadow(marked_ ? QFrame::Raised : QFrame::Sunken);
    QFont look = font();
    look.setBold(marked_);
    setFont(look);
    // The colours come from the palette the panel would have of its own (its
    // window's, or the desktop's): a face like a button's, and for the mark a
    // field tinted with the selection colour, on which the field's text reads.
    const QPalette inherited =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, marked_
                                           ? Mix(inherited.color(QPalette::Base),
                                                 inherited.color(QPalette::Highlight), kMarkTint)
                                           : inherited.color(QPalette::Button));
    colours.setColor(QPalette::WindowText,
                     inherited.color(marked_ ? QPalette::Text : QPalette::ButtonText));
    applying_ = true;
    setPalette(colours);
    applying_ = false;
}

void Panel3D::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new palette of the window or the desktop: the colours follow it.
    if (!applying_ && (event->type() == QEvent::PaletteChange ||
                       event->type() == QEvent::ApplicationPaletteChange ||
                       event->type() == QEvent::ParentChange))
        ApplyLook();
}

QSize Panel3D::minimumSizeHint() const {
    const QSize least = QLabel::minimumSizeHint();
    if (!numberCaption_) return least;
    // As wide as a short amount needs: a longer one is fitted, never the column.
    const int frame = 2 * (frameWidth() + margin());
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("0,000.0000")) + frame,
                 least.height());
}

QString Panel3D::shownText() const {
    if (!numberCaption_) return text();
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    return FitNumberText(text(), decimal_, [&](const QString& candidate) {
        return metrics.horizontalAdvance(candidate) <= room;
    });
}

void Panel3D::paintEvent(QPaintEvent* event) {
    if (!numberCaption_) return QLabel::paintEvent(event);
    QPainter painter(this);
    drawFrame(&painter);
    const QString shown = shownText();
    // A cut number is shown from its start: its leading digits are what count.
    const bool cut = shown.endsWith(kEllipsis);
    const Qt::Alignment align = cut ? (Qt::AlignLeft | Qt::AlignVCenter) : alignment();
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(contentsRect().adjusted(margin(), 0, -margin(), 0), int(align), shown);
}

}  // namespace moneta
