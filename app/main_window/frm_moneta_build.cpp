// SPDX-License-Identifier: GPL-3.0-or-later
// The controls and menus of the main window.
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/change_currency/currency_editing.h"
#include "app/core/external_programs.h"
#include "app/core/help_pages.h"
#include "app/core/settings_file.h"
#include "app/flags/flag_pictures.h"
#include "app/history_window/open_history.h"
#include "app/internet_update/frm_internet_update.h"
#include "app/main_window/amount_box.h"
#include "app/main_window/button_pictures.h"
#include "app/main_window/flag_image.h"
#include "app/main_window/frm_moneta.h"
#include "app/options/frm_options.h"
#include "app/rates/frm_rates.h"
#include "app/run_menu/run_programs.h"
#include "app/services/help_viewer.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/control_names.h"
#include "app/widgets/panel_3d.h"
#include "app/widgets/spin_button.h"
#include "platform/windir.h"

namespace moneta {
namespace {

// An empty caption selects the picture-only form, which the calculator button uses; the buttons of
// the bottom bar pass a caption and get it under a smaller picture. The parent owns the returned
// button.
QToolButton* PictureButton(const char* name, const QString& caption, const QIcon& picture,
                           QWidget* parent) {
    auto* button = Named(new QToolButton(parent), name);
    button->setText(caption);
    button->setIcon(picture);
    const QSize side = ButtonPictureSize();
    // Three quarters of the size leaves room for the caption below. Multiplying before dividing
    // keeps whole pixels where possible: a side of 32 gives 96, then 24.
    button->setIconSize(caption.isEmpty() ? side : side * 3 / 4);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextUnderIcon);
    // Expanding width lets buttons placed side by side share the whole bar; a caller that wants a
    // tight button has to set the policy again afterwards.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

/// An entry that runs handler when chosen.
template <typename Handler>
QAction* AddEntry(QMenu* menu, const QString& caption, const char* name, Handler handler) {
    QAction* entry = Named(menu->addAction(caption), name);
    // The menu is the context object, so the connection ends with the menu. Handlers that capture
    // the window rely on this, since the menus here belong to the window and go away with it.
    QObject::connect(entry, &QAction::triggered, menu, handler);
    return entry;
}

}  // namespace

// Has to run before BuildTips, which hands the control pointers set here to the tip timer, and
// before anything that touches rows_ or the list. The three bars start as children of the window
// and move under client when the column takes them in. Only the rows get a stretch factor, so
// extra window height goes to them.
void frmMoneta::BuildControls() {
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(BuildInputBar());
    column->addWidget(BuildRows(), 1);
    column->addWidget(BuildButtons());
    setCentralWidget(client);

    // Never shown and in no layout: it stores, as text, the slot whose row was last right-clicked.
    // ShowRowMenu writes it and the entries of the pop-up menu read it back.
    editWhichCurrency_ = Named(new QLabel(client), "EditWhichCurrency");
    editWhichCurrency_->hide();
}

QWidget* frmMoneta::BuildInputBar() {
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);

    curFlag_ = Named(new FlagDropTarget(bar), "CurFlag");
    curFlag_->setAccessibleName(QStringLiteral("Flag of the base currency"));
    curFlag_->setFixedSize(FlagPictureSize() + QSize(8, 8));
    // The drop goes through the list rather than straight to OnBaseCurrencyChanged, so the list,
    // the flag, the marked row and the stored setting stay in step.
    connect(curFlag_, &FlagDropTarget::slotDropped, this, &frmMoneta::SelectBaseCurrency);
    line->addWidget(curFlag_);

