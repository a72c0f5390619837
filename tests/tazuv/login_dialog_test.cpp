// SPDX-License-Identifier: GPL-3.0-or-later
// The "Log on" dialog: its defaults, the profile file CORVANE.INI, what OK writes
// to the file and to the control instance, and what Cancel leaves alone.
#include "control/login_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "control/control_proc.h"
#include "control/dialog_template.h"
#include "control/providers.h"
#include "include/tazuv.h"
#include "platform/gui/face.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "tests/tazuv/fake_server.h"

namespace {

using namespace tazuv;

// Runs the real dialog and answers it from a timer. A test prepares profile keys, queues an action
// and calls a login entry, which blocks until the dialog ends; the action looks at or changes the
// items and returns the button to press. The test then compares what the fake server received with
// what the profile holds. The profile and the password flag outlive a single test, so the fixture
// resets them. The last tests bring their own provider table, and the parameterised one looks up
// rows without a dialog.
std::string ProfilePath() {
    return WindowsPath(kProfileFile);
}

// A file that cannot be opened reads as empty text.
std::string ProfileText() {
    std::ifstream in(ProfilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoginDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null key removes the whole section, so values kept by an earlier test cannot fill this
        // one's dialog.
        WritePrivateProfileString(kProfileSection, nullptr, nullptr, kProfileFile);
        cli_ = server_.MakeClient(1);
        // The flag is global; left set, it would let the Login skip the dialog and the queued
        // action would find no window.
        bPassword = 0;
    }
    void TearDown() override {
        WritePrivateProfileString(kProfileSection, nullptr, nullptr, kProfileFile);
    }

    /// Runs a Login write; while the dialog is up, `act` works on it and its
    /// result (the button id) is pressed.
    void Login(const std::function<int(HWND)>& act) {
        // The action has to be queued first, because TZLOGIN does not return until the dialog has
        // ended.
        AnswerDialog(act);
        TZLOGIN(&cli_, nullptr, -1);
    }
    /// Runs the dialog alone, offering these providers.
    void LogOnWith(const Providers& providers, const std::function<int(HWND)>& act) {
        AnswerDialog(act);
        LoginDialogBoxFor(providers, &cli_);
    }
    // The timer keeps a reference to act, which holds because both callers stay blocked in the
    // dialog until the action has run.
    void AnswerDialog(const std::function<int(HWND)>& act) {
        QTimer::singleShot(0, [&] {
            HWND dialog = RunningLoginDialog();
            // A failed assertion leaves just this lambda, and the test body goes on after it.
            ASSERT_NE(dialog, 0);
            int button = act(dialog);
            // The item id in wParam with a WM_COMMAND is what a pressed button sends, so this ends
            // the dialog by its usual route.
            SendMessage(dialog, WM_COMMAND, WPARAM(button), 0);
        });
    }
    // Gives the text of the first transaction for the property. The marker keeps a field that was
    // not sent apart from one sent empty.
    std::string SentText(uint16_t wProp) const {
        for (const SeenTransaction& tx : server_.seen)
            if (tx.wProp == wProp) return tx.text;
        return "<not sent>";
    }
    // Like SentText, takes the first match; -12345 is a value no test here expects.
    int32_t SentNumber(uint16_t wProp) const {
        for (const SeenTransaction& tx : server_.seen)
            if (tx.wProp == wProp) return tx.lData;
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
    // The rate travels as a code, 9600 as 0xFF16, while COM1 travels as the plain number 1.
    EXPECT_EQ(SentNumber(TAZU_PROP_BAUDRATE), 0xFF16);
    EXPECT_EQ(SentNumber(TAZU_PROP_PORT), 1);
    // A missing key would give back <absent>, so the empty result shows that the key was written
    // with an empty value.
    EXPECT_EQ(ReadProfileString("LOGIN", "USERNAME", "<absent>", kProfileFile), "");
    EXPECT_EQ(ReadProfileString("LOGIN", "PHONENUMBER", "<absent>", kProfileFile), "");
    EXPECT_EQ(ReadProfileString("LOGIN", "PROVIDER", "", kProfileFile), "CIS");
    EXPECT_EQ(ReadProfileString("LOGIN", "BAUDRATE", "", kProfileFile), "9600");
    EXPECT_EQ(ReadProfileString("LOGIN", "PORT", "", kProfileFile), "COM1");
}

TEST_F(LoginDialogTest, TheProfileFillsTheDialog) {
    // Section and key names are found in lower case, but the provider's word is compared with
    // case, so the dialog falls back to the Delphi button.
    WritePrivateProfileString("login", "provider", "cis", kProfileFile);  // not exactly "CIS"
    // Unlike the provider's word, the port is matched without regard to case: com2 selects COM2.
    WritePrivateProfileString("LOGIN", "PORT", "com2", kProfileFile);
    WritePrivateProfileString("LOGIN", "BAUDRATE", "1200", kProfileFile);
    WritePrivateProfileString("LOGIN", "USERNAME", "12345,678", kProfileFile);
    WritePrivateProfileString("LOGIN", "PHONENUMBER", "555-0100", kProfileFile);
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
    // 0xFF13 is the code for the 1200 read from the profile.
    EXPECT_EQ(SentNumber(TAZU_PROP_BAUDRATE), 0xFF13);
    EXPECT_EQ(SentNumber(TAZU_PROP_PORT), 2);
    // OK stores the chosen row's own word, so the unmatched cis is replaced by DELPHI.
    EXPECT_EQ(ReadProfileString("LOGIN", "PROVIDER", "", kProfileFile), "DELPHI");
}

// COM9 is in no list item: the selection is -1, port 0 is sent, and OK leaves the stored COM9 as
// it was. The known rate 300 in the same profile still goes out as its code.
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

TEST_F(LoginDialogTest, LongFieldsAreCutTo39AndThePasswordNeverReachesTheFile) {
    // Six characters more than the 39 that are kept, so the cut shows in both the transaction and
    // the file.
    const std::string longName(45, 'u');
    Login([&](HWND dialog) {
        Type(dialog, IDC_USERNAME, longName);
        Type(dialog, IDC_PASSWORD, "hunter2-secret");
        return IDC_OK;
    });
    EXPECT_EQ(SentText(TAZU_PROP_USERNAME), longName.substr(0, 39));
    EXPECT_EQ(SentText(TAZU_PROP_PASSWORD), "hunter2-secret");
    EXPECT_EQ(ReadProfileString("LOGIN", "USERNAME", "", kProfileFile), longName.substr(0, 39));
    // Searching the whole file finds the password under whatever key it might stand, and the first
    // part of it also catches a shortened copy.
    EXPECT_EQ(ProfileText().find("hunter2"), std::string::npos);
    EXPECT_EQ(SentNumber(TAZU_PROP_LOGIN), -1);  // the Login itself follows
}

TEST_F(LoginDialogTest, CancelWritesNothingAnywhere) {
    WritePrivateProfileString("LOGIN", "USERNAME", "kept", kProfileFile);
    // Taken after the key is written, so the comparison covers just what the dialog does, added
    // keys included.
    std::string before = ProfileText();
    Login([](HWND dialog) {
        Type(dialog, IDC_USERNAME, "changed");
        return IDC_CANCEL;
    });
    EXPECT_EQ(ProfileText(), before);
    EXPECT_TRUE(server_.seen.empty());
}

// Covers the two ways out that press no button: reject is what QDialog calls for Esc, and close is
// what the window frame asks for.
TEST_F(LoginDialogTest, EscAndClosingTheWindowCancel) {
    for (bool closeWindow : {false, true}) {
        // The lambda refers to closeWindow of this pass, which is still alive because TZLOGIN
        // below returns after the dialog has ended.
        QTimer::singleShot(0, [&] {
            auto* face = qobject_cast<QDialog*>(GetFace(RunningLoginDialog()));
            ASSERT_NE(face, nullptr);
            if (closeWindow)
                face->close();
            else
                face->reject();
        });
        TZLOGIN(&cli_, nullptr, -1);
        // The second pass depends on this, as a Login is refused while a dialog is still running.
        EXPECT_EQ(RunningLoginDialog(), 0);
    }
    EXPECT_TRUE(server_.seen.empty());
}

TEST_F(LoginDialogTest, TheOkButtonIsTheDefaultAndEveryItemLiesInsideTheWindow) {
    Login([](HWND dialog) {
        QWidget* face = GetFace(dialog);
        EXPECT_EQ(face->windowTitle(), "Log on");
        QRect inside = face->rect();
        // Only direct children are measured, because geometry() is relative to the parent; the
        // inner parts of a combo box would be in other coordinates.
        for (QWidget* child : face->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(inside.contains(child->geometry())) << child->metaObject()->className();
        auto* ok = qobject_cast<QPushButton*>(GetDlgItem(dialog, IDC_OK));
        EXPECT_TRUE(ok && ok->isDefault());
        // The picture is an extra for runs that set the variable. The user name is typed for the
        // picture alone, and the Cancel below keeps it out of the profile.
        if (const char* dir = std::getenv("MONETA_SCREENSHOT_DIR")) {
            SetDlgItemText(dialog, IDC_USERNAME, "12345,678");
            face->grab().save(QString::fromLocal8Bit(dir) + "/logon.png");
        }
        return IDC_CANCEL;
    });
}

// Gives 0 for a null widget and also for one without the property, since an invalid QVariant
// converts to 0.
int ItemId(QWidget* widget) {
    return widget ? widget->property("dialogItemId").toInt() : 0;
}

TEST_F(LoginDialogTest, TabRunsThroughTheTabStopsAloneAndPassesTheProviderButtonsBy) {
    std::vector<int> visited;
    int first = 0;
    Login([&](HWND dialog) {
        QWidget* face = GetFace(dialog);
        // Read before the first Tab, so the starting item is checked apart from the list of
        // visited ones.
        first = ItemId(face->focusWidget());
        // Eight Tabs make one full round of the eight stops, from OK to Cancel and on until OK has
        // the focus again.
        for (int i = 0; i < 8 && face->focusWidget(); ++i) {
            QTest::keyClick(face->focusWidget(), Qt::Key_Tab);
            // The focus is asked for again, because the key has just moved it to another widget.
            visited.push_back(ItemId(face->focusWidget()));
        }
        return IDC_CANCEL;
    });
    EXPECT_EQ(first, IDC_OK);
    const std::vector<int> tabStops = {IDC_CANCEL,   IDC_USERNAME, IDC_PASSWORD,  IDC_PHONENUMBER,
                                       IDC_BAUDRATE, IDC_PORT,     IDC_FINDMODEM, IDC_OK};
    EXPECT_EQ(visited, tabStops);
}

TEST_F(LoginDialogTest, AClickedProviderButtonHoldsTheFocusAndEnterThereIsOk) {
    bool focused = false;
    Login([&](HWND dialog) {
        auto* delphi = qobject_cast<QRadioButton*>(GetDlgItem(dialog, IDC_DELPHI));
        EXPECT_NE(delphi, nullptr);
        // ASSERT_NE cannot be used in a lambda that returns a value, so the null case has to leave
        // by hand.
        if (!delphi) return IDC_CANCEL;
        QTest::mouseClick(delphi, Qt::LeftButton);
        // Has to be noted before the Enter key, which ends the dialog.
        focused = GetFace(dialog)->focusWidget() == delphi;
        QTest::keyClick(delphi, Qt::Key_Return);
        // If Enter did not end the dialog, Cancel closes it so that the test cannot hang, and the
        // provider check below fails because nothing was sent.
        return IsWindow(dialog) ? IDC_CANCEL : IDC_OK;  // Enter ended it already
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(SentText(TAZU_PROP_PROVIDER), "DELPHI.DLL");
}

// The text of every item fits the closed list's field beside its arrow.
TEST_F(LoginDialogTest, ThePortAndBaudListsShowTheirItemsUncut) {
    Login([](HWND dialog) {
        for (int id : {IDC_PORT, IDC_BAUDRATE}) {
            auto* combo = qobject_cast<QComboBox*>(GetDlgItem(dialog, id));
            EXPECT_NE(combo, nullptr);
            if (!combo) continue;
            QStyleOptionComboBox option;
            // This fills in the general widget state, such as the rectangle and font metrics; the
            // two fields after it belong to combo boxes and describe a closed, framed list.
            option.initFrom(combo);
            option.editable = false;
            option.frame = true;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            // The style draws the text a pixel inside the field on either side.
            const int room = field.width() - 2;
            // With a field 60 pixels wide, for example, an item may take 58.
            for (int i = 0; i < combo->count(); ++i) {
                const QString text = combo->itemText(i);
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(text), room)
                    << text.toStdString() << " is cut off in a field of " << room << " pixels";
            }
            EXPECT_TRUE(GetFace(dialog)->rect().contains(combo->geometry()));
        }
        return IDC_CANCEL;
    });
}

// A provider is one row: its button appears, its word in the profile chooses it,
// and OK binds its library and keeps its word.
constexpr int kGenieButton = 1020;
// The built-in rows keep the first places, so a profile without a word still chooses CIS.DLL and
// the added row changes no earlier choice.
const Provider kWithGenie[] = {
    BuiltInProviders().rows[0],
    BuiltInProviders().rows[1],
    {"GEnie",
     "GENIE.DLL",
     "GENIE",
     {kGenieButton, ItemKind::AutoRadio, "&GEnie", 30, 86, 40, 10, false},
     {-1, ItemKind::Text, nullptr, 0, 0, 0, 0, false},
     false},
};
// The count has to follow the number of rows in the array.
const Providers kThreeProviders = {kWithGenie, 3};

TEST_F(LoginDialogTest, AProviderAddedAsARowIsOfferedChosenAndKept) {
    WritePrivateProfileString("LOGIN", "PROVIDER", "GENIE", kProfileFile);
    // The findings are copied out and checked later, because the dialog's widgets do not outlast
    // the call.
    QString label;
    bool checked = false, othersUnchecked = false;
    LogOnWith(kThreeProviders, [&](HWND dialog) {
        auto* genie = qobject_cast<QRadioButton*>(GetDlgItem(dialog, kGenieButton));
        label = genie ? genie->text() : QString();
        checked = genie && genie->isChecked();
        othersUnchecked =
            !IsDlgButtonChecked(dialog, IDC_COMPUSERVE) && !IsDlgButtonChecked(dialog, IDC_DELPHI);
        return IDC_OK;
    });
    EXPECT_EQ(label, "&GEnie");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(othersUnchecked);
    EXPECT_EQ(SentText(TAZU_PROP_PROVIDER), "GENIE.DLL");
    EXPECT_EQ(ReadProfileString("LOGIN", "PROVIDER", "", kProfileFile), "GENIE");
}

TEST_F(LoginDialogTest, ChoosingAnotherRowKeepsThatRowsWord) {
    LogOnWith(kThreeProviders, [&](HWND dialog) {
        // The first two ids bound the group to clear and the last is the button to check, so the
        // range has to reach as far as the added button.
        CheckRadioButton(dialog, IDC_COMPUSERVE, kGenieButton, IDC_DELPHI);
        return IDC_OK;
    });
    EXPECT_EQ(SentText(TAZU_PROP_PROVIDER), "DELPHI.DLL");
    EXPECT_EQ(ReadProfileString("LOGIN", "PROVIDER", "", kProfileFile), "DELPHI");
}

struct WordChoice {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* rowName;
    const char* word;
    const char* library;
};

// An empty word and an unknown one part ways: the empty word gives the first row, CIS.DLL, while
// cis and PRODIGY match no row and give the fallback, DELPHI.DLL.
const WordChoice kWordChoices[] = {
    {"NoWordIsTheFirstRow", "", "CIS.DLL"},
    {"ItsOwnWord", "CIS", "CIS.DLL"},
    {"WordsMatchWithCase", "cis", "DELPHI.DLL"},
    {"TheFallbacksWord", "DELPHI", "DELPHI.DLL"},
    {"AnAddedRowsWord", "GENIE", "GENIE.DLL"},
    {"AnUnknownWordIsTheFallback", "PRODIGY", "DELPHI.DLL"},
};

class ProviderWord : public ::testing::TestWithParam<WordChoice> {};

TEST_P(ProviderWord, ChoosesItsRow) {
    // Compares the characters, since equal library names may lie at different addresses.
    EXPECT_STREQ(kThreeProviders.ForProfileWord(GetParam().word).library, GetParam().library);
}

INSTANTIATE_TEST_SUITE_P(Words, ProviderWord, ::testing::ValuesIn(kWordChoices),
                         [](const auto& info) { return std::string(info.param.rowName); });

}  // namespace
