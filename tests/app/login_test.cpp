// SPDX-License-Identifier: GPL-3.0-or-later
// The connection window: its settings, its rules, the port test, auto-configure
// and "Co&nnect" through a scripted control up to the save of the new rates.
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/call_status/frm_call_status.h"
#include "app/core/dates.h"
#include "app/core/help_pages.h"
#include "app/core/password_scramble.h"
#include "app/keyring/remembered_password.h"
#include "app/login/frm_login.h"
#include "app/login/frm_password.h"
#include "app/services/file_dialog.h"
#include "platform/winexec.h"
#include "tests/app/connection_fixture.h"
#include "tests/app/scripted_services.h"
#include "tests/support/environment_guard.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

using namespace moneta;

// Positions in the currency table. Other tests depend on them: pounds start at a stored rate of
// 0.65 with the symbol XRBP, and the "8" written as "Relative Currency" below is the yen position
// in text form.
constexpr int kPounds = 1, kYen = 8;

// Gives every test a window that can get as far as the scripted control. Today is fixed, COM1
// leads to a real terminal device, and the three log-on fields can be filled in one call. Message
// boxes land in boxes and take their replies in order from answers. The quotes to serve stand in
// script, and what the window sends to the control is recorded in written.
class LoginTest : public ConnectionTest {
  protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // A fixed day lets the saved "Last Rate Change" be compared with a literal, "22 December
        // 2026".
        SetTodaySource([] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 22}; });
        // COM1 is a pseudo-terminal, so the port test finds a device.
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        // The "ports" section maps a COM name to a device path. The slave must be open by now,
        // because ttyname looks the path up from the descriptor.
        WriteProfileString("ports", "COM1", ttyname(slave_));
    }
    void TearDown() override {
        // An empty source takes the fixed date away again, so it does not reach tests that run
        // later in the same process.
        SetTodaySource({});
        close(master_);
        close(slave_);
        ConnectionTest::TearDown();
    }
    // Fills the three values Connect asks for first. With a password present no password dialog
    // opens, so Connect runs without a ModalDriver. No currency is ticked here: a test that wants
    // a download has to tick one itself.
    void FillLogOn(frmLogin& w) {
        w.txtUserID()->setText("70000,100");
        w.TxtPhoneNumber()->setText("5551234");
        w.txtPassword()->setText("secret");
    }

    // If openpty fails, the assertion leaves SetUp early but TearDown still runs; close(-1) then
    // merely returns an error.
    int master_ = -1, slave_ = -1;
};

TEST_F(LoginTest, NoComSectionGivesTheDefaults) {
    frmLogin w(book);
    EXPECT_EQ(w.cboBaud()->currentText(), "9600");
    EXPECT_EQ(w.CboPort()->currentText(), "Com 1");
    EXPECT_EQ(w.cboTimeOut()->currentText(), "60 seconds");
    EXPECT_TRUE(w.chkLogFile()->isChecked());
    EXPECT_FALSE(w.chkUseScripting()->isChecked());
    EXPECT_FALSE(w.chkUsePulseDialing()->isChecked());
    EXPECT_FALSE(w.chkModemSound()->isChecked());
    EXPECT_FALSE(w.chkRememberPassword()->isChecked());
    EXPECT_EQ(w.chkCurrency(kPounds)->text(), "British Pounds");
    EXPECT_EQ(w.chkCurrency(13)->text(), "US Dollars");
    // The tag starts with the symbol the quotes are keyed by, here XRBP, and carries one more
    // character. An empty tag, as for the dollar below, marks a currency with nothing to download.
    EXPECT_EQ(w.CurrencyTag(kPounds), "XRBP2");
    EXPECT_EQ(w.CurrencyTag(13), "");
    EXPECT_FALSE(w.lblConnectionFailure()->isVisible());
    EXPECT_EQ(w.cmdFindCserve()->text(), "Auto\nConfigure");
}

