// SPDX-License-Identifier: GPL-3.0-or-later
// The currency chooser of the "Change &Currency" button: which slot to change.
#pragma once

#include <QDialog>

#include "app/core/currency_book.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace moneta {

class HelpTipTimer;

/// frmChangeCurrency: the 14 slot names with the flag of the one selected.
class frmChangeCurrency : public QDialog {
    Q_OBJECT
  public:
    /// Opens with slot 12 selected; tooltips as the main window has them.
    explicit frmChangeCurrency(const CurrencyBook& book, bool tooltips = true,
                               QWidget* parent = nullptr);

    /// The slot selected (what "&OK" edits).
    int SelectedSlot() const;

    QComboBox* cboCurrency() const { return currency_; }
    QLabel* ImgFlag() const { return flag_; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdCancel() const { return cancel_; }
    ::moneta::HelpTipTimer* HelpTipTimer() const { return tipTimer_; }

  private:
    const CurrencyBook& book_;
    void ShowFlag(int slot);

    QComboBox* currency_;
    QLabel* flag_;
    QPushButton* ok_;
    QPushButton* cancel_;
    ::moneta::HelpTipTimer* tipTimer_;
};

}  // namespace moneta
