// SPDX-License-Identifier: GPL-3.0-or-later
// Moneta's picture: the one SVG of app/data, drawn at any size. The window
// takes it as its icon; the build renders the hicolor PNGs from it.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace moneta {

/// The SVG drawn into a size x size picture with a transparent background;
/// a null image when svg is no picture Qt Svg can read. Needs a
/// QGuiApplication (the picture has text).
QImage RenderSvgIcon(const QByteArray& svg, int size);

/// Moneta's own icon at the usual sizes, from the SVG built into the program.
QIcon ApplicationIcon();

}  // namespace moneta
