// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder that the stored exchange rates are getting old.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace moneta {

/// "It's time to update your exchange rates." with a box to stop the reminder.
class frmRateReminder : public QDialog {
    Q_OBJECT
  public:
    /// iniFile: the settings file that "&Don't display this message again." writes to.
    explicit frmRateReminder(std::string iniFile, QWidget* parent = nullptr);

    QLabel* lblMessage() const { return message_; }
    QCheckBox* chkDontDisplay() const { return dontDisplay_; }
    QPushButton* cmdClose() const { return close_; }

  private:
    void OnDontDisplayToggled(bool ticked);

    std::string iniFile_;
    QLabel* message_;
    QCheckBox* dontDisplay_;
    QPushButton* close_;
};

/// The check at start: when the rates in iniFile are due for an update, shows
/// frmRateReminder modally (under the hourglass while it loads). A date that
/// cannot be read is reported through ReportError. Returns true when shown.
bool RunRateReminderCheck(const std::string& iniFile, QWidget* parent = nullptr);

}  // namespace moneta