// Quotes are relative to the dollar. When the yen is the relative currency it needs no quote of
// its own, so its symbol moves to the dollar box and its own tag becomes empty.
TEST_F(LoginTest, RelativeCurrencyIsFetchedThroughTheDollarBox) {
    WriteSetting("Moneta", "Relative Currency", "8", book.file);
    frmLogin w(book);
    EXPECT_EQ(w.CurrencyTag(kYen), "");
    EXPECT_EQ(w.CurrencyTag(13), "XJY 4");
    // click() acts like the user and runs the rule that refuses the tick. setChecked() would not
    // emit clicked, and the box would stay ticked.
    w.chkCurrency(kYen)->click();
    EXPECT_FALSE(w.chkCurrency(kYen)->isChecked());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "This currency either:\r\r - Does not have a ticker symbol or\r - It "
              "is your relative currency and is not updatable.");
    EXPECT_EQ(boxes[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    w.chkCurrency(13)->click();
    EXPECT_TRUE(w.chkCurrency(13)->isChecked());
    // Clearing first removes the tick just set on the dollar, so the loop below sees only what the
    // select button did. That button has to skip the boxes with an empty tag.
    w.cmdAllClear()->click();
    w.cmdAllSelect()->click();
    for (int i = 0; i < kCurrencyCount; ++i)
        EXPECT_EQ(w.chkCurrency(i)->isChecked(), !w.CurrencyTag(i).empty()) << i;
}

// Silence and pulse dialing both depend on scripting. Each row sets the three boxes, clicks one of
// them, answers the question if there is one, and compares all three boxes afterwards.
TEST_F(LoginTest, CheckBoxRulesAboutScripting) {
    struct Case {
        const char* what;
        bool scripting, pulse, silence;  // before
        std::function<QCheckBox*(frmLogin&)> click;
        int answer;
        bool scriptingAfter, pulseAfter, silenceAfter;
        const char* question;  // start of the question, "" for none
    };
    auto silence = [](frmLogin& w) { return w.chkModemSound(); };
    auto pulse = [](frmLogin& w) { return w.chkUsePulseDialing(); };
    auto scripting = [](frmLogin& w) { return w.chkUseScripting(); };
    // A yes to the silence or pulse question turns scripting on along with the clicked box. A no
    // takes the silence tick back but leaves the pulse tick. In "untick scripting, yes" all three
    // start ticked and all three end clear; with a no, scripting is ticked again. No question
    // comes when scripting is on already, or when nothing depends on it.
    const Case cases[] = {
        {"silence, yes", false, false, false, silence, IDYES, true, false, true,
         "Modem volume cannot be controlled"},
        {"silence, no", false, false, false, silence, IDNO, false, false, false,
         "Modem volume cannot be controlled"},
        {"pulse, yes", false, false, false, pulse, IDYES, true, true, false,
         "Pulse dialing cannot be used"},
        {"pulse, no leaves it as clicked", false, false, false, pulse, IDNO, false, true, false,
         "Pulse dialing cannot be used"},
        {"untick scripting, yes", true, true, true, scripting, IDYES, false, false, false,
         "If you disable scripting"},
        {"untick scripting, no", true, true, false, scripting, IDNO, true, true, false,
         "If you disable scripting"},
        {"untick scripting alone", true, false, false, scripting, IDYES, false, false, false, ""},
        {"silence with scripting", true, false, false, silence, IDYES, true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLogin w(book);
        w.chkUseScripting()->setChecked(c.scripting);
        w.chkUsePulseDialing()->setChecked(c.pulse);
        w.chkModemSound()->setChecked(c.silence);
        // Emptied after the boxes are prepared, so that only a question raised by the click itself
        // is counted.
        boxes.clear();
        answers = {c.answer};
        c.click(w)->click();
        EXPECT_EQ(w.chkUseScripting()->isChecked(), c.scriptingAfter);
        EXPECT_EQ(w.chkUsePulseDialing()->isChecked(), c.pulseAfter);
        EXPECT_EQ(w.chkModemSound()->isChecked(), c.silenceAfter);
        if (*c.question) {
            ASSERT_EQ(boxes.size(), 1u);
            // rfind with position 0 can match only at the very start, which makes it a test for a
            // prefix.
            EXPECT_EQ(boxes[0].text.rfind(c.question, 0), 0u) << boxes[0].text;
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // Rows without a question leave their answer unused; it must not be taken by a later
        // message box.
        answers.clear();
    }
}

// Each window stands for one run of the program. The first stores the password, the second reads
// it back and forgets it, the third has to find nothing.
TEST_F(LoginTest, RememberedPasswordSurvivesARestartAndForgettingStoresABlank) {
    {
        frmLogin w(book);
        w.txtPassword()->setText("secret");
        w.chkRememberPassword()->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind("Selecting this option will encrypt", 0), 0u);
        // Unticking and ticking again must not repeat the warning, so the count stays at 1 while
        // the box ends up ticked.
        w.chkRememberPassword()->click();
        w.chkRememberPassword()->click();
        EXPECT_EQ(boxes.size(), 1u) << "the warning comes once per opening";
        w.cmddone()->click();
    }
    // The password must not be readable in the file, yet the second window has to get "secret"
    // back from this value.
    const std::string stored = GetSetting(book.file, "Com", "Password");
    EXPECT_EQ(stored.substr(0, 2), "12");
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(book.file.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for anybody else. The key file must be as closed as the settings, since
    // it belongs to the scrambling.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((StateDir() + "/" + kScrambleKeyFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    {
        frmLogin w(book);
        EXPECT_TRUE(w.chkRememberPassword()->isChecked());
        EXPECT_EQ(w.txtPassword()->text(), "secret");
        // Forgetting has to be stored even when the window is dismissed rather than confirmed, or
        // the password would be back at the next start.
        w.chkRememberPassword()->click();
        w.reject();  // Escape or the window's close box
    }
    // The raw text is searched because the stored value is a single blank; the line break in the
    // pattern proves that nothing follows it.
    EXPECT_EQ(FileText(book.file).find("Password= \n") != std::string::npos, true);
    frmLogin w(book);
    EXPECT_EQ(w.txtPassword()->text(), "");
}

// With no desktop keyring to answer (no session bus here), the remembered
// password stays scrambled in the file, and the window says so once only.
TEST_F(LoginTest, WithoutAKeyringTheWindowSaysOnceThatThePasswordStaysInTheFile) {
    EnvironmentGuard env;
    // No socket exists at this path, so the keyring cannot be reached even when the tests run
    // inside a desktop session.
    env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Counts the keyring notice alone, because ticking the remember box puts its own warning into
    // the same list.
    auto notices = [&] {
        int n = 0;
        for (const Box& box : boxes) n += box.text == kNoKeyringNotice;
        return n;
    };
    {
        frmLogin w(book);
        w.txtPassword()->setText("secret");
        w.chkRememberPassword()->click();
        w.cmddone()->click();
    }
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(GetSetting(book.file, "Com", "Password").substr(0, 2), "12")
        << "scrambled in the file";
    {
        frmLogin w(book);
        EXPECT_EQ(w.txtPassword()->text(), "secret");
        // A changed password has to be stored anew, so the second window passes the point where
        // the notice could come again.
        w.txtPassword()->setText("another");
        w.cmddone()->click();
    }
    EXPECT_EQ(notices(), 1) << "told once only";
}

TEST_F(LoginTest, NothingIsWrittenWhenNothingChanged) {
    {
        frmLogin w(book);
        w.cmddone()->click();
    }
    EXPECT_EQ(GetSetting(book.file, "Com", "UserID"), "");
    // Asks whether the key exists at all. An empty string from GetSetting, as in the line above,
    // does not tell a missing key from an empty one.
    EXPECT_FALSE(FindProfileString("Com", "Baud", book.file.c_str()));
    EXPECT_FALSE(std::filesystem::exists(StateDir() + "/" + kScrambleKeyFileName))
        << "no key is made while no password is remembered";
}

// One change is enough to write the whole section, in a fixed order and with the defaults for the
// rest.
TEST_F(LoginTest, ComKeysAreWrittenInOrderWhenTheWindowCloses) {
    {
        frmLogin w(book);
        // Typed key by key, as a user would, so the edit signals of the text box are emitted too.
        QTest::keyClicks(w.txtUserID(), "70000,100");
        w.cboBaud()->setCurrentIndex(0);
        // Calls done() without any button: the settings are written when the window closes,
        // whichever way it is closed. QDialog's accept() and reject() both pass through here.
        w.done(QDialog::Accepted);
    }
    const std::string text = FileText(book.file);
    const size_t com = text.find("[Com]\n");
    ASSERT_NE(com, std::string::npos);
    // Compares to the end of the file, so an extra key or a section after [Com] would fail as
    // well. A ticked box is stored as -1 and a clear one as 0. The port is stored by its number,
    // so the first entry "Com 1" gives Port=1, while the speed is stored by its list index, so the
    // first entry gives Baud=0.
    EXPECT_EQ(text.substr(com),
              "[Com]\nUserID=70000,100\nScripting=0\nLog=-1\nPulseDialing=0\n"
              "ModemSoundOff=0\nRemember Password=0\nPassword= \nPort=1\n"
              "TimeOut=1\nBaud=0\nInit=\nPhone Number=\n");
}

// Each row starts from a filled-in window, spoils it in one way and expects exactly one message
// and nothing sent to the control.
TEST_F(LoginTest, ConnectRefusesWhatCannotWork) {
    struct Case {
        const char* what;
        std::function<void(frmLogin&)> prepare;
        std::string message;
    };
    // No row but the last ticks a currency, so the first two also prove the order of the checks:
    // user ID and access number come before the currencies. "Nothing ticked" needs no preparation
    // for the same reason. The last row uses setChecked() to get past the refusal that a click on
    // a box without a symbol would meet.
    const Case cases[] = {
        {"no user ID", [](frmLogin& w) { w.txtUserID()->clear(); },
         "A valid CompuServe user ID must be entered in order to login properly."},
        {"no access number", [](frmLogin& w) { w.TxtPhoneNumber()->clear(); },
         "An access number must be entered in order to login properly."},
        {"nothing ticked", [](frmLogin&) {}, "Please select an exchange rate to download."},
        {"a ticked box without a symbol", [](frmLogin& w) { w.chkCurrency(12)->setChecked(true); },
         "The currency Custom Currency has been selected for update but it has no valid ticker "
         "symbol. Deselect this currency to correct the problem.\r\rAborting connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLogin w(book);
        FillLogOn(w);
        c.prepare(w);
        boxes.clear();
        w.Connect();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_TRUE(written.empty()) << "no update was started";
    }
}

TEST_F(LoginTest, APortHeldByAnotherProgramStopsTheUpdate) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int held = open(ttyname(slave_), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // An flock belongs to one opening of the file, not to the process. The lock taken here
    // therefore stands against another opening of the device in this same process, just as one
    // held by a different program would.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    frmLogin w(book);
    EXPECT_FALSE(w.CheckPort());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The selected COM port is already in use by another application.\r\rPlease close "
              "any communications and Fax applications that may be using the desired COM port.");
    // Everything else Connect asks for is in place, so only the busy port can be what keeps
    // written empty.
    FillLogOn(w);
    w.chkCurrency(kPounds)->setChecked(true);
    w.Connect();
    EXPECT_TRUE(written.empty());
    // Closing the descriptor gives up the lock, although slave_ still has the device open through
    // its own descriptor. The same window must then find the port free.
    close(held);
    boxes.clear();
    EXPECT_TRUE(w.CheckPort());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoginTest, APortWithoutADeviceIsNamed) {
    // Maps COM2 to a path that does not exist; index 1 in the port list selects it.
    WriteProfileString("ports", "COM2", (WinDir() + "/no-such-device").c_str());
    frmLogin w(book);
    w.CboPort()->setCurrentIndex(1);
    EXPECT_FALSE(w.CheckPort());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("COM2"), std::string::npos) << boxes[0].text;
}

TEST_F(LoginTest, PasswordAskedWhenMissingAndTypingItForgetsTheRememberedOne) {
    frmLogin w(book);
    FillLogOn(w);
    w.txtPassword()->clear();
    // setChecked() instead of a click, so the warning about encrypting does not open.
    w.chkRememberPassword()->setChecked(true);
    w.chkCurrency(kPounds)->setChecked(true);
    script.quotes["XRBP"] = 155.0f;
    answers = {IDNO};  // do not save the change
    // The driver has to exist before Connect is called, because Connect does not return while the
    // password dialog is open. The function given here works the dialog from inside that wait.
    ModalDriver driver([](QWidget* dialog) {
        auto* ask = qobject_cast<frmPassword*>(dialog);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->lblPrompt()->text(), "Please enter your password:");
        EXPECT_EQ(ask->txtPassword()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(ask->txtPassword(), "typed");
        QTest::keyClick(ask->txtPassword(), Qt::Key_Return);
    });
    w.Connect();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(w.txtPassword()->text(), "typed");
    EXPECT_FALSE(w.chkRememberPassword()->isChecked());
    // If the password is sent more than once, the last value decides.
    bool sent = false;
    for (const auto& write : written)
        if (write.name == "Password") sent = write.value.toString() == "typed";
    EXPECT_TRUE(sent);
}

TEST_F(LoginTest, PasswordDialogCancelledEndsTheAttempt) {
    frmLogin w(book);
    FillLogOn(w);
    w.txtPassword()->clear();
    w.chkCurrency(kPounds)->setChecked(true);
    ModalDriver driver([](QWidget* dialog) {
        // Escape rejects the dialog. Connect must then say so and stop before anything reaches the
        // control.
        QTest::keyClick(static_cast<frmPassword*>(dialog)->txtPassword(), Qt::Key_Escape);
    });
    w.Connect();
    EXPECT_TRUE(driver.ran());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No password given. Login aborted.");
    EXPECT_TRUE(written.empty());
}

// The whole path of a successful update: fetch the quote, list the change, save it, offer the
// date, recalculate and close. The new rate is 100 divided by the quote, so 155 gives 0.64516,
// shown as 0.6452.
TEST_F(LoginTest, ConnectFetchesChecksAndSavesWithTheDate) {
    script.quotes["XRBP"] = 155.0f;
    bool recalculated = false;
    frmLogin w(book, [&] { recalculated = true; });
    FillLogOn(w);
    w.chkCurrency(kPounds)->setChecked(true);
    // The first yes saves the rates, the second answers the question about the date of the last
    // update.
    answers = {IDYES, IDYES};
    w.Connect();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "British Pounds - from 0.65 to 0.6452\n\nSave these rate changes?");
    EXPECT_EQ(boxes[0].title, "Changes Were Made");
    EXPECT_EQ(boxes[0].flags, static_cast<unsigned>(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes[1].title, "Date of Last Update");
    // The file holds the rate without the leading zero that the message shows.
    EXPECT_EQ(GetSetting(book.file, CurrencySection(kPounds), "Rate"), ".6452");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "22 December 2026");
    EXPECT_TRUE(recalculated);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The session has to be ended on the control after the quotes are in, so nothing may be sent
    // after the logout.
    EXPECT_EQ(WrittenNames().back(), "Logout");
}

