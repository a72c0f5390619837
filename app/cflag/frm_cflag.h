// SPDX-License-Identifier: GPL-3.0-or-later
// The flag chooser: every built-in currency as a flag button on region tabs,
// plus a currency the user names himself.
//
// It edits one slot (never 13). Clicking a flag makes it the candidate;
// "&OK" puts the candidate into the slot, writes it, and asks whether the
// slot should take the candidate's built-in rate. "Cancel" changes nothing.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/core/builtin_currencies.h"
#include "app/core/custom_currency.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace moneta {

class HelpTipTimer;

/// What the chooser asks of the window that shows the slots.
struct SlotViews {
    std::function<void()> refreshSlots;  ///< names, flags and menu entries of the rows
    std::function<void()> recalculate;   ///< the conversion
};

/// frmCFlag.
class frmCFlag : public QDialog {
    Q_OBJECT
  public:
    /// Edits slot (0 to 12) of book (and of the settings file it came from).
    frmCFlag(CurrencyBook& book, int slot, bool tooltips, SlotViews views,
             QWidget* parent = nullptr);

    /// The candidate picked so far (flag -1 until a flag is clicked).
    const CurrencyCandidate& Candidate() const { return candidate_; }
    /// Clicks flag button i (1 to 85), as the user does.
    void ChooseFlag(int flag);
    /// Asks for a name of the user's own (the "User Defined" button).
    void ChooseUserDefined();

    QTabWidget* tabRegions() const { return regions_; }
    /// The button of flag i (0 to 85).
    QToolButton* Flag(int i) const { return flags_[i]; }
    QLabel* preview() const { return preview_; }
    QLabel* lblCurrentCountry() const { return currentCountry_; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdCancel() const { return cancel_; }
    ::moneta::HelpTipTimer* HelpTipTimer() const { return tipTimer_; }

  private:
    QWidget* BuildRegionPage(int region);
    QWidget* BuildFlagGrid(const std::vector<int>& flags, QWidget* parent);
    QToolButton* BuildFlagButton(int flag, QWidget* parent);
    void ShowCandidate();
    void OnOK();
    void ApplyRate(const CurrencySlot& before);

    CurrencyBook& book_;
    int slot_;
    std::string iniFile_;
    SlotViews views_;
    CurrencyCandidate candidate_;
    QTabWidget* regions_ = nullptr;
    std::array<QToolButton*, kFlagCount> flags_{};
    QLabel* preview_ = nullptr;
    QLabel* currentCountry_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    ::moneta::HelpTipTimer* tipTimer_ = nullptr;
};

}  // namespace moneta