    cboBaseCurrency_ = Named(new QComboBox(bar), "cboBaseCurrency");
    cboBaseCurrency_->setAccessibleName(QStringLiteral("Base Currency"));
    // As wide as the longest name of the table, so every name shows whole; the
    // amount box takes what the window has beyond it.
    cboBaseCurrency_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Connected while the list is still empty, so nothing runs before the rows exist. An index of
    // -1, sent when a list loses its selection, is turned away by the slot check in
    // OnBaseCurrencyChanged; a refill in RefreshSlots blocks the signal altogether.
    connect(cboBaseCurrency_, &QComboBox::currentIndexChanged, this,
            &frmMoneta::OnBaseCurrencyChanged);
    line->addWidget(cboBaseCurrency_);

    txtInput_ = Named(new AmountBox(bar), "txtInput");
    txtInput_->setAccessibleName(QStringLiteral("Amount"));
    txtInput_->setAlignment(Qt::AlignRight);
    txtInput_->setMinimumWidth(
        txtInput_->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999")) + 8);
    // textChanged also fires for setText and clear, so SpinAmount and OnClearInput need no call of
    // their own after changing the text. It stays silent when the text is the same, which is why
    // OnClearInput recalculates directly for an empty box. Load sets holdRecalculate_ to keep this
    // connection from converting too early.
    connect(txtInput_, &QLineEdit::textChanged, this, &frmMoneta::Recalculate);
    line->addWidget(txtInput_, 1);

    for (size_t i = 0; i < kSpinSteps.size(); ++i) {
        const int step = kSpinSteps[i];
        // The element stored with the button is its step (1, 10, 100, 1000), not its position in
        // spins_; spnInputBy1 looks buttons up by step as well.
        spins_[i] = Indexed(new SpinButton(bar), "spnInputBy1", step);
        spins_[i]->setAccessibleName(QStringLiteral("Change amount by %1").arg(step));
        spins_[i]->setArrowNames(QStringLiteral("Raise amount by %1").arg(step),
                                 QStringLiteral("Lower amount by %1").arg(step));
        // step is captured by value because the handler outlives the loop. A step that would leave
        // the range is dropped, not clamped: with 5 in the box, lowering by 10 gives -5, so the
        // box keeps 5, while raising by 10 gives 15.
        connect(spins_[i], &SpinButton::spinUp, this, [this, step] { SpinAmount(step, true); });
        connect(spins_[i], &SpinButton::spinDown, this, [this, step] { SpinAmount(step, false); });
        line->addWidget(spins_[i]);
    }

    cmdClearInput_ = Named(new QToolButton(bar), "cmdClearInput");
    cmdClearInput_->setIcon(ClearPicture());
    cmdClearInput_->setAccessibleName(QStringLiteral("Clear amount"));
    connect(cmdClearInput_, &QToolButton::clicked, this, &frmMoneta::OnClearInput);
    line->addWidget(cmdClearInput_);

    cmdRunCalc_ = PictureButton("cmdRunCalc", QString(), CalculatorPicture(), bar);
    // Overrides the expanding width from PictureButton; otherwise the button would compete with
    // the amount box for the spare width of the bar.
    cmdRunCalc_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cmdRunCalc_->setAccessibleName(QStringLiteral("Calculator"));
    // The handler reads book_.file at the click. The book is only filled in Load, after the
    // controls are built, so a copy taken here would be too early.
    connect(cmdRunCalc_, &QToolButton::clicked, this,
            [this] { RunProgramEntry(RunEntry::kCalculator, book_.file); });
    line->addWidget(cmdRunCalc_);
    return bar;
}

// Builds one row per slot: the flag and name go into the left pane, the amount into the right one,
// and rows_[i] ties them together. The index i is the slot number throughout, in the drop, the
// menu and the captions.
QWidget* frmMoneta::BuildRows() {
    splitter_ = Named(new QSplitter(Qt::Horizontal, this), "ElasticSplitter");
    splitter_->setChildrenCollapsible(false);
    // Creating a widget with the splitter as parent adds it as the next pane, so this order makes
    // the flags pane number 0. ApplyPlacement, showEvent and ElasticWidthTwips all take the first
    // size to be that pane's width.
    elaFlags_ = Named(new QWidget(splitter_), "elaFlags");
    elaOutput_ = Named(new QWidget(splitter_), "elaOutput");
    auto* flagsColumn = new QVBoxLayout(elaFlags_);
    auto* outputColumn = new QVBoxLayout(elaOutput_);
    for (QVBoxLayout* pane : {flagsColumn, outputColumn}) {
        pane->setContentsMargins(0, 0, 0, 0);
        pane->setSpacing(1);
    }

    // Every row has the same least height in both panes, so the two columns line up.
    // Kept small so that all fourteen fit into the smallest window.
    const int rowHeight = std::max(FlagPictureSize().height(), fontMetrics().height() + 4);
    for (int i = 0; i < kCurrencyCount; ++i) {
        auto* row = new QWidget(elaFlags_);
        row->setMinimumHeight(rowHeight);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        Row& r = rows_[i];
        r.flag = Indexed(new FlagImage(i, row), "ImgFlag", i);
        // A fixed width makes all names start at the same horizontal position, whatever the flag
        // picture.
        r.flag->setFixedWidth(FlagPictureSize().width() + 4);
        r.name = Indexed(new Panel3D(row), "pnlName", i);
        r.name->setMargin(1);
        // The signal brings the row the drag began on; i, captured by value, is the row it was
        // dropped on. Dragging flag 2 onto flag 5 calls SwapRows with 2 and 5.
        connect(r.flag, &FlagImage::rowDropped, this,
                [this, i](int source) { SwapRows(*this, source, i); });
        line->addWidget(r.flag);
        line->addWidget(r.name, 1);
        flagsColumn->addWidget(row, 1);

        r.output = Indexed(new Panel3D(elaOutput_), "pnlOutput", i);
        r.output->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.output->setMargin(1);
        r.output->setMinimumHeight(rowHeight);
        // The stretch factor of 1 matches the one given to the row in the flags column. Together
        // with equal spacing and least height it keeps both panes aligned as the window grows, so
        // change these in both columns or in neither.
        outputColumn->addWidget(r.output, 1);

        for (QWidget* part : {static_cast<QWidget*>(r.flag), static_cast<QWidget*>(r.name),
                              static_cast<QWidget*>(r.output)}) {
            // With this policy the widget emits customContextMenuRequested instead of handling the
            // request itself. The position arrives in the coordinates of the part that was
            // clicked, so that same part must map it to the screen before the menu pops up.
            part->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(part, &QWidget::customContextMenuRequested, this,
                    [this, i, part](const QPoint& at) { ShowRowMenu(i, part->mapToGlobal(at)); });
        }
    }
    // When the window is resized, the flags pane keeps its width and the amounts take the
    // difference. The width the user chose with the splitter is what SavePlacement stores.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    return splitter_;
}

QWidget* frmMoneta::BuildButtons() {
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    cmdUpdate_ = PictureButton("cmdUpdate", QStringLiteral("&Update"), UpdatePicture(), bar);
    cmdChangeCurrency_ = PictureButton("cmdChangeCurrency", QStringLiteral("Change &Currency"),
                                       ChangeCurrencyPicture(), bar);
    cmdRates_ = PictureButton("cmdRates", QStringLiteral("&Rates"), RatesPicture(), bar);
    cmdExit_ = PictureButton("cmdExit", QStringLiteral("E&xit"), DoorPicture(false), bar);
    connect(cmdChangeCurrency_, &QToolButton::clicked, this, [this] { ChooseSlotToEdit(*this); });
    connect(cmdUpdate_, &QToolButton::clicked, this, &frmMoneta::OpenConnection);
    connect(cmdRates_, &QToolButton::clicked, this, [this] { OpenRateEditor(book_, this); });
    // The picture changes while the button is held down. Qt emits released before clicked, so the
    // normal picture is back by the time the window closes.
    connect(cmdExit_, &QToolButton::pressed, this,
            [this] { cmdExit_->setIcon(DoorPicture(true)); });
    connect(cmdExit_, &QToolButton::released, this,
            [this] { cmdExit_->setIcon(DoorPicture(false)); });
    // Closing through QWidget::close runs closeEvent, which saves the placement, closes the other
    // windows and emits unloaded; quitting directly would skip that.
    connect(cmdExit_, &QToolButton::clicked, this, &QWidget::close);
    // This list, not the order of creation above, decides how the buttons stand from left to
    // right.
    for (QToolButton* button : {cmdUpdate_, cmdChangeCurrency_, cmdRates_, cmdExit_})
        line->addWidget(button);
    return bar;
}

void frmMoneta::BuildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* change = Named(bar->addMenu(QStringLiteral("Chang&e Currency")), "mnuChangeCurrency");
    for (int i = 0; i < kCurrencyCount; ++i) {
        // The caption is a placeholder; RefreshSlots sets it to "&" plus the currency name once
        // the table is loaded and again after later changes, so the first letter of the name
        // becomes the access key.
        mnuOptCC_[i] = Indexed(change->addAction(QStringLiteral("&")), "mnuOptCC", i);
        connect(mnuOptCC_[i], &QAction::triggered, this, [this, i] { EditSlot(*this, i); });
    }

