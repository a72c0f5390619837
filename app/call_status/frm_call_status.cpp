// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/call_status/frm_call_status.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "app/core/message_service.h"
#include "app/services/center_form.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// How long the update waits for the window to be reported on screen.
constexpr int kExposeWaitMs = 1000;

}  // namespace

frmCallStatus::frmCallStatus(UpdateRequest request, QWidget* parent)
    : QDialog(parent),
      request_(std::move(request)),
      status_(new QLabel(QStringLiteral("Status: Initializing"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmCallStatus"));
    setWindowTitle(QStringLiteral("Connecting to CompuServe"));
    FrameModalDialog(this);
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
    // Painted at once: a step of the scripted login may run for seconds in a
    // blocked write, and the user should see which one.
    status_->repaint();
}

void frmCallStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // The update starts once the window is on screen and painted: the first
    // steps of the scripted login hold the window until the modem answers, and
    // the user must see what is going on meanwhile. A platform that never
    // reports the window exposed gets it started a moment later all the same.
    if (QWindow* shown = windowHandle(); shown && !shown->isExposed()) {
        shown->installEventFilter(this);
        QTimer::singleShot(kExposeWaitMs, this, &frmCallStatus::RunUpdate);
        return;
    }
    QTimer::singleShot(0, this, &frmCallStatus::RunUpdate);
}

bool frmCallStatus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, &frmCallStatus::RunUpdate);
    }
    return QDialog::eventFilter(watched, event);
}

void frmCallStatus::RunUpdate() {
    if (updateRan_) return;
    updateRan_ = true;
    repaint();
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
