// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/relative/frm_change_relative.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/currency_book.h"
#include "app/core/help_pages.h"
#include "app/core/message_service.h"
#include "app/core/rate_editor.h"
#include "app/core/relative_currency.h"
#include "app/flags/flag_pictures.h"
#include "app/rates/frm_rates.h"
#include "app/services/center_form.h"
#include "app/services/help_viewer.h"
#include "app/widgets/control_names.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {
namespace {

// The dialog lists the book's currencies, shows the flag of the one picked, and on "&OK" re-bases
// the table on it. OnOK holds the questions and refusals, and ApplyRelativeCurrency changes the
// book and then either refreshes the open rate editor or saves. A combo index is used directly as
// a slot number throughout, so the list must stay in slot order and unsorted.
QLabel* Explanation(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmChangeRelative::frmChangeRelative(CurrencyBook& book, QWidget* parent)
    : QDialog(parent), book_(book) {
    setObjectName(QStringLiteral("frmChangeRelative"));
    setWindowTitle(QStringLiteral("Relative Currency"));
    FrameModalDialog(this);

    cboRelativeCurrency_ = Named(new QComboBox(this), "cboRelativeCurrency");
    for (const CurrencySlot& slot : book_.currencies)
        cboRelativeCurrency_->addItem(QString::fromStdString(slot.Name));
    imgFlag_ = Named(new QLabel(this), "ImgFlag");
    imgFlag_->setAccessibleName(QStringLiteral("Flag of the chosen currency"));
    imgFlag_->setMinimumSize(FlagPictureSize());
    // Connected after the list is filled, because adding the first item already moves the index
    // from -1 to 0 and would fire the signal.
    connect(cboRelativeCurrency_, &QComboBox::currentIndexChanged, this,
            [this](int slot) { imgFlag_->setPixmap(SlotFlagPicture(book_, slot)); });

    cmdOK_ = Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdHelp_ = Named(new QPushButton(QStringLiteral("&Help"), this), "cmdHelp");
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kHelpRelative); });
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &frmChangeRelative::OnOK);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* choice = new QHBoxLayout;
    choice->addWidget(imgFlag_);
    choice->addWidget(cboRelativeCurrency_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cmdOK_, cmdCancel_, cmdHelp_}) buttons->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Explanation(kRelativeExplanation, this));
    column->addLayout(choice);
    column->addWidget(Explanation(kRelativeCompuServeNote, this));
    column->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);

    // An index outside the table only changes what is preselected. book_.relative keeps its value,
    // so "&OK" on the dollar then still counts as a change.
    const int current = IsSlotIndex(book_.relative) ? book_.relative : kUsDollarSlot;
    cboRelativeCurrency_->setCurrentIndex(current);
    // The combo stands at 0 once filled, and setting 0 again emits nothing, so with slot 0 current
    // the flag would stay blank without this call.
    imgFlag_->setPixmap(SlotFlagPicture(book_, current));
    CenterForm(this);
}

void frmChangeRelative::OnOK() {
    const int chosen = cboRelativeCurrency_->currentIndex();
    // Without a selection the index is -1, and the dialog just stays open.
    if (!IsSlotIndex(chosen)) return;
    const std::string name = book_[chosen].Name;
    if (chosen == book_.relative) {
        ShowMessage(kNoRelativeChangeMessage, kAppTitle, MB_ICONINFORMATION);
        return accept();
    }
    // Yes goes on, No closes the dialog as cancelled, and Cancel returns to it for another choice.
    // The second button, No, is the default, so a stray Enter does not re-base the rates.
    const int answer = ShowMessage(ChangeRelativeQuestion(name), kChangeRelativeTitle,
                                   MB_YESNOCANCEL | MB_ICONSTOP | MB_DEFBUTTON2);
    if (answer == IDCANCEL) return;
    if (answer != IDYES) return reject();
    if (ApplyRelativeCurrency(book_, chosen) == RebaseResult::kZeroRate) {
        // The dialog stays open after this message, so that another currency can be chosen.
        ShowMessage(ZeroRelativeRateMessage(name), kChangeRelativeTitle, MB_ICONEXCLAMATION);
        return;
    }
    accept();
}

RebaseResult ApplyRelativeCurrency(CurrencyBook& book, int slot) {
    // Copied before RebaseRates changes the book, because SaveRates needs the earlier state beside
    // the new one.
    const CurrencyBook before = book;
    const RebaseResult result = RebaseRates(book, slot);
    if (result != RebaseResult::kDone) return result;
    if (frmRates* editor = frmRates::Open()) {
        // A new base affects the whole table, so each box is refreshed, not just those of the old
        // and new relative currency.
        for (int i = 0; i < kCurrencyCount; ++i) editor->ShowRate(i);
        editor->ShowRelativeCurrency();
    } else {
        SaveRates(book, before);
    }
    return result;
}

}  // namespace moneta
