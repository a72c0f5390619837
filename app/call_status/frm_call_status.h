// SPDX-License-Identifier: GPL-3.0-or-later
// The small status window of the online update. It carries the client control
// (tazu1) for as long as it is open, runs the update once it has been shown,
// and closes itself.
#pragma once

#include <QDialog>
#include <memory>

#include "app/core/rate_update.h"
#include "app/services/wait_cursor.h"

class QLabel;
class QPushButton;

namespace moneta {

/// "Status: Initializing" and "Cancel"; the update runs when the window is first shown.
class frmCallStatus : public QDialog {
    Q_OBJECT
  public:
    explicit frmCallStatus(UpdateRequest request, QWidget* parent = nullptr);
    ~frmCallStatus() override;

    /// What the update did (meaningful once the window has closed).
    const UpdateOutcome& Outcome() const { return outcome_; }
    /// True when the control could not be made or the login failed.
    bool ConnectionFailed() const { return failed_; }

    QLabel* lblStatus() const { return status_; }
    QPushButton* cmdCancel() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RunUpdate();
    void ShowStatus(const std::string& text);

    UpdateRequest request_;
    UpdateOutcome outcome_;
    std::unique_ptr<OnlineControl> tazu1_;
    std::unique_ptr<RateUpdate> update_;
    std::unique_ptr<WaitCursor> hourglass_;
    bool started_ = false;
    bool updateRan_ = false;
    bool running_ = false;
    bool failed_ = false;
    QLabel* status_;
    QPushButton* cancel_;
};

}  // namespace moneta
