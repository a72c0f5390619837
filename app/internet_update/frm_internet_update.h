// SPDX-License-Identifier: GPL-3.0-or-later
// The update from published reference rates, by hand: the source (the bank's
// address, a mirror, or a file), the date of the rates it holds, progress
// while they download, then the same checks and save question as after an
// online update.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "app/core/internet_update.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace moneta {

class RateDownload;
struct DownloadResult;

/// frmInternetUpdate: modal over the main window; accepted when rates were saved.
class frmInternetUpdate : public QDialog {
    Q_OBJECT
  public:
    /// book: the main window's book, which takes the rates the user saves.
    explicit frmInternetUpdate(CurrencyBook& book, QWidget* parent = nullptr);
    ~frmInternetUpdate() override;

    QLineEdit* txtSource() const { return source_; }
    QLabel* lblRatesDate() const { return ratesDate_; }
    QLabel* lblStatus() const { return status_; }
    QProgressBar* prgDownload() const { return progress_; }
    QPushButton* cmdUpdate() const { return update_; }
    QPushButton* cmdChooseFile() const { return chooseFile_; }
    QPushButton* cmdCancel() const { return cancel_; }

    /// Starts the update from what the source box names (as cmdUpdate does).
    void StartUpdate();

  private:
    void ChooseFile();
    void OnDownloaded(const DownloadResult& result);
    void UseText(const std::string& text);
    void Fail(const std::string& message);
    void SetBusy(bool busy);
    void OnCancel();

    QLineEdit* source_;
    QLabel* ratesDate_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* update_;
    QPushButton* chooseFile_;
    QPushButton* cancel_;
    CurrencyBook& book_;
    const RateSource& source_row_;
    RateDownload* download_ = nullptr;
    std::string sourceUsed_;
};

/// The menu entry's work: runs frmInternetUpdate modally; true when rates were saved.
bool RunInternetUpdate(CurrencyBook& book, QWidget* parent);

}  // namespace moneta