// The two refusals differ in memory only. No brings the book back to the stored 0.65, Cancel keeps
// the fetched rate for this run, and the file stays at .65 in both cases.
TEST_F(LoginTest, AnsweringNoReloadsTheStoredRatesAndCancelKeepsThemInMemory) {
    script.quotes["XRBP"] = 155.0f;
    {
        frmLogin w(book);
        FillLogOn(w);
        w.chkCurrency(kPounds)->setChecked(true);
        answers = {IDNO};
        w.Connect();
        EXPECT_DOUBLE_EQ(book[kPounds].Rate, 0.65);
        EXPECT_EQ(GetSetting(book.file, CurrencySection(kPounds), "Rate"), ".65");
    }
    frmLogin w(book);
    FillLogOn(w);
    w.chkCurrency(kPounds)->setChecked(true);
    answers = {IDCANCEL};
    w.Connect();
    // The tolerance accepts both the rounded 0.6452 and the unrounded 0.645161, which lie about
    // 0.00004 apart.
    EXPECT_NEAR(book[kPounds].Rate, 0.6452, 1e-4);
    EXPECT_EQ(GetSetting(book.file, CurrencySection(kPounds), "Rate"), ".65");
}

// A jump from 1.3 to 118 is taken for a wrong quote. The old rate is put back before the changes
// are listed, so the question names the pound alone and saving cannot store the 118.
TEST_F(LoginTest, MisreportedRateIsRestoredBeforeTheChangeList) {
    WriteSetting(CurrencySection(2), "Rate", "1.3", book.file);
    // The book is read again so that memory and file agree on 1.3 before the window compares
    // against it.
    LoadCurrencies(book);
    script.quotes["XRCD"] = 100.0f / 118.0f;  // gives 118
    script.quotes["XRBP"] = 155.0f;
    frmLogin w(book);
    FillLogOn(w);
    w.chkCurrency(2)->setChecked(true);
    w.chkCurrency(kPounds)->setChecked(true);
    // In order: the error report, the question whether to save, and the date question that follows
    // a save.
    answers = {IDOK, IDYES, IDNO};
    w.Connect();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Error Reported While Updating Currencies");
    EXPECT_NE(boxes[0].text.find("Canadian Dollar - from 1.3 to 118.0\n"), std::string::npos);
    EXPECT_EQ(boxes[1].text, "British Pounds - from 0.65 to 0.6452\n\nSave these rate changes?");
    EXPECT_EQ(GetSetting(book.file, CurrencySection(2), "Rate"), "1.3");
}

