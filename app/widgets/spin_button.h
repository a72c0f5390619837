// SPDX-License-Identifier: GPL-3.0-or-later
// A spin button: a pair of up and down arrows without a value of its own.
#pragma once

#include <QWidget>

class QToolButton;

namespace moneta {

/// Two stacked arrows; holding one repeats its signal.
class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent = nullptr);

    /// Names the arrows for screen readers (they show no text).
    void setArrowNames(const QString& up, const QString& down);

    /// The arrows (tests and tooltips reach them here).
    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

  signals:
    /// The up arrow was pressed (once per repeat while held).
    void spinUp();
    /// The down arrow was pressed (once per repeat while held).
    void spinDown();

  private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace moneta
