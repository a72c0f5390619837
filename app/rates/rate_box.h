// SPDX-License-Identifier: GPL-3.0-or-later
// A rate box of the rate editor (txtRateInput).
//
// The keys of the amount box (digits, Backspace, Tab, one decimal separator,
// Enter as Tab; pasted text filtered alike). The box of the relative
// currency is locked: it swallows every key but Tab and Escape (which leave the
// box and cancel the editor as anywhere else) and, when it receives the focus,
// tells the user why and hands the focus on.
#pragma once

#include "app/main_window/amount_box.h"

namespace moneta {

/// txtRateInput(i).
class RateBox : public AmountBox {
    Q_OBJECT
  public:
    RateBox(int slot, QWidget* parent = nullptr);

    /// The slot this box edits.
    int slot() const { return slot_; }
    /// Locks the box (the relative currency's) or unlocks it.
    void setLocked(bool locked);
    bool locked() const { return locked_; }

  signals:
    /// The locked box received the focus from the user.
    void lockedFocus();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    int slot_;
    bool locked_ = false;
};

}  // namespace moneta