    QAction* options = Named(bar->addAction(QStringLiteral("&Options...")), "mnuOptions");
    connect(options, &QAction::triggered, this, [this] { RunOptionsWindow(*this); });

    QMenu* rates = Named(bar->addMenu(QStringLiteral("R&ates")), "mnuRates");
    QAction* download = Named(rates->addAction(QStringLiteral("&Download")), "mnuDownload");
    connect(download, &QAction::triggered, this, &frmMoneta::OpenConnection);
    connect(Named(rates->addAction(QStringLiteral("&Edit")), "mnuEdit"), &QAction::triggered, this,
            [this] { OpenRateEditor(book_, this); });
    QAction* internet = Named(rates->addAction(QStringLiteral("Update from the &Internet...")),
                              "mnuInternetUpdate");
    connect(internet, &QAction::triggered, this, [this] {
        RunInternetUpdate(book_, this);
        Recalculate();  // the rates in memory may have changed, saved or not
    });
    connect(Named(rates->addAction(QStringLiteral("&History...")), "mnuHistory"),
            &QAction::triggered, this, [this] { OpenHistoryWindow(book_, this); });

    QMenu* run = Named(bar->addMenu(QStringLiteral("Ru&n")), "mnuRun");
    // Returns a new handler for each entry. The handler holds its own copies of this and entry, so
    // it stays valid after runs goes out of scope at the end of the method.
    auto runs = [this](RunEntry entry) {
        return [this, entry] { RunProgramEntry(entry, book_.file); };
    };
    AddEntry(run, QStringLiteral("Ca&lculator"), "mnuCalculator", runs(RunEntry::kCalculator));
    AddEntry(run, QStringLiteral("&Clipboard"), "mnuClipboard", runs(RunEntry::kClipboard));
    AddEntry(run, QStringLiteral("Control &Panel"), "mnuControlPanel",
             runs(RunEntry::kControlPanel));
    run->addSeparator();
    // This entry and the next are kept in fields because ShowOptionalEntries decides later whether
    // they are visible.
    mnuFlagGame_ =
        AddEntry(run, QStringLiteral("&Flag Game"), "mnuFlagGame", runs(RunEntry::kFlagGame));
    mnuOpenIni_ =
        AddEntry(run, QStringLiteral("Open &INI File"), "mnuOpenIni", runs(RunEntry::kOpenIni));
    AddEntry(run, QStringLiteral("User Defined"), "mnuUserDefined", runs(RunEntry::kUserDefined));

