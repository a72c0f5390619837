// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rates/frm_rates.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/change_list.h"
#include "app/core/dates.h"
#include "app/core/help_pages.h"
#include "app/core/message_service.h"
#include "app/core/number_format.h"
#include "app/core/rate_editor.h"
#include "app/core/rate_export.h"
#include "app/core/settings_file.h"
#include "app/flags/flag_pictures.h"
#include "app/main_window/frm_moneta.h"
#include "app/rates/rate_box.h"
#include "app/relative/frm_change_relative.h"
#include "app/services/center_form.h"
#include "app/services/clipboard.h"
#include "app/services/file_dialog.h"
#include "app/services/help_viewer.h"
#include "app/services/modal_dialog.h"
#include "app/services/printer.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/control_names.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {
namespace {

// Edits the exchange rates in one modal window with a row for each currency slot. Load shows book_
// in the boxes and keeps a copy in before_; from then on an accepted keystroke goes straight into
// book_, so OnOK asks about changes already made there, and answering No or cancelling reloads the
// rates. accepted_ holds the last good text of a box, to go back to when the limit is passed, and
// filling_ marks the code's own writes, which OnRateEdited passes over. The open editor is found
// through g_openEditor, set by Load and cleared by the destructor.
frmRates* g_openEditor = nullptr;

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    return Named(new QPushButton(QString::fromLatin1(caption), parent), name);
}

void RecalculateMainWindow() {
    if (frmMoneta* main = frmMoneta::Instance()) main->Recalculate();
}

}  // namespace

// The order is fixed: BuildTips attaches to buttons made by BuildControls, and Load needs both the
// boxes and tipTimer_.
frmRates::frmRates(CurrencyBook& book, QWidget* parent) : QDialog(parent), book_(book) {
    setObjectName(QStringLiteral("frmRates"));
    setWindowTitle(QStringLiteral("Exchange Rates"));
    FrameModalDialog(this);
    BuildControls();
    BuildTips();
    Load();
}

// Clears the pointer just when it is this window's own, so a newer editor that has registered
// itself is still found.
frmRates::~frmRates() {
    // Unloading clears the tag.
    if (g_openEditor == this) g_openEditor = nullptr;
}

frmRates* frmRates::Open() {
    return g_openEditor;
}

void frmRates::BuildControls() {
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(2);
    auto* header = new QLabel(QStringLiteral("Exchange Rates vs 1 Relative Currency"), this);
    header->setAlignment(Qt::AlignRight);
    rows->addWidget(header, 0, 1);
    for (int i = 0; i < kCurrencyCount; ++i) {
        names_[i] = Named(new QLabel(this), "lblCurrencyName");
        names_[i]->setProperty("Index", i);
        boxes_[i] = Named(new RateBox(i, this), "txtRateInput");
        boxes_[i]->setProperty("Index", i);
        boxes_[i]->setDecimalSeparator(QChar::fromLatin1(UserSeparators().cDecimal));
        boxes_[i]->setMinimumWidth(
            boxes_[i]->fontMetrics().horizontalAdvance(QStringLiteral("000000.00000")) + 12);
        names_[i]->setBuddy(boxes_[i]);
        rows->addWidget(names_[i], i + 1, 0);
        rows->addWidget(boxes_[i], i + 1, 1);
        // The lambda keeps this row's pointer by value; the loop's i is gone by the time a key is
        // pressed.
        RateBox* box = boxes_[i];
        connect(box, &QLineEdit::textEdited, this, [this, box] { OnRateEdited(box); });
        connect(box, &RateBox::lockedFocus, this,
                [this] { ShowMessage(kRelativeBoxMessage, kAppTitle, MB_ICONEXCLAMATION); });
    }
    rows->setColumnStretch(0, 1);

    auto* relative = new QGroupBox(QStringLiteral("Relative Currency"), this);
    auto* relativeLine = new QVBoxLayout(relative);
    curFlag_ = Named(new QLabel(relative), "CurFlag");
    curFlag_->setAlignment(Qt::AlignCenter);
    curFlag_->setMinimumSize(FlagPictureSize());
    txtRelativeCurrency_ = Named(new QLabel(relative), "txtRelativeCurrency");
    txtRelativeCurrency_->setAlignment(Qt::AlignCenter);
    txtRelativeCurrency_->setWordWrap(true);
    cmdChange_ = Button("cmdRelativeCurrencyChange", "Change", relative);
    relativeLine->addWidget(curFlag_);
    relativeLine->addWidget(txtRelativeCurrency_);
    relativeLine->addWidget(cmdChange_);
    connect(cmdChange_, &QPushButton::clicked, this, &frmRates::OnChangeRelative);

    cmdOK_ = Button("cmdOK", "&OK", this);
    cmdCancel_ = Button("cmdCancel", "Cancel", this);
    cmdHelp_ = Button("cmdHelp", "&Help", this);
    cmdReset_ = Button("cmdResetRates", "&Reset", this);
    cmdCopy_ = Button("cmdCopy", "&Copy", this);
    cmdPrint_ = Button("cmdPrintReport", "&Print", this);
    for (QPushButton* button : {cmdOK_, cmdCancel_, cmdHelp_, cmdReset_, cmdCopy_, cmdPrint_})
        button->setAutoDefault(false);  // Enter in a box moves on; it does not press a button
    connect(cmdOK_, &QPushButton::clicked, this, &frmRates::OnOK);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmRates::OnCancel);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kHelpRates); });
    connect(cmdReset_, &QPushButton::clicked, this, &frmRates::OnReset);
    connect(cmdCopy_, &QPushButton::clicked, this, &frmRates::OnCopy);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmRates::OnPrint);

    auto* side = new QVBoxLayout;
    side->addWidget(relative);
    side->addSpacing(8);
    for (QPushButton* button : {cmdOK_, cmdCancel_, cmdHelp_}) side->addWidget(button);
    side->addSpacing(8);
    for (QPushButton* button : {cmdReset_, cmdCopy_, cmdPrint_}) side->addWidget(button);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addLayout(rows, 1);
    body->addSpacing(8);
    body->addLayout(side);

    txtDateStamp_ = Named(new QLabel(this), "txtDateStamp");
    lblLastUpdate_ =
        Named(new QLabel(QString::fromLatin1(kBuiltInRatesDate), this), "lblLastUpdate");
    lblLastUpdate_->hide();

    auto* column = new QVBoxLayout(this);
    column->addLayout(body, 1);
    column->addWidget(txtDateStamp_);
}

