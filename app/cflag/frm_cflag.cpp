// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cflag/frm_cflag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/currency_book.h"
#include "app/core/flag_regions.h"
#include "app/core/message_service.h"
#include "app/core/settings_file.h"
#include "app/flags/flag_pictures.h"
#include "app/services/center_form.h"
#include "app/services/input_box.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/control_names.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {
namespace {

// Lets the user pick a flag, or type a name, for one currency slot and writes the choice to the
// book on OK. The constructor builds region tabs from the FlagRegions table, down to one button
// per flag. A click only replaces candidate_ and redraws the preview; the book stays as it was
// until OnOK. OnOK then stores the candidate, refreshes the owner's rows, settles the rate by
// asking the user and has the owner recalculate, in that order.
constexpr int kFlagColumns = 4;

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The book is held by reference and must outlive the dialog, while the settings file's path is
// copied. The slot is used as an index without a check, so the caller must pass a valid one.
frmCFlag::frmCFlag(CurrencyBook& book, int slot, bool tooltips, SlotViews views, QWidget* parent)
    : QDialog(parent), book_(book), slot_(slot), iniFile_(book.file), views_(std::move(views)) {
    setObjectName(QStringLiteral("frmCFlag"));
    // The name comes from the settings file, whereas the preview's flag below comes from the book
    // in memory.
    const std::string name = GetSetting(iniFile_, CurrencySection(slot_), "Name");
    setWindowTitle(ToQ("Change Currency [" + name + "]"));
    FrameModalDialog(this);

    regions_ = Named(new QTabWidget(this), "tabRegions");
    regions_->setUsesScrollButtons(false);
    // Building the pages also fills flags_, which the tips further down read, so this loop has to
    // run before them.
    for (size_t r = 0; r < FlagRegions().size(); ++r)
        regions_->addTab(BuildRegionPage(int(r)), QString::fromLatin1(FlagRegions()[r].szCaption));

    auto* choice = Named(new QGroupBox(QStringLiteral("Current Choice"), this), "fraCurrentChoice");
    preview_ = Named(new QLabel(choice), "preview");
    preview_->setFixedSize(FlagPictureSize() + QSize(8, 8));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::Panel);
    preview_->setFrameShadow(QFrame::Sunken);
    preview_->setPixmap(FlagPicture(book_[slot_].Flag));
    currentCountry_ = Named(new QLabel(ToQ(name), choice), "lblCurrentCountry");
    // Room is kept for the longest name a user may type, measured in wide letters plus two, so
    // that choosing another currency does not make the label ask for more width.
    currentCountry_->setMinimumWidth(currentCountry_->fontMetrics().horizontalAdvance(
        QString(kMaxUserNameLength + 2, QLatin1Char('M'))));
    auto* choiceLine = new QHBoxLayout(choice);
    choiceLine->addWidget(preview_);
    choiceLine->addWidget(currentCountry_, 1);

    ok_ = Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    ok_->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(choice, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    bottom->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->addWidget(regions_, 1);
    column->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &frmCFlag::OnOK);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The class needs its full name here because the member function HelpTipTimer() hides it
    // inside this class.
    tipTimer_ = new ::moneta::HelpTipTimer(this);
    tipTimer_->setTip(ok_, QStringLiteral("Accept any changes"));
    tipTimer_->setTip(cancel_, QStringLiteral("Cancel Any Changes"));
    tipTimer_->setTip(preview_, QStringLiteral("Currently Selected Custom Flag"));
    // Index 0 is passed over because it is the User Defined button, which has no built-in currency
    // to name. Entries with an empty name get no tip.
    for (int i = 1; i < kFlagCount; ++i)
        if (*BuiltInCurrencies[i].szName)
            tipTimer_->setTip(flags_[i], QString::fromLatin1(BuiltInCurrencies[i].szName));
    tipTimer_->setTipsEnabled(tooltips);
    CenterForm(this);
}

// A framed region stacks its groups as boxes on one page; any other region gets an inner tab for
// each group. The page is made without a parent because addTab in the constructor takes ownership
// of it.
QWidget* frmCFlag::BuildRegionPage(int region) {
    const FlagRegion& entry = FlagRegions()[region];
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    if (entry.bFramed) {
        for (const FlagGroup& group : entry.groups) {
            auto* frame = new QGroupBox(QString::fromLatin1(group.szCaption), page);
            auto* inner = new QVBoxLayout(frame);
            inner->setContentsMargins(4, 4, 4, 4);
            inner->addWidget(BuildFlagGrid(group.flags, frame));
            column->addWidget(frame);
        }
        // The stretch takes up the spare height, so the boxes stay together at the top.
        column->addStretch();
        return page;
    }
    auto* groups = new QTabWidget(page);
    groups->setObjectName(QStringLiteral("tabGroups"));
    groups->setUsesScrollButtons(false);
    for (const FlagGroup& group : entry.groups)
        groups->addTab(BuildFlagGrid(group.flags, groups), QString::fromLatin1(group.szCaption));
    column->addWidget(groups);
    return page;
}