    QMenu* help = Named(bar->addMenu(QStringLiteral("&Help")), "mnuHelp");
    auto helps = [this](int topic) { return [this, topic] { ShowHelpTopic(this, topic); }; };
    AddEntry(help, QStringLiteral("&Contents"), "mnuContents", helps(kHelpContents));
    AddEntry(help, QStringLiteral("&Search For Help On..."), "mnuSearch",
             [this] { ShowHelpSearch(this); });
    help->addSeparator();
    QMenu* sources =
        Named(help->addMenu(QStringLiteral("&Getting Exchange Rates From...")), "mnuGetting");
    AddEntry(sources, QStringLiteral("&America Online"), "mnuAmericaOnline",
             helps(kHelpAmericaOnline));
    AddEntry(sources, QStringLiteral("&CompuServe"), "mnuCompuServe", helps(kHelpCompuServe));
    AddEntry(sources, QStringLiteral("&Internet"), "mnuInternet", helps(kHelpInternet));
    AddEntry(help, QStringLiteral("&Warranty Info"), "mnuWarranty", helps(kHelpWarranty));
    QAction* about = Named(help->addAction(QStringLiteral("&About Moneta...")), "mnuAbout");
    connect(about, &QAction::triggered, this, &frmMoneta::OpenAbout);