// The update has named the rates it could not take; "all rates are current"
// would contradict it, and the window stays for another try.
TEST_F(LoginTest, ARatePutBackAloneIsNotCalledCurrentAndTheWindowStays) {
    WriteSetting(CurrencySection(2), "Rate", "1.3", book.file);
    LoadCurrencies(book);
    script.quotes["XRCD"] = 100.0f / 118.0f;  // gives 118
    frmLogin w(book);
    FillLogOn(w);
    w.chkCurrency(2)->setChecked(true);
    w.Connect();
    ASSERT_EQ(boxes.size(), 1u) << boxes.back().text;
    EXPECT_EQ(boxes[0].title, "Error Reported While Updating Currencies");
    EXPECT_FALSE(Shown("No rate changes made."));
    // Closing after a success sets the result to Accepted, so any other value shows that the
    // window did not end that way.
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(GetSetting(book.file, CurrencySection(2), "Rate"), "1.3");
}

// Two attempts in one window: the first gets no quote, the second gets one equal to the stored
// rate. Only the second may claim that all rates are current, so the failure of the first must not
// be carried over.
TEST_F(LoginTest, AQuoteThatDidNotComeInIsNotCalledCurrentAndTheWindowStays) {
    WriteSetting(CurrencySection(kPounds), "Rate", ".625", book.file);
    LoadCurrencies(book);
    script.quotes.clear();  // the service knows no symbol
    frmLogin w(book);
    FillLogOn(w);
    w.chkCurrency(kPounds)->setChecked(true);
    w.Connect();
    ASSERT_EQ(boxes.size(), 1u) << boxes.back().text;
    EXPECT_EQ(boxes[0].title, "Rates Not Updated");
    EXPECT_FALSE(Shown("No rate changes made."));
    EXPECT_NE(w.result(), QDialog::Accepted);
    // Every rate in on the next try: that is said again.
    boxes.clear();
    script.quotes["XRBP"] = 160.0f;  // .625, the rate stored already
    w.Connect();
    ASSERT_EQ(boxes.size(), 1u) << boxes.back().text;
    EXPECT_EQ(boxes[0].text, "No rate changes made.  All rates are current.");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(LoginTest, FailedLoginMarksTheWindowAndKeepsItOpen) {
    // Read as a signed 16-bit number this is 65456 - 65536 = -80, the number expected in the
    // title.
    script.loginError = 65456;
    frmLogin w(book);
    FillLogOn(w);
    w.chkCurrency(kPounds)->setChecked(true);
    w.Connect();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Error: -80");
    EXPECT_EQ(w.lblConnectionFailure()->text(), "0") << "reset silently: nothing changed";
    EXPECT_FALSE(Shown("No rate changes made."));
    EXPECT_EQ(GetSetting(book.file, CurrencySection(kPounds), "Rate"), ".65");
}

TEST_F(LoginTest, NothingNewSaysSoAndCloses) {
    WriteSetting(CurrencySection(kPounds), "Rate", ".625", book.file);
    LoadCurrencies(book);
    // 100 / 160 is exactly .625, a value binary fractions hold without rounding, so the comparison
    // with the stored rate finds no difference.
    script.quotes["XRBP"] = 160.0f;
    frmLogin w(book);
    FillLogOn(w);
    w.chkCurrency(kPounds)->setChecked(true);
    w.Connect();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No rate changes made.  All rates are current.");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(LoginTest, ViewLogFileNamesAMissingLogAndOpensAnExistingOne) {
    frmLogin w(book);
    std::vector<std::string> started;
    // Replaces the program start with a recorder. WinExec reports success with a value above 31,
    // so 33 counts as started.
    w.startProgram = [&](const std::string& line) {
        started.push_back(line);
        return 33u;
    };
    w.cmdViewLog()->click();
    // Which message is due depends on whether the machine running the test can resolve
    // notepad.exe, so both outcomes are covered.
    if (!ResolveProgram("notepad.exe").empty()) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Cannot find file: " + StateDir() + "/connect.log");
        EXPECT_EQ(boxes[0].title, "Error loading connect.log");
        WriteText(StateDir() + "/connect.log", "ATZ\r\nOK\r\n");
        w.cmdViewLog()->click();
        // Exactly one entry: the first click, made while the log was missing, must not have
        // started anything.
        EXPECT_EQ(started, std::vector<std::string>{"notepad.exe " + StateDir() + "/connect.log"});
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Cannot find Notepad.exe.");
        EXPECT_EQ(boxes[0].title, "Error loading notepad.exe");
    }
}

