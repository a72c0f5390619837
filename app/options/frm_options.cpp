// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options/frm_options.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/core/external_programs.h"
#include "app/core/help_pages.h"
#include "app/core/message_service.h"
#include "app/core/number_format.h"
#include "app/core/settings_file.h"
#include "app/main_window/frm_moneta.h"
#include "app/services/center_form.h"
#include "app/services/file_dialog.h"
#include "app/services/help_viewer.h"
#include "app/services/modal_dialog.h"
#include "app/services/program_start.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/control_names.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"

namespace moneta {
namespace {

// Programs on this system carry no extension, so every file is offered first;
// the old extensions still name the old kinds of program.
constexpr const char* kProgramFilter =
    "All Files(*.*) (*);;Programs (*.EXE *.COM *.PIF *.BAT *.exe *.com *.pif *.bat)";
// A value below 1 gives the leading-zero switch a zero to show or drop in the example label, and
// with just two decimals (0.45) a format with more places has trailing zeros to show as well.
constexpr double kExampleValue = 45.0 / 100.0;

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

/// The folder a file dialog starts in: that of the program in the box when it
/// exists, else the folder where the system keeps its programs.
std::string StartFolder(const QString& path) {
    // The whole trimmed text is taken as one file name, so a command with arguments, such as
    // /usr/bin/bc -l, is not found as a file and leads to the fallback folder.
    const QFileInfo info(path.trimmed());
    // An existing folder passes the test too, and absolutePath then answers the folder above it:
    // /opt/tools starts the dialog in /opt.
    if (!path.trimmed().isEmpty() && info.exists()) return info.absolutePath().toStdString();
    return QDir(QStringLiteral("/usr/bin")).exists() ? "/usr/bin" : std::string();
}

QGroupBox* Frame(const char* caption, QWidget* parent) {
    return new QGroupBox(QString::fromLatin1(caption), parent);
}

/// A page holding frame at its top.
QWidget* Page(QGroupBox* frame) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    frame->setParent(page);
    column->addWidget(frame);
    column->addStretch();
    return page;
}

}  // namespace

frmOptions::frmOptions(OptionsState options, std::string iniFile, QWidget* parent)
    : QDialog(parent), options_(std::move(options)), iniFile_(std::move(iniFile)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    FrameModalDialog(this);

    tabs_ = Named(new QTabWidget(this), "tabOptions");
    tabs_->setUsesScrollButtons(false);  // every page's tab stays in sight
    tabs_->addTab(BuildFormattingPage(), QStringLiteral("&Formatting"));
    tabs_->addTab(BuildPathsPage(), QStringLiteral("File &Paths"));
    tabs_->addTab(BuildDefaultsPage(), QStringLiteral("&Default Values"));
    tabs_->addTab(BuildTooltipsPage(), QStringLiteral("&Tooltips"));
    tabs_->addTab(BuildPromptingPage(), QStringLiteral("P&rompting"));

    ok_ = Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    help_ = Named(new QPushButton(QStringLiteral("&Help"), this), "cmdHelp");
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(help_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs_, 1);
    column->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &frmOptions::OnOK);
    connect(help_, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kHelpOptions); });

    // BuildTips must run before ShowOptions: ticking the tooltip option there fires the lambda
    // from BuildTooltipsPage, which calls tipTimer_, and that is null until BuildTips creates it.
    BuildTips();
    ShowOptions();
    CenterForm(this);
}

QWidget* frmOptions::BuildFormattingPage() {
    QGroupBox* frame = Frame("Numeric Output Format", nullptr);
    zeroLeading_ =
        Named(new QCheckBox(QStringLiteral("Show Leading Zero"), frame), "ChkZeroLeading");
    zeroTrailing_ =
        Named(new QCheckBox(QStringLiteral("Show Trailing Zeros"), frame), "ChkZeroTrailing");
    example_ = Named(new QLabel(frame), "LblFormatExample");
    example_->setMinimumWidth(120);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(zeroLeading_, 0, 0, 1, 2);
    grid->addWidget(zeroTrailing_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Example:"), frame), 2, 0);
    grid->addWidget(example_, 2, 1);
    grid->setColumnStretch(1, 1);
    // toggled reports changes made by code as well as by clicks, so a setChecked on these boxes
    // rewrites options_.szFormat unless their signals are blocked, as ShowOptions does.
    connect(zeroLeading_, &QCheckBox::toggled, this, &frmOptions::OnLeadingZero);
    connect(zeroTrailing_, &QCheckBox::toggled, this, &frmOptions::OnTrailingZeros);
    return Page(frame);
}

QWidget* frmOptions::BuildPathsPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The widget pointers are passed by reference so that one lambda can fill the calculator's and
    // the user program's members; the connections below need them set, so both calls come first.
    auto addPathFrame = [&](const char* caption, QLineEdit*& box, const char* boxName,
                            QPushButton*& browse, const char* browseName, QPushButton*& test,
                            const char* testCaption, const char* testName) {
        QGroupBox* frame = Frame(caption, page);
        box = Named(new QLineEdit(frame), boxName);
        box->setMinimumWidth(220);
        browse = Named(new QPushButton(QStringLiteral("..."), frame), browseName);
        browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
        test = Named(new QPushButton(QString::fromLatin1(testCaption), frame), testName);
        auto* line = new QHBoxLayout(frame);
        line->addWidget(box, 1);
        line->addWidget(browse);
        line->addWidget(test);
        column->addWidget(frame);
    };
    addPathFrame("Calculator Path", calcPath_, "txtCalcPath", calcBrowse_, "cmdRunCalc", calcTest_,
                 "&Run", "cmdCalcTest");
    addPathFrame("User-Defined", userPath_, "txtUserDefinedPath", userBrowse_, "cmdRunUserDefined",
                 userTest_, "R&un", "Command3D2");
    column->addStretch();
    connect(calcBrowse_, &QPushButton::clicked, this, &frmOptions::BrowseCalculator);
    connect(userBrowse_, &QPushButton::clicked, this, &frmOptions::BrowseUserDefined);
    connect(calcTest_, &QPushButton::clicked, this, &frmOptions::TestCalculator);
    connect(userTest_, &QPushButton::clicked, this, &frmOptions::TestUserDefined);
    return page;
}

