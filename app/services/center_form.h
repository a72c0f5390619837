// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a dialog in the middle of the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace moneta {

/// Top-left corner that centres a window of size window horizontally on screen
/// and puts it slightly above the vertical centre: Left = (sw - ww) / 2,
/// Top = (sh - wh) / 2 * 0.85, both relative to the screen's own corner.
QPoint CenteredPosition(const QRect& screen, const QSize& window);

/// Moves window (its frame) to CenteredPosition on the screen it is on. A window
/// not shown yet is centred again when it is first shown, with its frame.
void CenterForm(QWidget* window);

}  // namespace moneta
