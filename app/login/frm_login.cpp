// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/login/frm_login.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

#include "app/call_status/frm_call_status.h"
#include "app/core/change_list.h"
#include "app/core/compuserve_files.h"
#include "app/core/currency_settings.h"
#include "app/core/help_pages.h"
#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "app/core/password_scramble.h"
#include "app/core/port_check.h"
#include "app/core/rate_update.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"
#include "app/flags/flag_pictures.h"
#include "app/keyring/remembered_password.h"
#include "app/login/frm_password.h"
#include "app/services/center_form.h"
#include "app/services/file_dialog.h"
#include "app/services/help_viewer.h"
#include "app/services/wait_cursor.h"
#include "platform/gui/dialog_frame.h"
#include "platform/messagebox.h"
#include "platform/windir.h"
#include "platform/winexec.h"

namespace moneta {

namespace {

constexpr const char* kLogOnTitle = "CompuServe Password";
constexpr int kShowNormal = 1;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

bool AskYesNo(const std::string& text) {
    return ShowMessage(text, kAppTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

QLineEdit* TextBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QCheckBox* CheckBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The length N is deduced from the array, so the list has as many rows as the table has texts. The
// row number is what the settings keep for baud rate and timeout.
template <size_t N>
QComboBox* List(const char* name, const char* const (&entries)[N], QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const char* entry : entries) list->addItem(QString::fromLatin1(entry));
    return list;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

std::string LogPath() {
    return StateDirectory() + "/" + kConnectLogName;
}

}  // namespace

frmLogin::frmLogin(CurrencyBook& book, std::function<void()> recalculate, QWidget* parent)
    : QDialog(parent), book_(book), recalculate_(std::move(recalculate)) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Download Exchange Rates"));
    FrameModalDialog(this);
    // ViewLogFile starts its program through this member instead of calling WinExec itself. It is
    // set here so that the window can launch programs as soon as it is built.
    startProgram = [](const std::string& commandLine) {
        return WinExec(commandLine.c_str(), kShowNormal);
    };

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildLogOn());
    left->addWidget(BuildModem());
    left->addStretch();
    top->addLayout(left);
    top->addWidget(BuildCurrencies(), 1);
    top->addLayout(BuildButtons());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(top);

    // The modem init string has no visible box. This hidden one carries it from LoadValues to
    // CurrentSettings, so that saving writes back the text that was read.
    init_ = TextBox("txtInitString", this);
    init_->hide();
    // Holds the outcome of the last connection as text: Connect and AfterUpdate set "-1" when the
    // update failed or was incomplete, and AfterUpdate puts "0" back when the window stays open
    // for another try.
    failure_ = new QLabel(QStringLiteral("0"), this);
    failure_->setObjectName(QStringLiteral("lblConnectionFailure"));
    failure_->hide();

    // The builders above must have run, since LoadValues fills the widgets they made. The rules
    // are wired after that, and changed_ is cleared last, so a window closed untouched writes no
    // settings.
    LoadValues();
    WireRules();
    changed_ = false;
    // The size is taken only now because the currency names, set in LoadValues, decide how wide
    // the check boxes are. Centering comes after it, as it needs the final size.
    adjustSize();
    setFixedSize(size());
    CenterForm(this);
}

QWidget* frmLogin::BuildLogOn() {
    auto* group = new QGroupBox(QStringLiteral("CompuServe"), this);
    userId_ = TextBox("txtUserID", group);
    phone_ = TextBox("TxtPhoneNumber", group);
    password_ = TextBox("txtPassword", group);
    password_->setEchoMode(QLineEdit::Password);
    remember_ = CheckBox("chkRememberPassword", QStringLiteral("&Remember password?"), group);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"&User ID:", userId_}, {"&Access Number:", phone_}, {"&Password:", password_}};
    int row = 0;
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), group);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
        // Sends the box's focus and key events through eventFilter, which selects the text on
        // entry and makes Enter move on.
        box->installEventFilter(this);
    }
    // The loop has left row one past the last text box (3 after rows 0 to 2), so the check box
    // lands beneath the password.
    grid->addWidget(remember_, row, 1);
    return group;
}