// wincim.ini names the active session, "Home", and that name selects the sections of cis.ini that
// carry it in brackets. The values are then matched to the lists of the window: a rate of 2400
// picks that speed, and COM2 picks "Com 2".
TEST_F(LoginTest, AutoConfigureFillsTheFieldsFromTheCompuServeFiles) {
    const std::string drive = WinDir() + "/c";
    std::filesystem::create_directories(drive + "/cserve/wincim");
    // Lets drive C stand for a directory of the test, where the usual CompuServe folders are then
    // found.
    WriteProfileString("Drives", "C", drive.c_str());
    WriteText(drive + "/cserve/wincim/wincim.ini", "[Active Session]\nActive=Home\n");
    WriteText(drive + "/cserve/cis.ini",
              "[Primary Network (Home)]\nPhone-1=555-0199\nRate=2400\n[User (Home)]\n"
              "UserID=70000,100\n[Connector (Home)]\nPortID=COM2\n");
    frmLogin w(book);
    w.cmdFindCserve()->click();
    EXPECT_EQ(w.TxtPhoneNumber()->text(), "555-0199");
    EXPECT_EQ(w.txtUserID()->text(), "70000,100");
    EXPECT_EQ(w.cboBaud()->currentText(), "2400");
    EXPECT_EQ(w.CboPort()->currentText(), "Com 2");
    EXPECT_EQ(boxes.back().text, "Done!");
}

