#include "app/internet_update/frm_internet_update.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/currency_book.h"
#include "app/core/message_service.h"
#include "app/core/source_location.h"
#include "app/internet/rate_download.h"
#include "app/services/center_form.h"
#include "app/services/file_dialog.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

constexpr const char* kTitle = "Update from the Internet";
constexpr int kDownloadTimeoutMs = 30000;

// What the window says of the source it offers.
std::string IntroText(const RateSource& source) {
    return "Moneta takes " + source.covers +
           " and turns them into rates against your relative currency.";
}

}  // namespace

frmInternetUpdate::frmInternetUpdate(CurrencyBook& book, QWidget* parent)
    : QDialog(parent), book_(book), source_row_(DefaultRateSource()) {
    setObjectName("frmInternetUpdate");
    setWindowTitle(kTitle);
    FrameModalDialog(this);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromStdString(IntroText(source_row_)), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    auto* sourceLine = new QHBoxLayout;
    source_ = new QLineEdit(QString::fromStdString(SourceAddress(source_row_, book_.file)), this);
    source_->setObjectName("txtSource");
    source_->setMinimumWidth(source_->fontMetrics().horizontalAdvance(
                                 QString::fromStdString(source_row_.defaultAddress)) +
                             16);
    chooseFile_ = new QPushButton("Choose &File...", this);
    chooseFile_->setObjectName("cmdChooseFile");
    sourceLine->addWidget(source_, 1);
    sourceLine->addWidget(chooseFile_);
    auto* sourceLabel = new QLabel("&Source:", this);
    sourceLabel->setBuddy(source_);
    form->addRow(sourceLabel, sourceLine);
    ratesDate_ = new QLabel("-", this);
    ratesDate_->setObjectName("lblRatesDate");
    form->addRow("Rates of:", ratesDate_);
    layout->addLayout(form);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("prgDownload");
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    update_ = buttons->addButton("&Update", QDialogButtonBox::AcceptRole);
    update_->setObjectName("cmdUpdate");
    update_->setDefault(true);
    cancel_ = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel_->setObjectName("cmdCancel");
    layout->addWidget(buttons);

    connect(update_, &QPushButton::clicked, this, &frmInternetUpdate::StartUpdate);
    connect(chooseFile_, &QPushButton::clicked, this, &frmInternetUpdate::ChooseFile);
    connect(cancel_, &QPushButton::clicked, this, &frmInternetUpdate::OnCancel);
    CenterForm(this);
}

frmInternetUpdate::~frmInternetUpdate() = default;

void frmInternetUpdate::ChooseFile() {
    std::optional<std::string> path = AskOpenFileName(this, "Reference Rates File", "",
                                                      source_row_.fileFilter + ";;All files (*)");
    if (path && !path->empty()) source_->setText(QString::fromStdString(*path));
}

void frmInternetUpdate::StartUpdate() {
    auto read = ReadSourceLocation(source_->text().trimmed().toStdString());
    if (auto* wrong = std::get_if<std::string>(&read)) return Fail(*wrong);
    const SourceLocation& where = std::get<SourceLocation>(read);
    sourceUsed_ = where.location;
    ratesDate_->setText("-");
    if (where.kind == SourceLocation::kFile) {
        std::string error;
        std::optional<std::string> text = ReadLocalRatesFile(sourceUsed_, error);
        if (!text) return Fail(error);
        return UseText(*text);
    }
    SetBusy(true);
    status_->setText("Downloading the rates from " +
                     QString::fromStdString(SourceDisplayName(sourceUsed_)) + "...");
    progress_->setRange(0, 0);  // busy until the size is known
    download_ = new RateDownload(this);
    connect(download_, &RateDownload::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0) {
            progress_->setRange(0, static_cast<int>(total));
            progress_->setValue(static_cast<int>(received));
        }
    });
    connect(download_, &RateDownload::finished, this, &frmInternetUpdate::OnDownloaded);
    download_->start(QUrl(QString::fromStdString(sourceUsed_)), kDownloadTimeoutMs);
}

void frmInternetUpdate::OnDownloaded(const DownloadResult& result) {
    download_->deleteLater();
    download_ = nullptr;
    SetBusy(false);
    progress_->setRange(0, 1);
    progress_->setValue(result.ok ? 1 : 0);
    if (!result.ok) return Fail(result.error);
    UseText(result.body.toStdString());
}

void frmInternetUpdate::UseText(const std::string& text) {
    // The address of a source of the table is read by that source; a file by
    // whichever source reads it.
    const RateSource* row = SourceOfAddress(sourceUsed_, book_.file);
    auto planned = row ? PlanReferenceUpdate(*row, book_, text) : PlanFileUpdate(book_, text);
    if (auto* error = std::get_if<std::string>(&planned)) return Fail(*error);
    const ReferencePlan& plan = std::get<ReferencePlan>(planned);
    ratesDate_->setText(QString::fromStdString(DateText(plan.date)));
    status_->setText(QString::fromStdString(ReferenceSummary(book_, plan)));
    if (OlderThanStoredRates(plan, book_.file)) {
        const std::string question =
            "The rates file is of " + DateText(plan.date) +
            ", older than the rates you have now. Go back to these older rates?";
        if (ShowMessage(question, kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
    }
    if (ReviewAndSaveReferencePlan(book_, plan, sourceUsed_)) accept();
}

void frmInternetUpdate::Fail(const std::string& message) {
    status_->setText(QString::fromStdString(message));
    ShowMessage(message + "\n\nNo rate was changed.", kTitle, MB_OK | MB_ICONEXCLAMATION);
}

void frmInternetUpdate::SetBusy(bool busy) {
    update_->setEnabled(!busy);
    chooseFile_->setEnabled(!busy);
    source_->setEnabled(!busy);
}

void frmInternetUpdate::OnCancel() {
    if (download_) {
        download_->cancel();  // reports back through OnDownloaded
        return;
    }
    reject();
}

bool RunInternetUpdate(CurrencyBook& book, QWidget* parent) {
    frmInternetUpdate window(book, parent);
    return window.exec() == QDialog::Accepted;
}

}  // namespace moneta
