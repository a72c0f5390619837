// SPDX-License-Identifier: GPL-3.0-or-later
// The connection window: the CompuServe log-on data, the modem settings, the
// login method, the currencies to fetch, auto-configure, and "Co&nnect", which
// runs the online update and then checks, lists and saves the new rates.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/update_review.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace moneta {

/// The connection window, modal over the main window. Its values persist in
/// section "Com" of the settings file and are written when it closes after a change.
class frmLogin : public QDialog {
    Q_OBJECT
  public:
    /// book: the main window's book, which takes the rates the user saves;
    /// recalculate: the main window's conversion, run after rates were saved or reloaded.
    explicit frmLogin(CurrencyBook& book, std::function<void()> recalculate = {},
                      QWidget* parent = nullptr);

    /// Opens and closes the selected port; shows why when it cannot be opened.
    bool CheckPort();
    /// "Co&nnect": the checks, the update in the call status window, then the
    /// plausibility check, the change list and the save.
    void Connect();
    /// The quote symbol box i fetches with ("" when it cannot be ticked).
    const std::string& CurrencyTag(int i) const { return tags_[i]; }
    /// Starts a program by an old command line (WinExec unless a test replaces it).
    std::function<unsigned(const std::string& commandLine)> startProgram;

    QLineEdit* txtUserID() const { return userId_; }
    QLineEdit* TxtPhoneNumber() const { return phone_; }
    QLineEdit* txtPassword() const { return password_; }
    QLineEdit* txtInitString() const { return init_; }
    QCheckBox* chkRememberPassword() const { return remember_; }
    QComboBox* cboBaud() const { return baud_; }
    QComboBox* CboPort() const { return port_; }
    QComboBox* cboTimeOut() const { return timeout_; }
    QCheckBox* chkUseScripting() const { return scripting_; }
    QCheckBox* chkUsePulseDialing() const { return pulse_; }
    QCheckBox* chkModemSound() const { return silence_; }
    QCheckBox* chkLogFile() const { return log_; }
    QCheckBox* chkCurrency(int i) const { return currency_[i]; }
    QPushButton* cmdAllSelect() const { return allSelect_; }
    QPushButton* cmdAllClear() const { return allClear_; }
    QPushButton* cmdConnect() const { return connect_; }
    QPushButton* cmddone() const { return done_; }
    QPushButton* cmdHelp() const { return help_; }
    QPushButton* cmdViewLog() const { return viewLog_; }
    QPushButton* cmdFindCserve() const { return findCserve_; }
    QLabel* lblConnectionFailure() const { return failure_; }

    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildLogOn();
    QWidget* BuildModem();
    QWidget* BuildCurrencies();
    QLayout* BuildButtons();
    void LoadValues();
    void WireRules();
    void MarkChanged() { changed_ = true; }
    void OnSilenceClicked();
    void OnPulseClicked();
    void OnScriptingClicked();
    void OnRememberClicked(bool ticked);
    void OnCurrencyClicked(int i, bool ticked);
    void SelectAll();
    void ViewLogFile();
    void AutoConfigure();
    bool CheckBeforeConnect();
    void AfterUpdate(const UpdateResult& result, bool failed);
    ComSettings CurrentSettings() const;
    void SaveSettings();

    CurrencyBook& book_;
    std::function<void()> recalculate_;
    std::array<std::string, kCurrencyCount> tags_;
    bool changed_ = false;
    bool rememberWarned_ = false;
    /// The installation's scramble key, made on first use ("" when none can be made).
    const std::string& Key();

    std::string key_;

    QLineEdit* userId_;
    QLineEdit* phone_;
    QLineEdit* password_;
    QLineEdit* init_;
    QCheckBox* remember_;
    QComboBox* baud_;
    QComboBox* port_;
    QComboBox* timeout_;
    QCheckBox* scripting_;
    QCheckBox* pulse_;
    QCheckBox* silence_;
    QCheckBox* log_;
    std::array<QCheckBox*, kCurrencyCount> currency_{};
    QPushButton* allSelect_;
    QPushButton* allClear_;
    QPushButton* connect_;
    QPushButton* done_;
    QPushButton* help_;
    QPushButton* viewLog_;
    QPushButton* findCserve_;
    QLabel* failure_;
};

/// Opens the connection window modally (under the hourglass while it loads).
void OpenConnectionWindow(CurrencyBook& book, QWidget* parent, std::function<void()> recalculate);

}  // namespace moneta