TEST_F(LoginTest, AutoConfigureSearchesThroughTheFileDialog) {
    const std::string dir = WinDir() + "/found";
    std::filesystem::create_directories(dir + "/wincim");
    WriteText(dir + "/wincim/wincim.ini", "[Active Session]\nActive=Work\n");
    WriteText(dir + "/cis.ini", "[User (Work)]\nUserID=71111,1\n");
    std::vector<std::string> titles;
    SetFileDialogService(
        [&](bool save, const std::string& title, const std::string&, const std::string&) {
            EXPECT_FALSE(save);
            titles.push_back(title);
            return std::optional<std::string>(dir + "/cis.ini");
        });
    frmLogin w(book);
    w.cmdFindCserve()->click();
    // The service holds references to titles and dir, so it must be removed before they go out of
    // scope.
    SetFileDialogService({});
    EXPECT_EQ(titles, std::vector<std::string>{"CompuServe Initiazation Files"});
    EXPECT_EQ(w.txtUserID()->text(), "71111,1");
}

TEST_F(LoginTest, TextBoxesSelectOnFocusAndEnterMovesOn) {
    frmLogin w(book);
    w.show();
    // Keyboard focus needs a window that is really on the screen and active. It also arrives
    // through the event loop, which is why the checks below retry instead of looking once.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.txtUserID()->setText("70000,100");
    w.activateWindow();
    w.txtUserID()->setFocus();
    QTRY_COMPARE(w.txtUserID()->selectedText(), QStringLiteral("70000,100"));
    QTest::keyClick(w.txtUserID(), Qt::Key_Return);
    QTRY_VERIFY(w.TxtPhoneNumber()->hasFocus());
}

TEST_F(LoginTest, HelpOpensTheConnectionPage) {
    // Set up before the window, so that help requests are recorded as topic numbers.
    ScriptedHelp help;
    frmLogin w(book);
    ASSERT_TRUE(w.cmdHelp()->isEnabled());
    w.cmdHelp()->click();
    EXPECT_EQ(help.topics, std::vector<int>{kHelpConnection});
}

}  // namespace
}  // namespace moneta_test