void frmRates::BuildTips() {
    tipTimer_ = new ::moneta::HelpTipTimer(this);
    tipTimer_->setTip(cmdCopy_,
                      QStringLiteral("Copy names/rates to clipboard in spreadsheet format"));
    tipTimer_->setTip(cmdPrint_, QStringLiteral("Print currency report"));
    tipTimer_->setTip(cmdReset_, QStringLiteral("Restore original internal rates"));
    tipTimer_->setTip(cmdOK_, QStringLiteral("Accept or cancel changes"));
    tipTimer_->setTip(cmdCancel_, QStringLiteral("Cancel Any Changes"));
    tipTimer_->setTip(cmdChange_, QStringLiteral("Change Relative Currency"));
    tipTimer_->setTip(cmdHelp_, QStringLiteral("Get Help with this Screen"));
}

void frmRates::Load() {
    g_openEditor = this;
    setProperty("Tag", QStringLiteral("Y"));
    // Tips are off for a 0 alone; the fallback of -1 counts as on.
    tipTimer_->setTipsEnabled(GetSettingNumber("Options", "Tooltips", -1, book_.file) != 0);
    txtDateStamp_->setText(ToQ(DateStampText(book_.file)));
    FillRows();
    // Copied after FillRows, because ShowRate replaces the rates with what the boxes show; a copy
    // taken earlier would differ from book_ by that rounding before the user had typed anything.
    before_ = book_;
    ShowRelativeCurrency();
    // Needs the locks set by ShowRelativeCurrency just above: with slot 0 as the relative
    // currency, slot 1 gets the focus.
    for (RateBox* box : boxes_) {
        if (!box->locked()) {
            box->setFocus();
            break;
        }
    }
    CenterForm(this);
}

void frmRates::FillRows() {
    for (int i = 0; i < kCurrencyCount; ++i) {
        names_[i]->setText(ToQ(book_[i].Name));
        ShowRate(i);
    }
}

// Shows one rate and then reads it back: the text in the box, not the number given, decides what
// book_ keeps, and accepted_ takes that same text for OnRateEdited to return to.
void frmRates::ShowRate(int slot) {
    filling_ = true;
    boxes_[slot]->setText(ToQ(Format(book_[slot].Rate, kRateBoxFormat)));
    filling_ = false;
    accepted_[slot] = boxes_[slot]->text();
    // The table keeps what the box shows, as after a keystroke; a rate that
    // came from the file or an update above the limit is kept all the same.
    book_[slot].Rate = JudgeRateText(boxes_[slot]->text().toStdString(), UserSeparators()).rate;
}

void frmRates::ShowRelativeCurrency() {
    txtRelativeCurrency_->setText(ToQ(book_.RelativeName()));
    curFlag_->setPixmap(SlotFlagPicture(book_, book_.relative));
    // Goes through every box, not just the new one, so the former relative currency's box is
    // unlocked as the new one is locked.
    for (RateBox* box : boxes_) box->setLocked(box->slot() == book_.relative);
}

void frmRates::OnRateEdited(RateBox* box) {
    if (filling_) return;
    const RateEntry entry = JudgeRateText(box->text().toStdString(), UserSeparators());
    const int slot = box->slot();
    if (entry.overLimit) {
        ShowMessage(RateLimitMessage(book_.RelativeName()), kRateLimitTitle, MB_ICONEXCLAMATION);
        // Takes back what was just typed (one Backspace for a key; for a pasted
        // text a Backspace would leave the rest over the limit, one message each).
        const int caret =
            box->cursorPosition() - static_cast<int>(box->text().size() - accepted_[slot].size());
        // The caret steps back by the characters the edit added: with 1234 accepted, a refused 5
        // typed after the 1 gives 15234 and caret 2, and 2 - (5 - 4) puts it back at 1. max keeps
        // the result from going below 0.
        filling_ = true;
        box->setText(accepted_[slot]);
        box->setCursorPosition(std::max(0, caret));
        filling_ = false;
        return;
    }
    accepted_[slot] = box->text();
    book_[slot].Rate = entry.rate;
}

