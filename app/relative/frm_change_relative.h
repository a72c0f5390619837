// SPDX-License-Identifier: GPL-3.0-or-later
// frmChangeRelative: choose the relative currency and re-base every rate on it.
//
// With the rate editor open, the re-based rates show in its boxes and are
// saved (with the new relative index) or dropped with the editor's other
// changes. Without it, the index and the rates are saved together at once,
// so the settings file always holds rates on the scale of its index.
#pragma once

#include <QDialog>

#include "app/core/currency_book.h"
#include "app/core/relative_currency.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace moneta {

/// frmChangeRelative.
class frmChangeRelative : public QDialog {
    Q_OBJECT
  public:
    explicit frmChangeRelative(CurrencyBook& book, QWidget* parent = nullptr);

    QComboBox* cboRelativeCurrency() const { return cboRelativeCurrency_; }
    QLabel* ImgFlag() const { return imgFlag_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdHelp() const { return cmdHelp_; }

  private:
    void OnOK();

    QComboBox* cboRelativeCurrency_ = nullptr;
    CurrencyBook& book_;
    QLabel* imgFlag_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

/// Re-bases book on slot the way the dialog's "&OK" does after Yes: the
/// open rate editor shows the new rates; without it, rates and index are saved.
/// Returns what became of it (the caller shows the refusals).
RebaseResult ApplyRelativeCurrency(CurrencyBook& book, int slot);

}  // namespace moneta
