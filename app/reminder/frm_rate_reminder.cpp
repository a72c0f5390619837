// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reminder/frm_rate_reminder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/dates.h"
#include "app/core/settings_file.h"
#include "app/services/center_form.h"
#include "app/services/modal_dialog.h"
#include "platform/gui/dialog_frame.h"

namespace moneta {

// A small fixed-size dialog says that the rates are due for an update and can switch the reminder
// off. RunRateReminderCheck asks RateReminderDue first and builds the dialog only when it is
// needed. Ticking the box writes to the settings file straight away, while the button merely
// closes the dialog.
frmRateReminder::frmRateReminder(std::string iniFile, QWidget* parent)
    : QDialog(parent),
      iniFile_(std::move(iniFile)),
      message_(new QLabel(QStringLiteral("It's time to update your exchange rates."), this)),
      dontDisplay_(new QCheckBox(QStringLiteral("&Don't display this message again."), this)),
      close_(new QPushButton(QStringLiteral("&OK"), this)) {
    setObjectName(QStringLiteral("frmRateReminder"));
    setWindowTitle(QStringLiteral("Moneta"));
    FrameModalDialog(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    dontDisplay_->setObjectName(QStringLiteral("chkDontDisplay"));
    close_->setObjectName(QStringLiteral("cmdClose"));
    close_->setDefault(true);

    // The label's font is copied, changed and set back, which keeps its family and size and alters
    // only the weight.
    QFont emphasis = message_->font();
    emphasis.setBold(true);
    message_->setFont(emphasis);
    auto* icon = new QLabel(this);
    icon->setAccessibleName(QStringLiteral("Information"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(message_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    column->addLayout(top);
    column->addWidget(dontDisplay_);
    column->addLayout(buttons);

    connect(dontDisplay_, &QCheckBox::toggled, this, &frmRateReminder::OnDontDisplayToggled);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // The order matters: the layout must be complete before adjustSize measures it, and the size
    // must be settled before CenterForm works out the position from it.
    adjustSize();
    setFixedSize(size());
    CenterForm(this);
}

void frmRateReminder::OnDontDisplayToggled(bool ticked) {
    // Saved at the moment of ticking, so the choice holds however the dialog is closed afterwards.
    if (ticked) WriteSetting("Options", "Remind Days", "0", iniFile_);
}

bool RunRateReminderCheck(const std::string& iniFile, QWidget* parent) {
    if (!RateReminderDue(iniFile)) return false;
    // The result code is dropped, because the caller only learns that the reminder was shown, not
    // how it was closed.
    RunModalDialog<frmRateReminder>(iniFile, parent);
    return true;
}

}  // namespace moneta