void frmRates::OnOK() {
    const std::string list = EditorChangeList(book_);
    // With nothing changed the window closes with no question, no save and no recalculation.
    if (list.empty()) return accept();
    // Yes saves, No drops the edits, and both close the window; another answer leaves the window
    // and book_ as they are.
    const int answer =
        ShowMessage(SaveChangesQuestion(list), kChangesTitle, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDYES) {
        // Asked before anything is written: the rates and the date are one save.
        const bool withDate = ShowMessage(SaveDateQuestion(DateText(Today())), kDateTitle,
                                          MB_YESNO | MB_ICONQUESTION) == IDYES;
        SaveRates(book_, before_, withDate);
        before_ = book_;
    } else if (answer == IDNO) {
        ReloadRates(book_);
    } else {
        return;  // back to the editor
    }
    RecalculateMainWindow();
    accept();
}

// Gives up the edits without asking. They are already in book_, so closing alone would leave them
// there; the reload is what undoes them.
void frmRates::OnCancel() {
    ReloadRates(book_);
    RecalculateMainWindow();
    // Names the base class because the override below calls this method, and a plain reject()
    // would call itself without end.
    QDialog::reject();
}

// Qt calls reject for Escape and for the window's close button, so both take the same path as
// Cancel.
void frmRates::reject() {
    OnCancel();
}

void frmRates::OnReset() {
    // No is the default button, so a hasty Enter leaves the rates alone.
    if (ShowMessage(ResetQuestion(), kResetTitle, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
        return;
    ResetRates(book_);
    before_ = book_;
    ShowRelativeCurrency();
    txtDateStamp_->setText(
        ToQ(std::string("Exchange rates last updated on: ") + kBuiltInRatesDate));
    for (int i = 0; i < kCurrencyCount; ++i) {
        names_[i]->clear();
        boxes_[i]->clear();
    }
    // Fills the rows again from the reset book; through ShowRate this also renews accepted_, which
    // would otherwise hold the texts from before the reset.
    FillRows();
    ShowMessage(kResetDoneMessage, kAppTitle, MB_ICONINFORMATION);
    // The message has to come first, because nothing after this call runs when it ends the
    // program.
    EndProgram(0);
    accept();  // reached only where ending the program is left to the caller (tests)
}

void frmRates::OnCopy() {
    if (ShowMessage(ClipboardQuestion(book_), kCopyTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The text is made from book_, so edits not yet saved are in it.
    SetClipboardText(ClipboardText(book_, DateText(Today())));
    ShowMessage(kCopyDoneMessage, kCopyTitle, MB_ICONINFORMATION);
}

// The preview doubles as the question. After Yes the report goes to the default printer or, where
// there is none, to a PDF file the user names.
void frmRates::OnPrint() {
    if (ShowMessage(ReportPreview(book_, book_.RelativeName()), kReportTitle, MB_YESNO) != IDYES)
        return;
    const std::vector<ReportLine> report = CurrentReport(book_);
    if (HasDefaultPrinter()) {
        if (!PrintOnDefaultPrinter(report, kReportIndent))
            ShowMessage(kPrintErrorMessage, kPrintErrorTitle, MB_OK);
        // A failed print ends here too: the PDF is offered for a missing printer, not for a failed
        // one.
        return;
    }
    if (ShowMessage(kNoPrinterQuestion, kReportTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::string start = (QDir::homePath() + QStringLiteral("/rates.pdf")).toStdString();
    std::optional<std::string> path =
        AskSaveFileName(this, "Save Report as PDF", start, "PDF files (*.pdf)");
    if (!path) return;
    // A name that has an ending keeps it: rates becomes rates.pdf, rates.txt stays rates.txt.
    if (QFileInfo(QString::fromStdString(*path)).suffix().isEmpty()) {
        *path += ".pdf";
        // The dialog saw the name before .pdf was added, so a file under the longer name has to be
        // asked about here, with No as the default.
        if (QFileInfo::exists(QString::fromStdString(*path)) &&
            ShowMessage(ReplacePdfQuestion(*path), kReportTitle,
                        MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return;
    }
    if (const std::string error = SaveReportPdf(report, *path); !error.empty())
        ShowMessage(std::string(kPrintErrorMessage) + "\n\n" + error, kPrintErrorTitle, MB_OK);
}

void frmRates::OnChangeRelative() {
    RunModalDialog<frmChangeRelative>(book_, this);
}

void OpenRateEditor(CurrencyBook& book, QWidget* parent) {
    // Saving and reloading happen in the window's own OnOK and OnCancel, so no result is looked at
    // here.
    RunModalDialog<frmRates>(book, parent);
}

}  // namespace moneta
