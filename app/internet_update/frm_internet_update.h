// SPDX-License-Identifier: GPL-3.0-or-later
// The update from published reference rates, by hand: the source (one of the
// table of sources, every source in turn, or an address or file the user
// names), the date of the rates it holds, progress while they download, then
// the same checks and save question as after an online update.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/internet_update.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace moneta {

class RateDownload;
struct DownloadResult;

/// The settings key of the source the user chose last in the window: its
/// keyword, or kEverySourceKeyword.
inline constexpr const char* kChosenSourceSection = "Internet";
inline constexpr const char* kChosenSourceKey = "Source";

/// frmInternetUpdate: modal over the main window; accepted when rates were saved.
class frmInternetUpdate : public QDialog {
    Q_OBJECT
  public:
    /// book: the main window's book, which takes the rates the user saves.
    explicit frmInternetUpdate(CurrencyBook& book, QWidget* parent = nullptr);
    ~frmInternetUpdate() override;

    /// The choice of source: a row of the table each, then every source.
    QComboBox* cboPublisher() const { return publisher_; }
    /// An address or file read in place of the chosen source; empty: the source's own.
    QLineEdit* txtSource() const { return source_; }
    QLabel* lblRatesDate() const { return ratesDate_; }
    QLabel* lblStatus() const { return status_; }
    QProgressBar* prgDownload() const { return progress_; }
    QPushButton* cmdUpdate() const { return update_; }
    QPushButton* cmdChooseFile() const { return chooseFile_; }
    QPushButton* cmdCancel() const { return cancel_; }

    /// Starts the update from what the source box names, else from the chosen
    /// source (as cmdUpdate does).
    void StartUpdate();

  private:
    /// One source being fetched: its row (nullptr: what the user named), its
    /// addresses, the texts read so far, or why it failed.
    struct SourceFetch {
        const RateSource* row = nullptr;
        std::vector<std::string> addresses;
        std::vector<std::string> texts;
        std::string firstLocation;  ///< where the first text came from
        std::optional<std::string> error;
    };

    void ChooseFile();
    void ShowChoice();
    /// The chosen rows: one, or every row of the table for the every-source choice.
    std::vector<const RateSource*> ChosenRows() const;
    void FetchNext();
    void Download(const std::string& url, const std::string& name);
    void OnDownloaded(const DownloadResult& result);
    void PlanFetched();
    std::variant<ReferencePlan, std::string> PlanOf(const SourceFetch& fetch) const;
    void UsePlan(const ReferencePlan& plan, const std::string& source);
    /// The bank's own file among the texts the plan was made of ("" for none):
    /// its whole day goes into the rate history.
    std::string_view BanksText(const ReferencePlan& plan) const;
    void Fail(const std::string& message);
    void SetBusy(bool busy);
    void OnCancel();

    QComboBox* publisher_;
    QLabel* intro_;
    QLineEdit* source_;
    QLabel* ratesDate_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* update_;
    QPushButton* chooseFile_;
    QPushButton* cancel_;
    CurrencyBook& book_;
    RateDownload* download_ = nullptr;
    std::vector<SourceFetch> fetches_;
    size_t fetchAt_ = 0;
    bool cancelled_ = false;
    bool everySource_ = false;  ///< the update is from every source in turn
};

/// The menu entry's work: runs frmInternetUpdate modally; true when rates were saved.
bool RunInternetUpdate(CurrencyBook& book, QWidget* parent);

}  // namespace moneta
