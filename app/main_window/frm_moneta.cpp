// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window/frm_moneta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <memory>

#include "app/about/frm_about.h"
#include "app/core/currency_settings.h"
#include "app/core/error_report.h"
#include "app/core/message_service.h"
#include "app/core/number_text.h"
#include "app/core/recalculate.h"
#include "app/core/settings_file.h"
#include "app/flags/flag_pictures.h"
#include "app/login/frm_login.h"
#include "app/main_window/amount_box.h"
#include "app/main_window/flag_image.h"
#include "app/main_window/window_placement.h"
#include "app/reminder/frm_rate_reminder.h"
#include "app/services/modal_dialog.h"
#include "app/services/twips.h"
#include "app/tooltip/help_tip.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/welcome/frm_welcome.h"
#include "app/widgets/panel_3d.h"
#include "app/widgets/spin_button.h"
#include "platform/messagebox.h"

namespace moneta {
namespace {

frmMoneta* g_mainWindow = nullptr;

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

frmMoneta::frmMoneta(QWidget* parent) : QMainWindow(parent) {
    g_mainWindow = this;
    setObjectName(QStringLiteral("frmMoneta"));
    setWindowTitle(QStringLiteral("Moneta"));
    BuildControls();
    BuildMenus();
    BuildTips();
    UpdateLeastSize();
}

void frmMoneta::UpdateLeastSize() {
    // Never smaller than the rows need, either: with a large desktop font the
    // least size alone would squeeze the fourteen rows over one another, and a
    // long name in the list would squeeze the amount box.
    layout()->invalidate();
    setMinimumSize(minimumSizeHint().expandedTo(
        QSize(PixelsFromTwips(kMinWindowWidth), PixelsFromTwips(kMinWindowHeight))));
}

frmMoneta::~frmMoneta() {
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

frmMoneta* frmMoneta::Instance() {
    return g_mainWindow;
}

void frmMoneta::Load() {
    auto welcome = std::make_unique<frmWelcome>();
    welcome->ShowAndPaint();

    firstStart_ = StartUp(book_);
    ReadOptions();
    RefreshSlots();
    ShowOptionalEntries();

    int base = StoredBaseCurrency(book_);
    if (!IsSlotIndex(base)) {
        // A hand-edited index names no slot: the list cannot take it.
        ReportError(kErrInvalidPropertyValue, kMainModule, "form load");
        base = book_.base;
    }
    // The default amount goes in first without converting, so that the choice
    // of the base currency converts once: a zero base rate is told once.
    holdRecalculate_ = true;
    txtInput_->setText(ToQ(GetSetting(book_.file, "Moneta", "Default Value")));
    holdRecalculate_ = false;
    SelectBaseCurrency(base);

    welcome.reset();
    RunRateReminderCheck(book_.file, this);
    txtInput_->setFocus();  // the amount is what the user came to type
    show();
}

void frmMoneta::ReadOptions() {
    displayFormat_ = ReadDisplayFormat(book_.file);
    seps_.cDecimal = GetIntlChar("Decimal");
    seps_.cThousand = GetIntlChar("Comma");
    txtInput_->setDecimalSeparator(QChar::fromLatin1(seps_.cDecimal));
    for (Row& row : rows_) row.output->setNumberCaption(QChar::fromLatin1(seps_.cDecimal));
    SetTooltips(GetSettingNumber("Options", "Tooltips", -1, book_.file) != 0);
    ApplyPlacement();
}

void frmMoneta::RefreshSlots() {
    const int selected = cboBaseCurrency_->currentIndex();
    {
        // Refilling the list must not count as a change of the base currency.
        const QSignalBlocker quiet(cboBaseCurrency_);
        cboBaseCurrency_->clear();
        for (const CurrencySlot& slot : book_.currencies) cboBaseCurrency_->addItem(ToQ(slot.Name));
        cboBaseCurrency_->setCurrentIndex(selected);
    }
    for (int i = 0; i < kCurrencyCount; ++i) {
        const QString name = ToQ(book_[i].Name);
        mnuOptCC_[i]->setText(QStringLiteral("&") + name);
        rows_[i].flag->setPixmap(SlotFlag(i));
        rows_[i].flag->setAccessibleName(QStringLiteral("Flag of ") + name);
        rows_[i].name->setText(name);
    }
    if (IsSlotIndex(selected)) curFlag_->setFlag(SlotFlag(selected));
    UpdateLeastSize();
}

QPixmap frmMoneta::SlotFlag(int slot) const {
    return SlotFlagPicture(book_, slot);
}

void frmMoneta::SelectBaseCurrency(int slot) {
    if (!IsSlotIndex(slot)) return;
    if (cboBaseCurrency_->currentIndex() == slot) {
        // The list does not report a selection it already has; run the change all the same.
        OnBaseCurrencyChanged(slot);
        return;
    }
    cboBaseCurrency_->setCurrentIndex(slot);
}

void frmMoneta::OnBaseCurrencyChanged(int index) {
    if (!IsSlotIndex(index)) return;
    book_.base = index;
    curFlag_->setFlag(SlotFlag(index));
    const int marked = MarkedRow();
    if (marked >= 0) {
        rows_[marked].name->setMarked(false);
        rows_[marked].output->setMarked(false);
    }
    rows_[index].name->setMarked(true);
    rows_[index].output->setMarked(true);
    WriteSetting("Moneta", "Base Currency", std::to_string(index), book_.file);
    Recalculate();
}

int frmMoneta::MarkedRow() const {
    for (int i = 0; i < kCurrencyCount; ++i)
        if (rows_[i].name->marked()) return i;
    return -1;
}

void frmMoneta::Recalculate() {
    if (holdRecalculate_) return;
    // A row that cannot be converted keeps what it showed.
    OutputCaptions captions;
    for (int i = 0; i < kCurrencyCount; ++i) captions[i] = rows_[i].output->text().toStdString();
    const RecalcResult result = ::moneta::Recalculate(book_, txtInput_->text().toStdString(),
                                                      book_.base, displayFormat_, seps_, captions);
    switch (result) {
        case RecalcResult::kDone:
        case RecalcResult::kRowOverflow:
            for (int i = 0; i < kCurrencyCount; ++i) rows_[i].output->setText(ToQ(captions[i]));
            break;
        case RecalcResult::kZeroBaseRate:
            ShowMessage(kZeroRateMessage, kZeroRateTitle, MB_ICONINFORMATION);
            return;
        case RecalcResult::kFactorOverflow:
            break;
        case RecalcResult::kBadBase:
            return;  // the base is only ever set to a slot
    }
    // One message for the whole conversion, not one for each row that overflowed.
    const std::string error = RecalcErrorText(result);
    if (!error.empty()) ShowMessage(error, kAppTitle, MB_ICONINFORMATION);
}

void frmMoneta::SpinAmount(int step, bool up) {
    const double value = LeadingNumber(txtInput_->text().toStdString(), seps_.cDecimal);
    const double next = up ? value + step : value - step;
    if (up ? next > kMaxSpunAmount : next < 0) return;
    txtInput_->setText(ToQ(NumberText(next, seps_.cDecimal)));
}

void frmMoneta::OnClearInput() {
    if (txtInput_->text().isEmpty()) {
        Recalculate();
        return;
    }
    txtInput_->clear();  // the change of text recalculates
}

SpinButton* frmMoneta::spnInputBy1(int step) const {
    for (size_t i = 0; i < kSpinSteps.size(); ++i)
        if (kSpinSteps[i] == step) return spins_[i];
    return nullptr;
}

void frmMoneta::SetTooltips(bool on) {
    tipTimer_->setTipsEnabled(on);
}

void frmMoneta::ShowRowMenu(int slot, const QPoint& globalPos) {
    editWhichCurrency_->setText(QString::number(slot));
    mnuRightClick_->popup(globalPos);
}

void frmMoneta::OpenConnection() {
    OpenConnectionWindow(book_, this, [this] { Recalculate(); });
}

void frmMoneta::OpenAbout() {
    RunModalDialog<frmAbout>(this);
}

void frmMoneta::BringToFront() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void frmMoneta::ApplyPlacement() {
    const WindowPlacement placement = ReadWindowPlacement(book_.file);
    // A geometry saved on a screen that is gone (or larger) is brought back onto this one.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const QRect fitted =
        FitToScreens(QRect(PixelsFromTwips(placement.iLeft), PixelsFromTwips(placement.iTop),
                           PixelsFromTwips(placement.iWidth), PixelsFromTwips(placement.iHeight)),
                     screens, minimumSize());
    resize(fitted.size());
    move(fitted.topLeft());
    elasticWidthPixels_ = PixelsFromTwips(placement.iElasticWidth);
    splitter_->setSizes({elasticWidthPixels_, std::max(1, width() - elasticWidthPixels_)});
}

int frmMoneta::ElasticWidthTwips() const {
    // Until the window has been shown the splitter has no real sizes yet.
    return TwipsFromPixels(placementApplied_ ? splitter_->sizes().value(0) : elasticWidthPixels_);
}

void frmMoneta::SavePlacement() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    WindowPlacement placement;
    placement.iTop = TwipsFromPixels(pos().y());
    placement.iLeft = TwipsFromPixels(pos().x());
    placement.iWidth = TwipsFromPixels(width());
    placement.iHeight = TwipsFromPixels(height());
    placement.iElasticWidth = ElasticWidthTwips();
    WriteWindowPlacement(placement, book_.file);
}

void frmMoneta::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placementApplied_) return;
    // The splitter only keeps a width once it has been laid out at its real size.
    placementApplied_ = true;
    const int total = splitter_->width();
    splitter_->setSizes({elasticWidthPixels_, std::max(1, total - elasticWidthPixels_)});
    elasticWidthPixels_ = splitter_->sizes().value(0, elasticWidthPixels_);
}

void frmMoneta::closeEvent(QCloseEvent* event) {
    if (unloading_) return event->accept();
    unloading_ = true;
    SavePlacement();
    ShowTip(QString());
    event->accept();
    // Every other window of the program closes with the main window.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible()) window->close();
    emit unloaded();
}

}  // namespace moneta
