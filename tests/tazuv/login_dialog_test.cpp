// The "Log on" dialog: its defaults, the profile file CORVANE.INI, what OK writes
// to the file and to the control instance, and what Cancel leaves alone.
#include "control/login_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "control/control_proc.h"
#include "control/dialog_template.h"
#include "include/tazuv.h"
#include "platform/gui/face.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "tests/tazuv/fake_server.h"

namespace {

using namespace tazuv;

std::string ProfilePath() {
    return WindowsPath(kProfileFile);
}

// A missing file reads as an empty string, so comparisons also work before anything has been
// written.
std::string ProfileText() {
    std::ifstream in(ProfilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoginDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null key removes the whole section, so entries saved by one test do not become
        // defaults for the next, which uses the same Windows directory.
        WritePrivateProfileString(kProfileSection, nullptr, nullptr, kProfileFile);
        cli_ = server_.MakeClient(1);
        bPassword = 0;
    }
    void TearDown() override {
        WritePrivateProfileString(kProfileSection, nullptr, nullptr, kProfileFile);
    }

    /// Runs a Login write; while the dialog is up, `act` works on it and its
    /// result (the button id) is pressed.
    void Login(const std::function<int(HWND)>& act) {
        // Queued before TZLOGIN, which blocks in the dialog's event loop; the timer runs there and
        // finds the dialog up. Capturing act by reference works because TZLOGIN returns after the
        // button press has ended the dialog, while act is still alive.
        QTimer::singleShot(0, [&] {
            HWND dialog = RunningLoginDialog();
            ASSERT_NE(dialog, 0);
            int button = act(dialog);
            SendMessage(dialog, WM_COMMAND, WPARAM(button), 0);
        });
        TZLOGIN(&cli_, nullptr, -1);
    }
    // Returns the first match. The placeholder tells a property that was never sent from one sent
    // as an empty string, which several tests expect.
    std::string SentText(uint16_t wProp) const {
        for (const SeenTransaction& tx : server_.seen)
            if (tx.wProp == wProp) return tx.text;
        return "<not sent>";
    }
    int32_t SentNumber(uint16_t wProp) const {
        for (const SeenTransaction& tx : server_.seen)
            if (tx.wProp == wProp) return tx.lData;
        // A value none of the tests expects, so a missing write cannot pass for a real one.
        return -12345;
    }
    static void Type(HWND dialog, int id, const std::string& text) {
        SetDlgItemText(dialog, id, text);
    }

    FakeServer server_;
    tagTAZUCLI cli_{};
};

TEST_F(LoginDialogTest, WithoutAProfileOkSendsTheDefaultsAndWritesThem) {
    Login([](HWND dialog) {
        EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_COMPUSERVE));
        EXPECT_FALSE(IsDlgButtonChecked(dialog, IDC_DELPHI));
        EXPECT_EQ(ComboGetText(dialog, IDC_BAUDRATE, ComboGetCurSel(dialog, IDC_BAUDRATE)), "9600");
        EXPECT_EQ(ComboGetText(dialog, IDC_PORT, ComboGetCurSel(dialog, IDC_PORT)), "COM1");
        EXPECT_EQ(GetDlgItemText(dialog, IDC_USERNAME), "");
        return IDC_OK;
    });
    EXPECT_EQ(SentText(TAZU_PROP_PROVIDER), "CIS.DLL");
    EXPECT_EQ(SentText(TAZU_PROP_USERNAME), "");
    EXPECT_EQ(SentText(TAZU_PROP_PHONENUMBER), "");
    EXPECT_EQ(SentText(TAZU_PROP_PASSWORD), "");
    // The rate travels as a code and not as the number shown: the 9600 picked in the dialog
    // arrives as 0xFF16, while COM1 arrives as plain 1.
    EXPECT_EQ(SentNumber(TAZU_PROP_BAUDRATE), 0xFF16);
    EXPECT_EQ(SentNumber(TAZU_PROP_PORT), 1);
    // The default differs from the expected empty string, so this proves that OK wrote the key
    // with an empty value instead of leaving it out.
    EXPECT_EQ(ReadProfileString("LOGIN", "USERNAME", "<absent>", kProfileFile), "");
    EXPECT_EQ(ReadProfileString("LOGIN", "PHONENUMBER", "<absent>", kProfileFile), "");
    EXPECT_EQ(ReadProfileString("LOGIN", "PROVIDER", "", kProfileFile), "CIS");
    EXPECT_EQ(ReadProfileString("LOGIN", "BAUDRATE", "", kProfileFile), "9600");
    EXPECT_EQ(ReadProfileString("LOGIN", "PORT", "", kProfileFile), "COM1");
}

