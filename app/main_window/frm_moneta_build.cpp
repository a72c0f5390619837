// The controls and menus of the main window.
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/settings_file.h"
#include "app/flags/flag_pictures.h"
#include "app/internet_update/frm_internet_update.h"
#include "app/main_window/amount_box.h"
#include "app/main_window/button_pictures.h"
#include "app/main_window/flag_image.h"
#include "app/main_window/frm_moneta.h"
#include "app/rates/frm_rates.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/panel_3d.h"
#include "app/widgets/spin_button.h"
#include "platform/windir.h"

namespace moneta {
namespace {

/// Control arrays share one name; the element is the "Index" property.
template <typename Widget>
Widget* Indexed(Widget* widget, const char* name, int index) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setProperty("Index", index);
    return widget;
}

template <typename Object>
Object* Named(Object* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QToolButton* PictureButton(const char* name, const QString& caption, const QPixmap& picture,
                           QWidget* parent) {
    auto* button = Named(new QToolButton(parent), name);
    button->setText(caption);
    button->setIcon(picture);
    button->setIconSize(caption.isEmpty() ? picture.size() : picture.size() * 3 / 4);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextUnderIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

/// An entry of a window that this program does not offer yet: shown, not chosen.
QAction* AddLaterEntry(QMenu* menu, const QString& caption, const char* name) {
    QAction* entry = Named(menu->addAction(caption), name);
    entry->setEnabled(false);
    return entry;
}

}  // namespace

void frmMoneta::BuildControls() {
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(BuildInputBar());
    column->addWidget(BuildRows(), 1);
    column->addWidget(BuildButtons());
    setCentralWidget(client);

    editWhichCurrency_ = Named(new QLabel(client), "EditWhichCurrency");
    editWhichCurrency_->hide();
}

QWidget* frmMoneta::BuildInputBar() {
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);

    curFlag_ = Named(new FlagDropTarget(bar), "CurFlag");
    curFlag_->setFixedSize(FlagPictureSize() + QSize(8, 8));
    connect(curFlag_, &FlagDropTarget::slotDropped, this, &frmMoneta::SelectBaseCurrency);
    line->addWidget(curFlag_);

    cboBaseCurrency_ = Named(new QComboBox(bar), "cboBaseCurrency");
    // As wide as a usual name, not as the longest one: a name of 20 characters
    // must not squeeze the amount box (the list itself opens as wide as needed).
    cboBaseCurrency_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboBaseCurrency_->setMinimumContentsLength(11);
    connect(cboBaseCurrency_, &QComboBox::currentIndexChanged, this,
            &frmMoneta::OnBaseCurrencyChanged);
    line->addWidget(cboBaseCurrency_);

    txtInput_ = Named(new AmountBox(bar), "txtInput");
    txtInput_->setAlignment(Qt::AlignRight);
    txtInput_->setMinimumWidth(
        txtInput_->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999")) + 8);
    connect(txtInput_, &QLineEdit::textChanged, this, &frmMoneta::Recalculate);
    line->addWidget(txtInput_, 1);

    for (size_t i = 0; i < kSpinSteps.size(); ++i) {
        const int step = kSpinSteps[i];
        spins_[i] = Indexed(new SpinButton(bar), "spnInputBy1", step);
        connect(spins_[i], &SpinButton::spinUp, this, [this, step] { SpinAmount(step, true); });
        connect(spins_[i], &SpinButton::spinDown, this, [this, step] { SpinAmount(step, false); });
        line->addWidget(spins_[i]);
    }

    cmdClearInput_ = Named(new QToolButton(bar), "cmdClearInput");
    cmdClearInput_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    connect(cmdClearInput_, &QToolButton::clicked, this, &frmMoneta::OnClearInput);
    line->addWidget(cmdClearInput_);

    cmdRunCalc_ = PictureButton("cmdRunCalc", QString(), CalculatorPicture(), bar);
    cmdRunCalc_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cmdRunCalc_->setEnabled(false);  // the calculator is started by a later part of the program
    line->addWidget(cmdRunCalc_);
    return bar;
}

QWidget* frmMoneta::BuildRows() {
    splitter_ = Named(new QSplitter(Qt::Horizontal, this), "ElasticSplitter");
    splitter_->setChildrenCollapsible(false);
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
        r.flag->setFixedWidth(FlagPictureSize().width() + 4);
        r.name = Indexed(new Panel3D(row), "pnlName", i);
        r.name->setMargin(1);
        line->addWidget(r.flag);
        line->addWidget(r.name, 1);
        flagsColumn->addWidget(row, 1);

        r.output = Indexed(new Panel3D(elaOutput_), "pnlOutput", i);
        r.output->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.output->setMargin(1);
        r.output->setMinimumHeight(rowHeight);
        outputColumn->addWidget(r.output, 1);

        for (QWidget* part : {static_cast<QWidget*>(r.flag), static_cast<QWidget*>(r.name),
                              static_cast<QWidget*>(r.output)}) {
            part->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(part, &QWidget::customContextMenuRequested, this,
                    [this, i, part](const QPoint& at) { ShowRowMenu(i, part->mapToGlobal(at)); });
        }
    }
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
    // The online update and the currency chooser come with later windows.
    for (QToolButton* later : {cmdUpdate_, cmdChangeCurrency_}) later->setEnabled(false);
    connect(cmdRates_, &QToolButton::clicked, this, [this] { OpenRateEditor(this); });
    connect(cmdExit_, &QToolButton::pressed, this,
            [this] { cmdExit_->setIcon(DoorPicture(true)); });
    connect(cmdExit_, &QToolButton::released, this,
            [this] { cmdExit_->setIcon(DoorPicture(false)); });
    connect(cmdExit_, &QToolButton::clicked, this, &QWidget::close);
    for (QToolButton* button : {cmdUpdate_, cmdChangeCurrency_, cmdRates_, cmdExit_})
        line->addWidget(button);
    return bar;
}

void frmMoneta::BuildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* change = Named(bar->addMenu(QStringLiteral("Chang&e Currency")), "mnuChangeCurrency");
    for (int i = 0; i < kCurrencyCount; ++i) {
        mnuOptCC_[i] = Indexed(change->addAction(QStringLiteral("&")), "mnuOptCC", i);
        mnuOptCC_[i]->setEnabled(false);  // the currency chooser comes with a later window
    }