    mnuRightClick_ = Named(new QMenu(QStringLiteral("Right Click"), this), "mnuRightClick");
    // Evaluated when an entry is chosen, not when the menu is built, so it yields the row of the
    // latest right-click. An empty label would read as 0, the first row; ShowRowMenu avoids that
    // by writing the slot before it opens the menu.
    auto editedRow = [this] { return editWhichCurrency_->text().toInt(); };
    AddEntry(mnuRightClick_, QStringLiteral("&Copy Value to Clipboard"), "mnuRCCopy",
             [this, editedRow] { CopyRowValue(*this, editedRow()); });
    AddEntry(mnuRightClick_, QStringLiteral("C&hange Currency"), "mnuRCChange",
             [this, editedRow] { EditSlot(*this, editedRow()); });
    mnuRightClick_->addSeparator();
    AddEntry(mnuRightClick_, QStringLiteral("P&roperties"), "mnuRCProperties",
             [this, editedRow] { ShowRowProperties(book_, editedRow()); });
}

// Needs the menus from BuildMenus and the settings file named in the book, so Load calls it after
// StartUp.
void frmMoneta::ShowOptionalEntries() {
    mnuFlagGame_->setVisible(FlagGameInstalled());
    // Any non-empty value shows the entry, even "0"; only a missing or empty one hides it.
    mnuOpenIni_->setVisible(!GetSetting(book_.file, "Moneta", "Show INI").empty());
}

// Runs after BuildControls, whose pointers it registers. Whether tips appear is decided
// separately, when ReadOptions passes the stored option to SetTooltips.
void frmMoneta::BuildTips() {
    // The qualified name is required: inside the class, HelpTipTimer means the accessor method and
    // hides the type.
    tipTimer_ = new ::moneta::HelpTipTimer(this);
    tipTimer_->setTip(cmdUpdate_, QStringLiteral("Download rates from CompuServe"));
    tipTimer_->setTip(cmdChangeCurrency_, QStringLiteral("Change a currency"));
    tipTimer_->setTip(cmdExit_, QStringLiteral("Exit Moneta"));
    tipTimer_->setTip(cmdRates_, QStringLiteral("Copy/Edit/Print Exchange Rates"));
    tipTimer_->setTip(cboBaseCurrency_, QStringLiteral("Base Currency"));
    tipTimer_->setTip(txtInput_, QStringLiteral("Enter Amount"));
    for (size_t i = 0; i < kSpinSteps.size(); ++i)
        tipTimer_->setTip(spins_[i], QStringLiteral("Change amount by %1").arg(kSpinSteps[i]));
}

}  // namespace moneta