QWidget* frmOptions::BuildDefaultsPage() {
    QGroupBox* frame = Frame("Default Amount on Start Up:", nullptr);
    auto* line = new QHBoxLayout(frame);
    const char* captions[] = {" None", " 1", " 10", " 100"};
    for (int i = 0; i < 4; ++i) {
        // The position in the array is the choice itself: CollectChoices turns i into
        // DefaultAmount(i) and ShowOptions casts the amount back to an index, so captions and enum
        // must keep the same order.
        inputValue_[i] =
            Indexed(new QRadioButton(QString::fromLatin1(captions[i]), frame), "optInputValue", i);
        line->addWidget(inputValue_[i]);
    }
    line->addStretch();
    return Page(frame);
}

QWidget* frmOptions::BuildTooltipsPage() {
    QGroupBox* frame = Frame("Tooltip Status:", nullptr);
    // Index 0 is on and 1 is off, the reverse of the bool, which is why ShowOptions picks the
    // button with bTooltips ? 0 : 1.
    tooltips_[0] = Indexed(new QRadioButton(QStringLiteral("O&n"), frame), "optTooltips", 0);
    tooltips_[1] = Indexed(new QRadioButton(QStringLiteral("O&ff"), frame), "optTooltips", 1);
    tipTest_ = Named(new QPushButton(QStringLiteral("Test"), frame), "cmdTest");
    auto* line = new QHBoxLayout(frame);
    line->addWidget(tooltips_[0]);
    line->addWidget(tooltips_[1]);
    line->addStretch();
    line->addWidget(tipTest_);
    // The window's own tips follow the choice at once.
    connect(tooltips_[0], &QRadioButton::toggled, this, [this](bool on) {
        // Listening to the On button is enough: choosing Off unticks it, and it then reports false
        // here.
        options_.bTooltips = on;
        tipTimer_->setTipsEnabled(on);
    });
    connect(tipTest_, &QPushButton::clicked, this, [] {
        ShowMessage(
            "Position the mouse pointer over the button labeled 'test' to verify the "
            "status of tooltips.",
            kAppTitle, MB_ICONINFORMATION);
    });
    return Page(frame);
}

QWidget* frmOptions::BuildPromptingPage() {
    QGroupBox* frame = Frame("Prompt to update exchange rates after they are how old? ", nullptr);
    auto* column = new QVBoxLayout(frame);
    const char* captions[] = {"1 &week", "2 w&eeks", "1 &month", "Ne&ver"};
    for (int i = 0; i < 4; ++i) {
        // As with the amounts, RemindChoice(i) must mean the caption at i: 0 is one week, 3 is
        // never.
        remind_[i] =
            Indexed(new QRadioButton(QString::fromLatin1(captions[i]), frame), "optRemind", i);
        column->addWidget(remind_[i]);
    }
    return Page(frame);
}

void frmOptions::BuildTips() {
    // The type needs its qualified name because the class has a method named HelpTipTimer, which
    // hides the type inside the members.
    tipTimer_ = new ::moneta::HelpTipTimer(this);
    tipTimer_->setTip(tipTest_, QStringLiteral(" Sample tooltip "));
    tipTimer_->setTip(ok_, QStringLiteral("Confirm Options"));
    tipTimer_->setTip(help_, QStringLiteral("Get Help with this Options"));
    tipTimer_->setTip(calcTest_, QStringLiteral("Test calculator"));
}