    QAction* options = Named(bar->addAction(QStringLiteral("&Options...")), "mnuOptions");
    options->setEnabled(false);

    QMenu* rates = Named(bar->addMenu(QStringLiteral("R&ates")), "mnuRates");
    AddLaterEntry(rates, QStringLiteral("&Download"), "mnuDownload");
    connect(Named(rates->addAction(QStringLiteral("&Edit")), "mnuEdit"), &QAction::triggered, this,
            [this] { OpenRateEditor(this); });
    QAction* internet =
        Named(rates->addAction(QStringLiteral("Update from the &Internet...")), "mnuInternetUpdate");
    connect(internet, &QAction::triggered, this, [this] {
        RunInternetUpdate(this);
        Recalculate();  // the rates in memory may have changed, saved or not
    });

    QMenu* run = Named(bar->addMenu(QStringLiteral("Ru&n")), "mnuRun");
    AddLaterEntry(run, QStringLiteral("Ca&lculator"), "mnuCalculator");
    AddLaterEntry(run, QStringLiteral("&Clipboard"), "mnuClipboard");
    AddLaterEntry(run, QStringLiteral("Control &Panel"), "mnuControlPanel");
    run->addSeparator();
    mnuFlagGame_ = AddLaterEntry(run, QStringLiteral("&Flag Game"), "mnuFlagGame");
    mnuOpenIni_ = AddLaterEntry(run, QStringLiteral("Open &INI File"), "mnuOpenIni");
    AddLaterEntry(run, QStringLiteral("User Defined"), "mnuUserDefined");

    QMenu* help = Named(bar->addMenu(QStringLiteral("&Help")), "mnuHelp");
    AddLaterEntry(help, QStringLiteral("&Contents"), "mnuContents");
    AddLaterEntry(help, QStringLiteral("&Search For Help On..."), "mnuSearch");
    help->addSeparator();
    QMenu* sources =
        Named(help->addMenu(QStringLiteral("&Getting Exchange Rates From...")), "mnuGetting");
    AddLaterEntry(sources, QStringLiteral("&America Online"), "mnuAmericaOnline");
    AddLaterEntry(sources, QStringLiteral("&CompuServe"), "mnuCompuServe");
    AddLaterEntry(sources, QStringLiteral("&Internet"), "mnuInternet");
    AddLaterEntry(help, QStringLiteral("&Warranty Info"), "mnuWarranty");
    QAction* about = Named(help->addAction(QStringLiteral("&About Moneta...")), "mnuAbout");
    connect(about, &QAction::triggered, this, &frmMoneta::OpenAbout);

    mnuRightClick_ = Named(new QMenu(QStringLiteral("Right Click"), this), "mnuRightClick");
    AddLaterEntry(mnuRightClick_, QStringLiteral("&Edit"), "mnuRCEdit");
    AddLaterEntry(mnuRightClick_, QStringLiteral("P&roperties"), "mnuRCProperties");
}

void frmMoneta::ShowOptionalEntries() {
    const QString game = QString::fromStdString(ProgramDirectory()) + QStringLiteral("/flags.exe");
    mnuFlagGame_->setVisible(QFileInfo::exists(game));
    mnuOpenIni_->setVisible(!GetSetting(IniFile, "Moneta", "Show INI").empty());
}

void frmMoneta::BuildTips() {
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
