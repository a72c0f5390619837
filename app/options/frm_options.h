// SPDX-License-Identifier: GPL-3.0-or-later
// The options window: number format, program paths, default amount,
// tooltips and the rate reminder, on five index tabs.
//
// The window works on an OptionsState handed in; "&OK" writes it to the
// settings file and hands it back (Result), and the caller applies the format
// and the tooltips to the main window. The "..." buttons store a chosen path
// at once, as they always did.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "app/core/options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace moneta {

class HelpTipTimer;
class frmMoneta;

/// frmOptions.
class frmOptions : public QDialog {
    Q_OBJECT
  public:
    frmOptions(OptionsState options, std::string iniFile, QWidget* parent = nullptr);

    /// The options as the window holds them now (after "&OK": as written).
    const OptionsState& Result() const { return options_; }

    QTabWidget* tabOptions() const { return tabs_; }
    QCheckBox* ChkZeroLeading() const { return zeroLeading_; }
    QCheckBox* ChkZeroTrailing() const { return zeroTrailing_; }
    QLabel* LblFormatExample() const { return example_; }
    QLineEdit* txtCalcPath() const { return calcPath_; }
    QPushButton* cmdRunCalc() const { return calcBrowse_; }
    QPushButton* cmdCalcTest() const { return calcTest_; }
    QLineEdit* txtUserDefinedPath() const { return userPath_; }
    QPushButton* cmdRunUserDefined() const { return userBrowse_; }
    QPushButton* Command3D2() const { return userTest_; }
    /// Option i (0 to 3) of "Default Amount on Start Up:".
    QRadioButton* optInputValue(int i) const { return inputValue_[i]; }
    /// "O&n" (0) and "O&ff" (1).
    QRadioButton* optTooltips(int i) const { return tooltips_[i]; }
    QPushButton* cmdTest() const { return tipTest_; }
    /// The prompting options in the order shown: week, two weeks, month, never.
    QRadioButton* optRemind(RemindChoice choice) const { return remind_[int(choice)]; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdHelp() const { return help_; }
    ::moneta::HelpTipTimer* HelpTipTimer() const { return tipTimer_; }

  private:
    QWidget* BuildFormattingPage();
    QWidget* BuildPathsPage();
    QWidget* BuildDefaultsPage();
    QWidget* BuildTooltipsPage();
    QWidget* BuildPromptingPage();
    void BuildTips();
    void ShowOptions();
    void ShowExample();
    void OnLeadingZero(bool on);
    void OnTrailingZeros(bool on);
    void BrowseCalculator();
    void BrowseUserDefined();
    void TestCalculator();
    void TestUserDefined();
    void OnOK();
    void CollectChoices();

    OptionsState options_;
    std::string iniFile_;
    QTabWidget* tabs_ = nullptr;
    QCheckBox* zeroLeading_ = nullptr;
    QCheckBox* zeroTrailing_ = nullptr;
    QLabel* example_ = nullptr;
    QLineEdit* calcPath_ = nullptr;
    QPushButton* calcBrowse_ = nullptr;
    QPushButton* calcTest_ = nullptr;
    QLineEdit* userPath_ = nullptr;
    QPushButton* userBrowse_ = nullptr;
    QPushButton* userTest_ = nullptr;
    std::array<QRadioButton*, 4> inputValue_{};
    std::array<QRadioButton*, 2> tooltips_{};
    QPushButton* tipTest_ = nullptr;
    std::array<QRadioButton*, 4> remind_{};
    QPushButton* ok_ = nullptr;
    QPushButton* help_ = nullptr;
    ::moneta::HelpTipTimer* tipTimer_ = nullptr;
};

/// "&Options...": opens frmOptions over window with its current format and
/// tooltips; after "&OK" the window takes the new format and tooltips and
/// recalculates.
void RunOptionsWindow(frmMoneta& window);

}  // namespace moneta
