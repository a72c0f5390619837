// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/change_currency/frm_change_currency.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/currency_book.h"
#include "app/flags/flag_pictures.h"
#include "app/services/center_form.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/control_names.h"
#include "platform/gui/dialog_frame.h"

namespace moneta {
namespace {

// Asks which currency slot to change and shows the flag of the one selected. The list is filled in
// slot order, so its index is the slot number; SelectedSlot and ShowFlag both rest on that. The
// dialog changes nothing in the book: the caller reads SelectedSlot after an accepted exec.
constexpr int kFirstSelected = 12;

}  // namespace

// The book is kept by reference for looking up flags, so it must outlive the dialog.
frmChangeCurrency::frmChangeCurrency(const CurrencyBook& book, bool tooltips, QWidget* parent)
    : QDialog(parent),
      book_(book),
      currency_(Named(new QComboBox(this), "cboCurrency")),
      flag_(Named(new QLabel(this), "ImgFlag")),
      ok_(Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK")),
      cancel_(Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel")),
      tipTimer_(new ::moneta::HelpTipTimer(this)) {
    setObjectName(QStringLiteral("frmChangeCurrency"));
    setWindowTitle(QStringLiteral("Change Currency"));
    FrameModalDialog(this);
    // The items must stay unsorted and complete, or an index would no longer name the right slot.
    for (const CurrencySlot& slot : book_.currencies)
        currency_->addItem(QString::fromStdString(slot.Name));
    // Together with the size policy this bases the width on 20 characters, so a long currency name
    // does not widen the dialog.
    currency_->setMinimumContentsLength(20);
    currency_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    flag_->setFixedSize(FlagPictureSize() + QSize(8, 8));
    flag_->setAlignment(Qt::AlignCenter);
    ok_->setDefault(true);

    auto* choice = new QHBoxLayout;
    choice->addWidget(flag_);
    choice->addWidget(currency_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    flag_->setAccessibleName(QStringLiteral("Flag of the chosen currency"));
    column->addWidget(new QLabel(QStringLiteral("Choose the currency to change:"), this));
    column->addLayout(choice);
    column->addLayout(buttons);

    // Connected after the list is filled, because adding the first item already changes the
    // current index from -1 to 0.
    connect(currency_, &QComboBox::currentIndexChanged, this, &frmChangeCurrency::ShowFlag);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    tipTimer_->setTip(ok_, QStringLiteral("Accept any changes"));
    tipTimer_->setTip(cancel_, QStringLiteral("Cancel Any Changes"));
    tipTimer_->setTipsEnabled(tooltips);
    currency_->setCurrentIndex(kFirstSelected);
    // The signal fires only when the index changes, so the first flag is also drawn by a direct
    // call.
    ShowFlag(kFirstSelected);
    adjustSize();
    setFixedSize(size());
    CenterForm(this);
}

int frmChangeCurrency::SelectedSlot() const {
    return currency_->currentIndex();
}

void frmChangeCurrency::ShowFlag(int slot) {
    // The combo box reports -1 when nothing is selected; the check keeps such an index away from
    // the book.
    if (IsSlotIndex(slot)) flag_->setPixmap(SlotFlagPicture(book_, slot));
}

}  // namespace moneta
