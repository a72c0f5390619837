// SPDX-License-Identifier: GPL-3.0-or-later
// The rate editor frmRates: every slot's rate by hand, the built-in rates
// restored, the relative currency changed, and the exports of the table.
//
// The editor holds no copy of the table: every accepted keystroke changes
// Currencies at once. "&OK" saves what differs from the settings file (after
// asking), "Cancel" and a refused save reload the table from it. While the
// editor is open, Open() answers it, so that frmChangeRelative updates it.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "app/core/currency_book.h"

class QLabel;
class QPushButton;

namespace moneta {

class HelpTipTimer;
class RateBox;

/// Module name the editor's errors are reported under.
inline constexpr const char* kRatesModule = "Rates.frm";

/// frmRates.
class frmRates : public QDialog {
    Q_OBJECT
  public:
    explicit frmRates(CurrencyBook& book, QWidget* parent = nullptr);
    ~frmRates() override;

    /// The rate editor while it is loaded (its tag is "Y"), else nullptr.
    static frmRates* Open();

    /// Shows the relative currency (name, flag, locked box) of the book.
    void ShowRelativeCurrency();
    /// Puts rate into slot's box as "#####0.0###" (the table keeps what the box shows).
    void ShowRate(int slot);

    // The controls, by the application's names.
    QLabel* lblCurrencyName(int i) const { return names_[i]; }
    RateBox* txtRateInput(int i) const { return boxes_[i]; }
    QLabel* txtRelativeCurrency() const { return txtRelativeCurrency_; }
    QLabel* CurFlag() const { return curFlag_; }
    QLabel* txtDateStamp() const { return txtDateStamp_; }
    QLabel* lblLastUpdate() const { return lblLastUpdate_; }
    QPushButton* cmdRelativeCurrencyChange() const { return cmdChange_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdHelp() const { return cmdHelp_; }
    QPushButton* cmdResetRates() const { return cmdReset_; }
    QPushButton* cmdCopy() const { return cmdCopy_; }
    QPushButton* cmdPrintReport() const { return cmdPrint_; }
    ::moneta::HelpTipTimer* HelpTipTimer() const { return tipTimer_; }

  protected:
    void reject() override;  // Escape and the window's close box work as "Cancel"

  private:
    void BuildControls();
    void BuildTips();
    void Load();
    void FillRows();
    void OnRateEdited(RateBox* box);
    void OnOK();
    void OnCancel();
    void OnReset();
    void OnCopy();
    void OnPrint();
    void OnChangeRelative();

    std::array<QLabel*, kCurrencyCount> names_{};
    std::array<RateBox*, kCurrencyCount> boxes_{};
    QLabel* txtRelativeCurrency_ = nullptr;
    QLabel* curFlag_ = nullptr;
    QLabel* txtDateStamp_ = nullptr;
    QLabel* lblLastUpdate_ = nullptr;
    QPushButton* cmdChange_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    ::moneta::HelpTipTimer* tipTimer_ = nullptr;
    CurrencyBook& book_;
    CurrencyBook before_;  // the book as the editing started (or was last saved)
    std::array<QString, kCurrencyCount> accepted_;  // each box's text after its last accepted edit
    bool filling_ = false;                          // the boxes are being filled, not typed into
};

/// Opens the rate editor modally over parent (the main window's "&Rates" and "&Edit").
void OpenRateEditor(CurrencyBook& book, QWidget* parent);

}  // namespace moneta
