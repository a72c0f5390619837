#include "app/call_status/frm_call_status.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/message_service.h"
#include "app/services/center_form.h"
#include "platform/messagebox.h"

namespace moneta {

frmCallStatus::frmCallStatus(UpdateRequest request, QWidget* parent)
    : QDialog(parent),
      request_(std::move(request)),
      status_(new QLabel(QStringLiteral("Status: Initializing"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmCallStatus"));
    setWindowTitle(QStringLiteral("Connecting to CompuServe"));
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setMinimumWidth(320);
    status_->setMinimumHeight(status_->sizeHint().height() + 10);
    status_->setContentsMargins(6, 2, 6, 2);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 12);
    column->setSpacing(12);
    column->addWidget(status_);
    column->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (update_) update_->Cancel();
    });
    adjustSize();
    setFixedSize(size());
    CenterForm(this);

    std::string why;
    tazu1_ = MakeOnlineControl(this, &why);
    if (!tazu1_) {
        failed_ = true;
        outcome_.loginFailed = true;
        outcome_.loginError = why;
        return;
    }
    update_ = std::make_unique<RateUpdate>(*tazu1_, request_,
                                           [this](const std::string& text) { ShowStatus(text); });
    update_->WriteSetup();
}

frmCallStatus::~frmCallStatus() {
    update_.reset();  // before the control it drives
    tazu1_.reset();
}

void frmCallStatus::ShowStatus(const std::string& text) {
    status_->setText(QString::fromStdString(text));
}

void frmCallStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // Queued, so the window is painted before the first step.
    QTimer::singleShot(0, this, &frmCallStatus::RunUpdate);
}

void frmCallStatus::RunUpdate() {
    if (!update_) {
        ShowMessage(outcome_.loginError, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        accept();
        return;
    }
    running_ = true;
    hourglass_ = std::make_unique<WaitCursor>();
    update_->SetArrowRestorer([this] { hourglass_.reset(); });
    outcome_ = update_->Run();
    hourglass_.reset();
    running_ = false;
    failed_ = outcome_.loginFailed;
    if (const std::string problems = UpdateProblemsMessage(outcome_); !problems.empty())
        ShowMessage(problems, "Rates Not Updated", MB_OK | MB_ICONEXCLAMATION);
    accept();
}

void frmCallStatus::closeEvent(QCloseEvent* event) {
    // Closing the window while the update runs is a Cancel; it closes itself after the log-off.
    if (running_) {
        event->ignore();
        if (update_) update_->Cancel();
        return;
    }
    QDialog::closeEvent(event);
}

void frmCallStatus::reject() {
    if (running_) {
        if (update_) update_->Cancel();
        return;
    }
    QDialog::reject();
}

}  // namespace moneta