QWidget* frmLogin::BuildModem() {
    auto* group = new QGroupBox(QStringLiteral("Modem"), this);
    baud_ = List("cboBaud", kBaudTexts, group);
    port_ = List("CboPort", kPortTexts, group);
    timeout_ = List("cboTimeOut", kTimeoutTexts, group);
    scripting_ = CheckBox("chkUseScripting", QStringLiteral("Use Scripting to Login"), group);
    pulse_ = CheckBox("chkUsePulseDialing", QStringLiteral("Use Pulse Dialing"), group);
    silence_ = CheckBox("chkModemSound", QStringLiteral("Silence Modem"), group);
    log_ = CheckBox("chkLogFile",
                    QStringLiteral("Save a log file of session events (connect.log)?"), group);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, QComboBox*> lists[] = {
        {"&Baud", baud_}, {"P&ort", port_}, {"&Timeout", timeout_}};
    int column = 0;
    for (const auto& [caption, list] : lists) {
        auto* label = new QLabel(QString::fromLatin1(caption), group);
        label->setBuddy(list);
        grid->addWidget(label, 0, column);
        grid->addWidget(list, 1, column++);
    }
    // The check boxes span the three columns taken by the lists above, so their long captions do
    // not widen a single list's column.
    grid->addWidget(scripting_, 2, 0, 1, 3);
    grid->addWidget(pulse_, 3, 0, 1, 3);
    grid->addWidget(silence_, 4, 0, 1, 3);
    grid->addWidget(log_, 5, 0, 1, 3);
    return group;
}

