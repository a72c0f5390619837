// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: one amount in the base currency, converted into all fourteen.
//
// The window holds the amount box, the base-currency list with its flag, four
// spin buttons, and fourteen rows (flag, name, converted amount) split into two
// resizable panes. Every change of the amount or the base currency recomputes
// all rows. The window loads the settings file and the table at start, keeps its
// own geometry in the settings file, and reaches every other window through its
// buttons and menus. Control names are the application's own (objectName);
// control arrays share one name and carry their element in the "Index" property.
#pragma once

#include <QMainWindow>
#include <array>
#include <string>

#include "app/core/currency_book.h"
#include "app/core/number_format.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace moneta {

class AmountBox;
class FlagDropTarget;
class FlagImage;
class HelpTipTimer;
class Panel3D;
class SpinButton;

/// The steps of the spin buttons, in the order they stand.
inline constexpr std::array<int, 4> kSpinSteps = {1, 10, 100, 1000};
/// The largest amount the spin buttons make.
constexpr double kMaxSpunAmount = 999999999999.0;
/// Module name the main window's errors are reported under.
inline constexpr const char* kMainModule = "Moneta.frm";

/// frmMoneta.
class frmMoneta : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMoneta(QWidget* parent = nullptr);
    ~frmMoneta() override;

    /// The main window of this run, nullptr when there is none.
    static frmMoneta* Instance();

    /// The start-up: welcome window, settings file and table, rows and menus,
    /// base currency, default amount, rate reminder; ends by showing the window.
    void Load();

    /// Recomputes every output caption from the amount and the base currency;
    /// a base rate not above 0 shows the zero-rate message and changes nothing.
    void Recalculate();
    /// Puts the table's names and flags into the list, the menu and the rows.
    void RefreshSlots();
    /// Makes slot the base currency (through the list, which runs the change).
    void SelectBaseCurrency(int slot);
    /// Raises the amount by step (up) or lowers it, within 0 to 999999999999.
    void SpinAmount(int step, bool up);
    /// Brings the window (and an open dialog) to the front, restoring it when minimized.
    void BringToFront();

    /// The number format of the output captions.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format) { displayFormat_ = format; }
    /// True when this start created the settings file.
    bool FirstStart() const { return firstStart_; }
    /// The window's currency book: what every row shows and every dialog edits.
    CurrencyBook& Book() { return book_; }
    const CurrencyBook& Book() const { return book_; }
    /// Switches the window's tooltips on or off.
    void SetTooltips(bool on);

    // The controls, by the application's names.
    QComboBox* cboBaseCurrency() const { return cboBaseCurrency_; }
    FlagDropTarget* CurFlag() const { return curFlag_; }
    AmountBox* txtInput() const { return txtInput_; }
    /// The spin button of step (1, 10, 100 or 1000); nullptr for any other step.
    SpinButton* spnInputBy1(int step) const;
    QToolButton* cmdClearInput() const { return cmdClearInput_; }
    QToolButton* cmdRunCalc() const { return cmdRunCalc_; }
    Panel3D* pnlName(int i) const { return rows_[i].name; }
    FlagImage* ImgFlag(int i) const { return rows_[i].flag; }
    Panel3D* pnlOutput(int i) const { return rows_[i].output; }
    QWidget* elaFlags() const { return elaFlags_; }
    QWidget* elaOutput() const { return elaOutput_; }
    QSplitter* ElasticSplitter() const { return splitter_; }
    QToolButton* cmdUpdate() const { return cmdUpdate_; }
    QToolButton* cmdChangeCurrency() const { return cmdChangeCurrency_; }
    QToolButton* cmdRates() const { return cmdRates_; }
    QToolButton* cmdExit() const { return cmdExit_; }
    ::moneta::HelpTipTimer* HelpTipTimer() const { return tipTimer_; }
    QLabel* EditWhichCurrency() const { return editWhichCurrency_; }
    QAction* mnuOptCC(int i) const { return mnuOptCC_[i]; }
    /// The pop-up menu "Right Click" of the rows.
    QMenu* mnuRightClick() const { return mnuRightClick_; }

    /// The row that carries the base-currency mark, -1 when none does.
    int MarkedRow() const;
    /// The width of the flags-and-names pane in twips (what "ElasticWidth" keeps).
    int ElasticWidthTwips() const;

  signals:
    /// The window was closed: the program ends.
    void unloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Row {
        FlagImage* flag = nullptr;
        Panel3D* name = nullptr;
        Panel3D* output = nullptr;
    };

    void BuildControls();
    void UpdateLeastSize();
    QWidget* BuildInputBar();
    QWidget* BuildRows();
    QWidget* BuildButtons();
    void BuildMenus();
    void BuildTips();
    void ShowOptionalEntries();
    void ReadOptions();
    void ApplyPlacement();
    void SavePlacement();
    void OnBaseCurrencyChanged(int index);
    void OnClearInput();
    void ShowRowMenu(int slot, const QPoint& globalPos);
    void OpenAbout();
    void OpenConnection();
    QPixmap SlotFlag(int slot) const;

    ::moneta::HelpTipTimer* tipTimer_ = nullptr;
    QComboBox* cboBaseCurrency_ = nullptr;
    FlagDropTarget* curFlag_ = nullptr;
    AmountBox* txtInput_ = nullptr;
    std::array<SpinButton*, kSpinSteps.size()> spins_{};
    QToolButton* cmdClearInput_ = nullptr;
    QToolButton* cmdRunCalc_ = nullptr;
    std::array<Row, kCurrencyCount> rows_{};
    QWidget* elaFlags_ = nullptr;
    QWidget* elaOutput_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolButton* cmdUpdate_ = nullptr;
    QToolButton* cmdChangeCurrency_ = nullptr;
    QToolButton* cmdRates_ = nullptr;
    QToolButton* cmdExit_ = nullptr;
    QLabel* editWhichCurrency_ = nullptr;
    std::array<QAction*, kCurrencyCount> mnuOptCC_{};
    QAction* mnuFlagGame_ = nullptr;
    QAction* mnuOpenIni_ = nullptr;
    QMenu* mnuRightClick_ = nullptr;

    std::string displayFormat_;
    NumberSeparators seps_;
    bool firstStart_ = false;
    CurrencyBook book_;
    bool placementApplied_ = false;
    int elasticWidthPixels_ = 0;
    bool unloading_ = false;
    bool holdRecalculate_ = false;  // while Load puts the default amount in
};

}  // namespace moneta
