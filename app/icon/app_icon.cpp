// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icon/app_icon.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace moneta {

// Draws SVG data into square, transparent pictures; the program's icon comes from reading the
// built-in SVG once and drawing it anew for each size.
QImage RenderSvgIcon(const QByteArray& svg, int size) {
    QSvgRenderer renderer(svg);
    // Unreadable data or a size below 1 gives a null image before any painter is opened.
    if (!renderer.isValid() || size <= 0) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QIcon ApplicationIcon() {
    QFile file(QStringLiteral(":/moneta/icon/moneta.svg"));
    // Without the resource the icon is empty; no error is reported.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray svg = file.readAll();
    QIcon icon;
    // Drawn once per size rather than scaled: small sizes stay sharp.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(RenderSvgIcon(svg, size)));
    return icon;
}

}  // namespace moneta