// Matching differs by field. Section "login" and "LOGIN" are one section and "com2" selects COM2,
// but the provider is compared exactly, so "cis" falls to the Delphi button.
TEST_F(LoginDialogTest, TheProfileFillsTheDialog) {
    WritePrivateProfileString("login", "provider", "cis", kProfileFile);  // not exactly "CIS"
    WritePrivateProfileString("LOGIN", "PORT", "com2", kProfileFile);
    WritePrivateProfileString("LOGIN", "BAUDRATE", "1200", kProfileFile);
    WritePrivateProfileString("LOGIN", "USERNAME", "12345,678", kProfileFile);
    WritePrivateProfileString("LOGIN", "PHONENUMBER", "555-0100", kProfileFile);
    // Taken before the dialog opens, to show in the failure message what the dialog had to read.
    std::string written = ProfileText();
    Login([&](HWND dialog) {
        EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_DELPHI)) << written << "|" << ProfilePath();
        EXPECT_EQ(ComboGetText(dialog, IDC_PORT, ComboGetCurSel(dialog, IDC_PORT)), "COM2");
        EXPECT_EQ(ComboGetCurSel(dialog, IDC_BAUDRATE), 4);  // the last item
        EXPECT_EQ(GetDlgItemText(dialog, IDC_USERNAME), "12345,678");
        EXPECT_EQ(GetDlgItemText(dialog, IDC_PHONENUMBER), "555-0100");
        return IDC_OK;
    });
    EXPECT_EQ(SentText(TAZU_PROP_PROVIDER), "DELPHI.DLL");
    // 1200 is the item at index 4 and travels as 0xFF13.
    EXPECT_EQ(SentNumber(TAZU_PROP_BAUDRATE), 0xFF13);
    EXPECT_EQ(SentNumber(TAZU_PROP_PORT), 2);
    // OK saves the button's own name, so the "cis" read earlier is replaced by "DELPHI".
    EXPECT_EQ(ReadProfileString("LOGIN", "PROVIDER", "", kProfileFile), "DELPHI");
}

// With no item selected there is no port to send, so 0 travels where COM1 would give 1 and COM2
// gives 2. The file keeps "COM9", so pressing OK does not destroy a setting the list cannot show.
TEST_F(LoginDialogTest, AnUnknownPortLeavesNoSelectionAndKeepsTheOldText) {
    WritePrivateProfileString("LOGIN", "PORT", "COM9", kProfileFile);
    WritePrivateProfileString("LOGIN", "BAUDRATE", "300", kProfileFile);
    Login([](HWND dialog) {
        EXPECT_EQ(ComboGetCurSel(dialog, IDC_PORT), -1);
        return IDC_OK;
    });
    EXPECT_EQ(SentNumber(TAZU_PROP_PORT), 0);
    EXPECT_EQ(SentNumber(TAZU_PROP_BAUDRATE), 0xFF14);
    EXPECT_EQ(ReadProfileString("LOGIN", "PORT", "", kProfileFile), "COM9");
    EXPECT_EQ(ReadProfileString("LOGIN", "BAUDRATE", "", kProfileFile), "300");
}

// Of the 45 characters typed, 39 reach both the server and the file. The password, at 14
// characters, is under that limit and arrives whole.
TEST_F(LoginDialogTest, LongFieldsAreCutTo39AndThePasswordNeverReachesTheFile) {
    const std::string longName(45, 'u');
    Login([&](HWND dialog) {
        Type(dialog, IDC_USERNAME, longName);
        Type(dialog, IDC_PASSWORD, "hunter2-secret");
        return IDC_OK;
    });
    EXPECT_EQ(SentText(TAZU_PROP_USERNAME), longName.substr(0, 39));
    EXPECT_EQ(SentText(TAZU_PROP_PASSWORD), "hunter2-secret");
    EXPECT_EQ(ReadProfileString("LOGIN", "USERNAME", "", kProfileFile), longName.substr(0, 39));
    // Searches the raw file text instead of one key, so the password would be found under whatever
    // key it was stored.
    EXPECT_EQ(ProfileText().find("hunter2"), std::string::npos);
    EXPECT_EQ(SentNumber(TAZU_PROP_LOGIN), -1);  // the Login itself follows
}

TEST_F(LoginDialogTest, CancelWritesNothingAnywhere) {
    WritePrivateProfileString("LOGIN", "USERNAME", "kept", kProfileFile);
    // The whole file is compared, so a change to a key this test does not name would show as well.
    std::string before = ProfileText();
    Login([](HWND dialog) {
        Type(dialog, IDC_USERNAME, "changed");
        return IDC_CANCEL;
    });
    EXPECT_EQ(ProfileText(), before);
    EXPECT_TRUE(server_.seen.empty());
}

TEST_F(LoginDialogTest, EscAndClosingTheWindowCancel) {
    // The dialog is left once through reject, which is what Esc does in a QDialog, and once by
    // closing the window. Both must act like Cancel and leave no running dialog behind, or the
    // second round could not open its own.
    for (bool closeWindow : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto* face = qobject_cast<QDialog*>(GetFace(RunningLoginDialog()));
            // A failed ASSERT leaves just the lambda, not the test.
            ASSERT_NE(face, nullptr);
            if (closeWindow)
                face->close();
            else
                face->reject();
        });
        TZLOGIN(&cli_, nullptr, -1);
        EXPECT_EQ(RunningLoginDialog(), 0);
    }
    EXPECT_TRUE(server_.seen.empty());
}

TEST_F(LoginDialogTest, TheOkButtonIsTheDefaultAndEveryItemLiesInsideTheWindow) {
    Login([](HWND dialog) {
        QWidget* face = GetFace(dialog);
        EXPECT_EQ(face->windowTitle(), "Log on");
        QRect inside = face->rect();
        // Direct children only, because geometry() is relative to the parent: a nested widget's
        // rectangle would not be in the dialog's coordinates.
        for (QWidget* child : face->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(inside.contains(child->geometry())) << child->metaObject()->className();
        auto* ok = qobject_cast<QPushButton*>(GetDlgItem(dialog, IDC_OK));
        // The cast gives null for a missing item or another widget type, and the check then fails
        // instead of crashing.
        EXPECT_TRUE(ok && ok->isDefault());
        if (const char* dir = std::getenv("MONETA_SCREENSHOT_DIR")) {
            // The name is there just to fill the picture; the dialog ends with Cancel, so it is
            // not saved.
            SetDlgItemText(dialog, IDC_USERNAME, "12345,678");
            face->grab().save(QString::fromLocal8Bit(dir) + "/logon.png");
        }
        return IDC_CANCEL;
    });
}

}  // namespace
