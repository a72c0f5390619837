// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltip window every window of the application shares.
//
// One small borderless window (HelpTipForm) with one label (HelpTipLabel), in
// the pale yellow of the application's tips, placed just below and left of
// the mouse pointer and shown without taking the focus.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

namespace moneta {

/// The colour of the tooltip window and its label.
QColor TipColour();

/// The tooltip window.
class HelpTipForm : public QWidget {
    Q_OBJECT
  public:
    /// The one tooltip window of the program (made on first use, freed with the application).
    static HelpTipForm* Instance();

    /// The label that carries the tip text.
    QLabel* HelpTipLabel() const { return label_; }

  private:
    HelpTipForm();
    QLabel* label_;
};

/// Where a tip of size tip goes for the pointer at pointer on screen: its top
/// 20 pixels below and its left 20 pixels left of the pointer; moved back
/// (2 pixels from the edge) when it would cross the right or bottom edge, and
/// kept 2 pixels inside the left edge when the pointer is close to it.
QPoint PlaceTip(const QPoint& pointer, const QSize& tip, const QRect& screen);

/// Empty text hides the tooltip window; any other text shows it at the pointer.
void ShowTip(const QString& text);
/// The same for a given pointer position (global coordinates).
void ShowTipAt(const QString& text, const QPoint& pointer);

/// True while the tooltip window is shown.
bool TipShown();

/// True when widget is the tooltip window or lies inside it.
bool IsTipWindow(const QWidget* widget);

}  // namespace moneta
