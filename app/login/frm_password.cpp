// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/login/frm_password.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/services/center_form.h"
#include "platform/gui/dialog_frame.h"

namespace moneta {

// Builds a small modal dialog that takes one line of hidden text and ends through accept or
// reject. The constructor creates the widgets, lays them out, wires the two buttons and only then
// measures and places the window. The text stays in the box after the dialog has ended, which is
// where Password() reads it from.
frmPassword::frmPassword(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel(QStringLiteral("Please enter your password:"), this)),
      password_(new QLineEdit(this)),
      ok_(new QPushButton(QStringLiteral("&Ok"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("CompuServe Password"));
    FrameModalDialog(this);
    prompt_->setObjectName(QStringLiteral("lblPrompt"));
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumWidth(220);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    ok_->setDefault(true);  // Enter in the box
    prompt_->setBuddy(password_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(8);
    column->addWidget(prompt_);
    column->addWidget(password_);
    column->addSpacing(4);
    column->addLayout(buttons);

    // QDialog turns Escape into reject(), which is "Cancel".
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The layout must be complete here, because adjustSize() measures the content and
    // setFixedSize() then freezes that result.
    adjustSize();
    setFixedSize(size());
    CenterForm(this);
}

// Reads the box whichever way the dialog ended, so the caller has to check the dialog's result
// first. The string is UTF-8: a character outside ASCII takes more than one byte.
std::string frmPassword::Password() const {
    return password_->text().toStdString();
}

}  // namespace moneta