void frmOptions::ShowOptions() {
    calcPath_->setText(ToQ(options_.szCalcPath));
    userPath_->setText(ToQ(options_.szUserProg));
    tooltips_[options_.bTooltips ? 0 : 1]->setChecked(true);
    // With tooltips off, the On button was unticked and stays so, and its toggled signal does not
    // fire; the timer is therefore told directly here.
    tipTimer_->setTipsEnabled(options_.bTooltips);
    // The amount and, below, the reminder are used as array indexes without a check, so options_
    // must arrive with both in 0 to 3.
    inputValue_[int(options_.amount)]->setChecked(true);
    remind_[int(options_.remind)]->setChecked(true);
    // Ticking the boxes runs the switches; they must find the format as it is.
    const std::string format = options_.szFormat;
    {
        const QSignalBlocker quietLeading(zeroLeading_);
        const QSignalBlocker quietTrailing(zeroTrailing_);
        zeroLeading_->setChecked(ShowsLeadingZero(format));
        zeroTrailing_->setChecked(ShowsTrailingZeros(format));
    }
    // The blocked switches did not refresh the label, so it is drawn here once.
    ShowExample();
}

void frmOptions::ShowExample() {
    example_->setText(ToQ(Format(kExampleValue, options_.szFormat)));
}

// The format text itself is the record of both switches: this rewrites options_.szFormat at once,
// starting from what the other switch left, so CollectChoices has nothing to read from the boxes.
void frmOptions::OnLeadingZero(bool on) {
    options_.szFormat = WithLeadingZero(options_.szFormat, on);
    ShowExample();
}

void frmOptions::OnTrailingZeros(bool on) {
    options_.szFormat = WithTrailingZeros(options_.szFormat, on);
    ShowExample();
}

// Changes nothing when the dialog is cancelled. A chosen path is written before "&OK" is pressed,
// so leaving the window another way does not undo it.
void frmOptions::BrowseCalculator() {
    const auto chosen = AskOpenFileName(this, "Configure Calculator Path",
                                        StartFolder(calcPath_->text()), kProgramFilter);
    if (!chosen) return;
    WriteSetting("Options", "Calc", *chosen, iniFile_);
    // CollectChoices reads the path from the box, so the box must take the new one; with the old
    // text left in it, "&OK" would save the old path over the one just written.
    calcPath_->setText(ToQ(*chosen));
    ShowMessage("Run*Calculator will now run: " + *chosen + ".", "Calculator Path Change",
                MB_ICONINFORMATION);
}

void frmOptions::BrowseUserDefined() {
    const auto chosen = AskOpenFileName(this, "Configure User-Defined Menu Item",
                                        StartFolder(userPath_->text()), kProgramFilter);
    if (!chosen) return;
    WriteSetting("Options", "UserProg", *chosen, iniFile_);
    userPath_->setText(ToQ(*chosen));
    ShowMessage("Run*User-Defined will now run: " + *chosen + ".", "User-Defined Path Change",
                MB_ICONINFORMATION);
}

void frmOptions::TestCalculator() {
    const std::string path = TrimBlanks(calcPath_->text().toStdString());
    // The order matters: a blank box fails before StartProgram is called, and gets the same kind
    // of message as a program that did not start.
    if (path.empty() || !ProgramStarted(StartProgram(CommandWord(path))))
        ShowMessage(CalculatorTestFailedText(path), kAppTitle, MB_ICONEXCLAMATION);
}

void frmOptions::TestUserDefined() {
    const std::string path = TrimBlanks(userPath_->text().toStdString());
    if (path.empty() || !ProgramStarted(StartProgram(CommandWord(path))))
        ShowMessage(UserProgramTestFailedText(path), kAppTitle, MB_ICONEXCLAMATION);
}

// Brings options_ up to date with the controls; szFormat is absent here because the two switches
// keep it current. If no button of a group is ticked, the value options_ came with stays.
void frmOptions::CollectChoices() {
    options_.szCalcPath = calcPath_->text().toStdString();
    options_.szUserProg = userPath_->text().toStdString();
    for (int i = 0; i < 4; ++i)
        if (inputValue_[i]->isChecked()) options_.amount = DefaultAmount(i);
    for (int i = 0; i < 4; ++i)
        if (remind_[i]->isChecked()) options_.remind = RemindChoice(i);
    options_.bTooltips = tooltips_[0]->isChecked();
}

// SaveOptions is handed the paths as typed; the blanks are trimmed afterwards, in the copy that
// Result gives back. accept comes last, so the caller's exec returns after both steps.
void frmOptions::OnOK() {
    CollectChoices();
    SaveOptions(options_, iniFile_);
    options_.szCalcPath = TrimBlanks(options_.szCalcPath);
    options_.szUserProg = TrimBlanks(options_.szUserProg);
    accept();
}

void RunOptionsWindow(frmMoneta& window) {
    // The format and the tooltip state are passed in from the running window, not left to the
    // settings file.
    const OptionsState current = LoadOptions(window.Book().file, window.DisplayFormat(),
                                             window.HelpTipTimer()->tipsEnabled());
    WaitCursor hourglass;
    frmOptions options(current, window.Book().file, &window);
    // The wait cursor covers building the window and must be gone before exec, which does not
    // return until the window closes.
    hourglass.Restore();
    // On a cancel the main window keeps its format and tooltips; a path stored by a "..." button
    // stays stored.
    if (options.exec() != QDialog::Accepted) return;
    window.SetDisplayFormat(options.Result().szFormat);
    window.SetTooltips(options.Result().bTooltips);
    window.Recalculate();
}

}  // namespace moneta