// Buttons fill the grid row by row in the order of the list: with four columns, the flag at
// position 5 lands in row 1, column 1.
QWidget* frmCFlag::BuildFlagGrid(const std::vector<int>& flags, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    for (size_t i = 0; i < flags.size(); ++i)
        grid->addWidget(BuildFlagButton(flags[i], holder), int(i) / kFlagColumns,
                        int(i) % kFlagColumns);
    // Short groups keep their buttons at the top left, as long ones place them.
    for (int c = 0; c < kFlagColumns; ++c) grid->setColumnStretch(c, 1);
    // The division rounds up to the first row without buttons, which takes the spare height. Six
    // flags give (6 + 3) / 4 = 2, and rows 0 and 1 hold the buttons; eight flags give 11 / 4 = 2
    // as well.
    grid->setRowStretch(int(flags.size() + kFlagColumns - 1) / kFlagColumns, 1);
    return holder;
}

// The flag number is an index into flags_ and must be below kFlagCount. Each number should appear
// once in the region table, since a second button for it would replace the first in flags_.
QToolButton* frmCFlag::BuildFlagButton(int flag, QWidget* parent) {
    auto* button = Indexed(new QToolButton(parent), "Flag", flag);
    button->setIcon(FlagPicture(flag));
    button->setIconSize(FlagPictureSize());
    button->setText(ToQ(FlagButtonCaption(flag)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    flags_[flag] = button;
    if (flag == kUserDefinedFlag)
        connect(button, &QToolButton::clicked, this, &frmCFlag::ChooseUserDefined);
    else
        connect(button, &QToolButton::clicked, this, [this, flag] { ChooseFlag(flag); });
    return button;
}

void frmCFlag::ChooseFlag(int flag) {
    // The User Defined entry is refused here too, because it needs a typed name and goes through
    // ChooseUserDefined.
    if (flag <= kUserDefinedFlag || flag >= kFlagCount) return;
    candidate_ = BuiltInCandidate(flag);
    ShowCandidate();
}

// Giving no answer or an empty name leaves the earlier candidate and the preview as they were.
// Only an accepted name replaces them.
void frmCFlag::ChooseUserDefined() {
    for (;;) {
        const auto typed = InputBox(this, kUserNamePrompt, kUserNameTitle);
        if (!typed) return;
        switch (CheckUserName(*typed)) {
            case NameCheck::kEmpty:
                return;
            case NameCheck::kAccepted:
                candidate_ = UserDefinedCandidate(*typed);
                ShowCandidate();
                return;
            case NameCheck::kTooLong:
                ShowMessage(NameTooLongText(*typed), kAppTitle, MB_ICONEXCLAMATION);
                // This leaves the switch and not the loop, so the user is asked again after the
                // message about the length.
                break;
        }
    }
}

void frmCFlag::ShowCandidate() {
    preview_->setPixmap(FlagPicture(candidate_.iFlag));
    currentCountry_->setText(ToQ(candidate_.szName));
}

void frmCFlag::OnOK() {
    // A negative flag marks the candidate as not yet chosen. The dialog still closes as accepted,
    // but neither the book nor the owner's views are touched.
    if (candidate_.iFlag < 0) return accept();  // nothing chosen: nothing changes
    // A copy is needed, not a reference: ApplyCandidate changes the slot, and ApplyRate must still
    // compare with what it held before.
    const CurrencySlot before = book_[slot_];
    ApplyCandidate(book_, slot_, candidate_);
    // Either callback may be empty, hence the tests. The rows are refreshed before ApplyRate so
    // that they already show the new currency while its question is open.
    if (views_.refreshSlots) views_.refreshSlots();
    ApplyRate(before);
    if (views_.recalculate) views_.recalculate();
    accept();
}

void frmCFlag::ApplyRate(const CurrencySlot& before) {
    const double offered = OfferedRate(book_, candidate_);
    // Zero stands for a candidate without a known rate. There is nothing to offer, so the user is
    // told and the slot's rate is cleared.
    if (offered == 0) {
        ShowMessage(kNoRateMessage, kAppTitle, MB_ICONEXCLAMATION);
        ClearSlotRate(book_, slot_);
        return;
    }
    // The relative currency is needed to word the question, because the offered rate is stated
    // against it.
    const int relative = StoredRelativeCurrency(iniFile_);
    const int answer =
        ShowMessage(StoredRateQuestion(offered, candidate_.szName, book_[relative].Name), kAppTitle,
                    MB_YESNO | MB_ICONQUESTION);
    // On No, a slot that already held this same currency is left alone. If the currency has
    // changed, the rate is set from RefusedRate, which is given the earlier slot to work from.
    if (answer == IDYES)
        SetSlotRate(book_, slot_, offered);
    else if (!HoldsCandidate(before, candidate_))
        SetSlotRate(book_, slot_, RefusedRate(before, candidate_));
}

}  // namespace moneta