QWidget* frmLogin::BuildCurrencies() {
    auto* group = new QGroupBox(QStringLiteral("Select Which Rates to Acquire"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Rounded up so that an odd count still fits in two columns: 5 currencies would give (5 + 1) /
    // 2 = 3 rows, three on the left and two on the right. Plain halving would give 2 rows and push
    // the fifth into a third column.
    constexpr int kRows = (kCurrencyCount + 1) / 2;
    for (int i = 0; i < kCurrencyCount; ++i) {
        currency_[i] = CheckBox("chkCurrency", QString(), group);
        // All these boxes share one object name, so the Index property is what tells them apart.
        // It equals the currency's slot in the book.
        currency_[i]->setProperty("Index", i);
        auto* flag = new QLabel(group);
        flag->setObjectName(QStringLiteral("Flag"));
        flag->setProperty("Index", i);
        flag->setPixmap(i == kUsDollarSlot ? UsDollarFlagPicture() : FlagPicture(book_[i].Flag));
        // Slots run down the left half first, then the right. Each half takes two grid columns,
        // one for the flag and one for the box: with 3 rows, slot 4 gets row 4 % 3 = 1 and column
        // (4 / 3) * 2 = 2, its box in column 3.
        const int row = i % kRows, column = (i / kRows) * 2;
        grid->addWidget(flag, row, column);
        grid->addWidget(currency_[i], row, column + 1);
    }
    allSelect_ = Button("cmdAllSelect", QStringLiteral("&Select All Available"), group);
    allClear_ = Button("cmdAllClear", QStringLiteral("&Clear All"), group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->setSpacing(8);
    buttons->addWidget(allSelect_);
    buttons->addWidget(allClear_);
    grid->addLayout(buttons, kRows, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QLayout* frmLogin::BuildButtons() {
    connect_ = Button("cmdConnect", QStringLiteral("Co&nnect"), this);
    done_ = Button("cmddone", QStringLiteral("&Done"), this);
    help_ = Button("cmdHelp", QStringLiteral("&Help"), this);
    viewLog_ = Button("cmdViewLog", QStringLiteral("View Log File"), this);
    findCserve_ = Button("cmdFindCserve", QStringLiteral("Auto\nConfigure"), this);
    findCserve_->setMinimumHeight(findCserve_->sizeHint().height() + 14);
    // Enter presses the default button of a dialog. The text boxes are exempt, because eventFilter
    // consumes the key there, so finishing a field does not start a call.
    connect_->setDefault(true);
    connect(help_, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kHelpConnection); });
    auto* column = new QVBoxLayout;
    for (QPushButton* button : {connect_, done_, help_, viewLog_}) column->addWidget(button);
    column->addSpacing(12);
    column->addWidget(findCserve_);
    column->addStretch();
    return column;
}

void frmLogin::LoadValues() {
    const int relative = GetSettingNumber("Moneta", "Relative Currency", kUsDollarSlot, book_.file);
    // An empty tag marks a slot that cannot be updated. OnCurrencyClicked, SelectAll and
    // CheckBeforeConnect all test for it, and Connect hands the same tags to the update.
    tags_ = CurrencyTags(book_, relative);
    for (int i = 0; i < kCurrencyCount; ++i)
        currency_[i]->setText(Q(i == kUsDollarSlot ? kUsDollarName : book_[i].Name));

    // The key is asked for only when a password is remembered, as nothing has to be unscrambled
    // otherwise.
    const std::string key = PasswordRemembered(book_.file) ? Key() : "";
    ComSettings s = LoadComSettings(book_.file, key);
    std::string notice;
    // This must run before the password box is filled below: when the password is in the keyring,
    // s.password gets its value only here.
    TakeRememberedPassword(s, book_.file, &notice);
    if (!notice.empty()) ShowMessage(notice, kAppTitle, MB_OK | MB_ICONINFORMATION);
    baud_->setCurrentIndex(s.baudIndex);
    // Port numbers start at 1 and list rows at 0, so port 2 is row 1. CurrentSettings, CheckPort
    // and AutoConfigure add the 1 back.
    port_->setCurrentIndex(s.portNumber - 1);
    timeout_->setCurrentIndex(s.timeoutIndex);
    scripting_->setChecked(s.scripting);
    log_->setChecked(s.log);
    pulse_->setChecked(s.pulseDialing);
    silence_->setChecked(s.modemSoundOff);
    userId_->setText(Q(s.userId));
    phone_->setText(Q(s.phoneNumber));
    init_->setText(Q(s.init));
    remember_->setChecked(s.rememberPassword);
    if (s.rememberPassword) password_->setText(Q(s.password));
}

// Only signals that Qt emits for the user's own actions are used: textEdited, activated and
// clicked stay silent when code calls setText, setCurrentIndex or setChecked. The handlers can
// therefore correct boxes without calling each other, but code that changes a value to be saved
// must call MarkChanged itself.
void frmLogin::WireRules() {
    for (QLineEdit* box : {userId_, phone_, password_})
        connect(box, &QLineEdit::textEdited, this, &frmLogin::MarkChanged);
    for (QComboBox* list : {baud_, port_, timeout_})
        connect(list, &QComboBox::activated, this, &frmLogin::MarkChanged);
    for (QCheckBox* box : {scripting_, pulse_, silence_, log_, remember_})
        connect(box, &QCheckBox::clicked, this, &frmLogin::MarkChanged);
    connect(silence_, &QCheckBox::clicked, this, &frmLogin::OnSilenceClicked);
    connect(pulse_, &QCheckBox::clicked, this, &frmLogin::OnPulseClicked);
    connect(scripting_, &QCheckBox::clicked, this, &frmLogin::OnScriptingClicked);
    connect(remember_, &QCheckBox::clicked, this, &frmLogin::OnRememberClicked);
    for (int i = 0; i < kCurrencyCount; ++i)
        connect(currency_[i], &QCheckBox::clicked, this,
                [this, i](bool ticked) { OnCurrencyClicked(i, ticked); });
    connect(allSelect_, &QPushButton::clicked, this, &frmLogin::SelectAll);
    connect(allClear_, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : currency_) box->setChecked(false);
    });
    connect(connect_, &QPushButton::clicked, this, &frmLogin::Connect);
    // Done, Connect's success and a plain close of the window all end in done(), which saves the
    // changed settings.
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    connect(viewLog_, &QPushButton::clicked, this, &frmLogin::ViewLogFile);
    connect(findCserve_, &QPushButton::clicked, this, &frmLogin::AutoConfigure);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Deferred to the next turn of the event loop: when a mouse click gives the focus, the
        // press is handled after this event and would clear a selection made now.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts like Tab in the text boxes. Returning true stops the event here; passed
            // on, it would reach the dialog and press Connect.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::OnSilenceClicked() {
    // Silencing depends on the scripted login, so with scripting off the user must choose: Yes
    // turns scripting on, No takes the tick for silence back.
    if (scripting_->isChecked()) return;
    if (AskYesNo("Modem volume cannot be controlled without using Scripting to login.\r\r"
                 "Enable scripting now?"))
        scripting_->setChecked(true);
    else
        silence_->setChecked(false);
}

void frmLogin::OnPulseClicked() {
    if (scripting_->isChecked()) return;
    // No leaves both boxes as they are: pulse dialing is used by the scripted login only.
    if (AskYesNo("Pulse dialing cannot be used without using Scripting to login.\r\r"
                 "Enable scripting now?")) {
        scripting_->setChecked(true);
        pulse_->setChecked(true);
    }
}

void frmLogin::OnScriptingClicked() {
    // By the time clicked arrives the box already has its new state. The question is needed only
    // when scripting was just unticked while an option that depends on it is still ticked.
    if (!pulse_->isChecked() && !silence_->isChecked()) return;
    if (scripting_->isChecked()) return;  // ticking it takes nothing away
    if (AskYesNo("If you disable scripting, you will not be able to control the modem volume or "
                 "use pulse dialing.\r\rDisable scripting anyway?")) {
        // Yes clears the dependent options along with scripting. No undoes the click by ticking
        // scripting again.
        for (QCheckBox* box : {scripting_, pulse_, silence_}) box->setChecked(false);
    } else {
        scripting_->setChecked(true);
    }
}

void frmLogin::OnRememberClicked(bool ticked) {
    // The warning appears when the box is ticked, at most once for each window; unticking does not
    // ask for it.
    if (!ticked || rememberWarned_) return;
    rememberWarned_ = true;
    ShowMessage(
        "Selecting this option will encrypt and save your password to Moneta's INI file. "
        "You should protect this file as you would your password.\r\rAlthough Moneta's "
        "method of encryption is relatively secure, all methods can be broken given "
        "enough time. You should use this option with caution.",
        kAppTitle, MB_OK | MB_ICONINFORMATION);
}

void frmLogin::OnCurrencyClicked(int i, bool ticked) {
    MarkChanged();
    // A tick is accepted only for a slot with a tag. Otherwise it is taken back before the message
    // shows, so the box is already clear while the user reads why.
    if (!ticked || !tags_[i].empty()) return;
    currency_[i]->setChecked(false);
    ShowMessage(
        "This currency either:\r\r - Does not have a ticker symbol or\r - It is your "
        "relative currency and is not updatable.",
        kAppTitle, MB_OK | MB_ICONSTOP);
}

void frmLogin::SelectAll() {
    // Slots without a tag are cleared as well as skipped, so the result does not depend on what
    // was ticked before.
    for (int i = 0; i < kCurrencyCount; ++i) currency_[i]->setChecked(!tags_[i].empty());
}

bool frmLogin::CheckPort() {
    const PortCheck result = CheckCommPort(port_->currentIndex() + 1);
    if (result.ok) return true;
    ShowMessage(result.message, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void frmLogin::ViewLogFile() {
    // Both the program and the log are checked first, each with its own message, so that nothing
    // is started that could not show the log.
    if (ResolveProgram("notepad.exe").empty()) {
        ShowMessage("Cannot find Notepad.exe.", "Error loading notepad.exe", MB_OK | MB_ICONSTOP);
        return;
    }
    const std::string log = LogPath();
    if (!FileExists(log)) {
        ShowMessage("Cannot find file: " + log, "Error loading connect.log", MB_OK | MB_ICONSTOP);
        return;
    }
    startProgram("notepad.exe " + log);
}

void frmLogin::AutoConfigure() {
    // The fields go in with the window's present values and are written back whole, so a field
    // that RunAutoConfigure leaves alone keeps what the user had entered.
    AutoConfigureFields fields;
    fields.phoneNumber = phone_->text().toStdString();
    fields.userId = userId_->text().toStdString();
    fields.baudIndex = baud_->currentIndex();
    fields.portNumber = port_->currentIndex() + 1;
    const FileAsker ask = [this](const std::string& title, const std::string& start,
                                 const std::string& filter) {
        return AskOpenFileName(this, title, start, filter);
    };
    RunAutoConfigure(fields, ask);
    phone_->setText(Q(fields.phoneNumber));
    userId_->setText(Q(fields.userId));
    baud_->setCurrentIndex(fields.baudIndex);
    port_->setCurrentIndex(fields.portNumber - 1);
    // Setting the boxes from code emits none of the signals wired to MarkChanged, so without this
    // call the values found would not be saved on closing.
    MarkChanged();
}

bool frmLogin::CheckBeforeConnect() {
    // Shows the reason and returns false, so each failed check can end the method in one
    // statement.
    auto refuse = [](const std::string& text, const std::string& title = kAppTitle) {
        ShowMessage(text, title, MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    if (userId_->text().isEmpty())
        return refuse("A valid CompuServe user ID must be entered in order to login properly.",
                      kLogOnTitle);
    if (phone_->text().isEmpty())
        return refuse("An access number must be entered in order to login properly.", kLogOnTitle);
    bool anyTicked = false;
    for (int i = 0; i < kCurrencyCount; ++i) {
        if (!currency_[i]->isChecked()) continue;
        anyTicked = true;
        // OnCurrencyClicked already takes back such a tick. This test covers a box that was ticked
        // by code rather than by a click.
        if (tags_[i].empty())
            return refuse("The currency " + currency_[i]->text().toStdString() +
                          " has been selected for update but it has no valid ticker symbol. "
                          "Deselect this currency to correct the problem.\r\rAborting connection.");
    }
    if (!anyTicked) return refuse("Please select an exchange rate to download.");
    if (password_->text().isEmpty()) {
        // Asked last among the entries, so the user does not type a password only to be refused
        // for another empty field. Cancelling leaves the box empty and ends in the refusal below.
        frmPassword ask(this);
        if (ask.exec() == QDialog::Accepted) {
            password_->setText(Q(ask.Password()));
            // A password given in this small window is for the session, not for keeping: the tick
            // is removed and the change marked, so closing the window saves the settings with no
            // remembered password.
            remember_->setChecked(false);
            MarkChanged();
        }
        if (password_->text().isEmpty()) return refuse("No password given. Login aborted.");
    }
    return CheckPort();
}

void frmLogin::Connect() {
    if (!CheckBeforeConnect()) return;
    UpdateRequest request;
    request.userId = userId_->text().toStdString();
    request.phoneNumber = phone_->text().toStdString();
    request.password = password_->text().toStdString();
    // The request takes the list row itself, counted from 0, unlike the settings and CheckPort,
    // which take the port number counted from 1.
    request.portIndex = port_->currentIndex();
    request.baudText = baud_->currentText().toStdString();
    request.timeoutText = timeout_->currentText().toStdString();
    request.scripting = scripting_->isChecked();
    request.pulseDialing = pulse_->isChecked();
    request.silenceModem = silence_->isChecked();
    request.logFile = log_->isChecked();
    request.logPath = LogPath();
    request.connectSettleMs = ConnectSettleMs(book_.file);
    request.tags = tags_;
    request.book = book_;  // the update works on a copy; the review decides what the window takes
    for (int i = 0; i < kCurrencyCount; ++i) request.ticked[i] = currency_[i]->isChecked();
    UpdateResult result;
    bool failed = false;
    {
        // The request is moved into the status window and must not be used afterwards. The inner
        // block destroys that window before the review asks its questions, so everything needed
        // from it is copied out first.
        frmCallStatus status(std::move(request), this);
        status.exec();
        // A failed login, a cancel or a rate that did not come in: the user has
        // been told which, and is not told afterwards that all rates are current.
        failed = status.ConnectionFailed() || !status.Outcome().AllUpdated();
        failure_->setText(failed ? QStringLiteral("-1") : QStringLiteral("0"));
        // ForReview turns the outcome into what ReviewUpdate takes. The ticks are added below from
        // the boxes, which cannot have changed while the modal status window was open.
        result = status.Outcome().ForReview(Today());
        if (result.book.file.empty()) result.book = book_;  // the update never ran
        for (int i = 0; i < kCurrencyCount; ++i)
            result.perSlot[static_cast<size_t>(i)].asked = currency_[i]->isChecked();
    }
    AfterUpdate(result, failed);
}

void frmLogin::AfterUpdate(const UpdateResult& result, bool failed) {
    MessageBoxPresenter boxes;
    ReviewPolicy policy;
    policy.askDate = true;
    policy.quietWhenIncomplete = true;
    const ReviewResult review = ReviewUpdate(result, boxes, policy);
    // An update can finish without a connection failure and still lack rates, which only the
    // review reports, so the mark is set here too.
    if (!review.complete) failure_->setText(QStringLiteral("-1"));
    switch (review.outcome) {
        case ReviewOutcome::kNoChanges:
            // Nothing to save after an update that did not bring every rate: the
            // window stays for another try.
            if (failed || !review.complete) {
                // The mark is reset because the window stays open: the next attempt starts from a
                // clear state.
                failure_->setText(QStringLiteral("0"));
                return;
            }
            // Every rate came in and none differs, so there is nothing to recalculate and the
            // window just closes.
            accept();
            return;
        case ReviewOutcome::kKept:
            book_ = review.book;  // the new rates stay unsaved, the window stays open
            return;
        case ReviewOutcome::kSaved:
            // Saved rates become the window's book, then leave the switch to be recalculated
            // before the window closes.
            book_ = review.book;
            break;
        case ReviewOutcome::kDiscarded:
        case ReviewOutcome::kNotSaved:
            // The new rates were refused or could not be written, so the book is loaded again and
            // the caller recalculates from the stored rates.
            LoadCurrencies(book_);
            break;
    }
    // Runs after book_ has its final contents and before the window closes. The callback may be
    // empty, and calling an empty std::function would throw.
    if (recalculate_) recalculate_();
    accept();
}

ComSettings frmLogin::CurrentSettings() const {
    ComSettings s;
    s.userId = userId_->text().toStdString();
    s.phoneNumber = phone_->text().toStdString();
    s.init = init_->text().toStdString();
    s.baudIndex = baud_->currentIndex();
    s.portNumber = port_->currentIndex() + 1;
    s.timeoutIndex = timeout_->currentIndex();
    s.scripting = scripting_->isChecked();
    s.log = log_->isChecked();
    s.pulseDialing = pulse_->isChecked();
    s.modemSoundOff = silence_->isChecked();
    s.rememberPassword = remember_->isChecked();
    // The password is copied whether or not it is to be remembered; SaveWithRememberedPassword
    // goes by rememberPassword.
    s.password = password_->text().toStdString();
    return s;
}

const std::string& frmLogin::Key() {
    // Fetched on first use and kept for the life of the window. Failure gives an empty string,
    // which is not taken as a result: the next call tries again, and SaveSettings treats empty as
    // no key.
    if (key_.empty()) key_ = InstallationScrambleKey(StateDirectory()).value_or("");
    return key_;
}

void frmLogin::SaveSettings() {
    ComSettings s = CurrentSettings();
    const std::string key = s.rememberPassword ? Key() : "";
    if (s.rememberPassword && key.empty()) {
        ShowMessage("Your password cannot be remembered: Moneta could not make its key file in " +
                        StateDirectory() + ".",
                    kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        // Only the remembering is given up. The other settings are still saved below, and with the
        // flag off a password stored earlier in the keyring is erased.
        s.rememberPassword = false;
    }
    std::string notice;
    const bool kept = SaveWithRememberedPassword(s, book_.file, key, notice);
    if (!notice.empty()) ShowMessage(notice, kAppTitle, MB_OK | MB_ICONINFORMATION);
    if (!kept)
        ShowMessage("Your password is longer than 49 characters and cannot be remembered.",
                    kAppTitle, MB_OK | MB_ICONEXCLAMATION);
}

// QDialog sends accept, reject and the window's close button through here, so changes are saved
// however the window is left, even by Escape. Clearing the flag keeps a second call from saving
// again.
void frmLogin::done(int result) {
    if (changed_) {
        SaveSettings();
        changed_ = false;
    }
    QDialog::done(result);
}

void OpenConnectionWindow(CurrencyBook& book, QWidget* parent, std::function<void()> recalculate) {
    // The hourglass covers the building of the window, which reads the settings and may wait for
    // the keyring. It is restored before exec, which returns only when the window closes.
    WaitCursor hourglass;
    frmLogin window(book, std::move(recalculate), parent);
    hourglass.Restore();
    window.exec();
}

}  // namespace moneta
