// SPDX-License-Identifier: GPL-3.0-or-later
// The Login gate and the "Log on" dialog of a control on a form, with the real
// host behind it: what the dialog shows, what it keeps in CORVANE.INI and what
// reaches the host's plug-in (the test plug-in, standing in for the providers).
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QWidget>
#include <string>

#include "platform/profile.h"
#include "tests/e2e_control/control_fixture.h"

namespace {

// The default "<absent>" sets a key that was never written apart from one stored with an empty
// value, so a result of "" proves that the key is in the file. The 256-byte buffer leaves ample
// room for the 39 characters a field can keep.
std::string Profile(const char* key) {
    char value[256] = {};
    GetPrivateProfileString("LOGIN", key, "<absent>", value, sizeof value, "CORVANE.INI");
    return value;
}

// Matches the whole label, including the "&" that marks the shortcut key. A label that no radio
// button carries gives false, just like a button that is not checked.
bool Checked(QWidget* dialog, const QString& text) {
    for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
        if (button->text() == text) return button->isChecked();
    return false;
}

using LogOnWithHost = ControlWithHost;

// Tells a Login that was let through from one that was stopped by two signs together: whether the
// dialog came up, and whether the plug-in's journal gained a Login.
TEST_F(LogOnWithHost, APasswordWrittenFirstLetsLoginThroughOnceAndAProviderAsksAgain) {
    TazuControl& control = Place();
    // Provider has to come before Password here; the last part of this test writes them the other
    // way round and gets the dialog.
    control.write("Provider", std::string("TESTPLUG.DLL"));
    control.write("Password", std::string("secret"));
    {
        LogOnAnswer answer([](QWidget* dialog) { Press(dialog, "Cancel"); });
        control.write("Login", int32_t(-1));
        EXPECT_FALSE(answer.shown()) << "the password was given: no dialog";
    }
    EXPECT_EQ(JournalCount("Login"), 1);
    EXPECT_EQ(LastCall("Password").text, "******");  // the journal shows its length only
    {
        // A fresh answerer for each Login, so that shown() speaks for this one write alone.
        LogOnAnswer answer([](QWidget* dialog) { Press(dialog, "Cancel"); });
        control.write("Login", int32_t(-1));
        EXPECT_TRUE(answer.shown()) << "a second Login asks again";
    }
    // Still 1: the cancelled dialog passed no second Login to the plug-in.
    EXPECT_EQ(JournalCount("Login"), 1);
    control.write("Password", std::string("secret"));
    control.write("Provider", std::string("TESTPLUG.DLL"));
    {
        LogOnAnswer answer([](QWidget* dialog) { Press(dialog, "Cancel"); });
        control.write("Login", int32_t(-1));
        EXPECT_TRUE(answer.shown()) << "a Provider written after the password asks again";
    }
    EXPECT_EQ(JournalCount("Login"), 1);
}

TEST_F(LogOnWithHost, WithoutAProfileOkSendsTheDefaultsToTheHost) {
    auto modem = Modem({"--answer-speed", "9600"});
    MapPorts({modem->devicePath()});
    TazuControl& control = Place();
    QString baud, port;
    // Both start as the opposite of what is expected, so a callback that never ran cannot pass for
    // a correct dialog.
    bool compuServe = false, delphi = true;
    // Has to be set up before Login is written: the dialog is opened and answered inside that
    // write, and the captured values are read right after it.
    LogOnAnswer answer([&](QWidget* dialog) {
        baud = BaudShown(dialog);
        port = PortShown(dialog);
        compuServe = Checked(dialog, "&CompuServe");
        delphi = Checked(dialog, "&Delphi Internet");
        Press(dialog, "OK");
    });
    control.write("Login", int32_t(-1));
    ASSERT_TRUE(answer.shown());
    EXPECT_EQ(baud, "9600");
    EXPECT_EQ(port, "COM1");
    EXPECT_TRUE(compuServe);
    EXPECT_FALSE(delphi);
    // Empty, not "<absent>": OK stores a field even when nothing was typed into it.
    EXPECT_EQ(Profile("USERNAME"), "");
    EXPECT_EQ(Profile("PHONENUMBER"), "");
    EXPECT_EQ(Profile("PROVIDER"), "CIS");
    EXPECT_EQ(Profile("BAUDRATE"), "9600");
    EXPECT_EQ(Profile("PORT"), "COM1");
    // Provider "CIS.DLL" bound the CompuServe plug-in, which got the empty
    // fields in the dialog's order and then the Login.
    const std::vector<std::string> expected = {"Username", "PhoneNumber", "Password", "Login"};
    std::vector<std::string> entries;
    // Leaves out the entries that come from binding the plug-in. Comparing the whole list then
    // fixes the order of the rest and fails on a repeated or additional call.
    for (const PluginCallRecord& call : Journal())
        if (call.entry != "load" && call.entry != "InitSvc") entries.push_back(call.entry);
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(LastCall("Login").library, "libcis.so");
    EXPECT_EQ(LastCall("Username").text, "");
    EXPECT_EQ(LastCall("PhoneNumber").text, "");
    // Port 1 and 9600 reached the host: its line to the modem that answers
    // only at 9600 opens on COM1 and the modem answers.
    control.write("Connect", int32_t(-1));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    control.write("Timeout", int32_t(4));
    control.write("ModemCommand", std::string("AT"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

TEST_F(LogOnWithHost, TheProfileChoosesProviderPortInAnyCaseAndSpeed) {
    auto modem = Modem({"--answer-speed", "14400"});
    // The modem is the second entry and so sits on COM2; a host left on COM1 would not reach it.
    MapPorts({"", modem->devicePath()});
    WritePrivateProfileString("LOGIN", "PROVIDER", "DELPHI", "CORVANE.INI");
    WritePrivateProfileString("LOGIN", "PORT", "com2", "CORVANE.INI");
    WritePrivateProfileString("LOGIN", "BAUDRATE", "14400", "CORVANE.INI");
    WritePrivateProfileString("LOGIN", "USERNAME", "12345,678", "CORVANE.INI");
    TazuControl& control = Place();
    QString baud, port;
    bool delphi = false;
    LogOnAnswer answer([&](QWidget* dialog) {
        baud = BaudShown(dialog);
        port = PortShown(dialog);
        delphi = Checked(dialog, "&Delphi Internet");
        Press(dialog, "OK");
    });
    control.write("Login", int32_t(-1));
    ASSERT_TRUE(answer.shown());
    EXPECT_EQ(port, "COM2");
    EXPECT_EQ(baud, "14400");
    EXPECT_TRUE(delphi);
    // The profile held "com2"; OK writes back the spelling of the dialog's list.
    EXPECT_EQ(Profile("PORT"), "COM2");
    EXPECT_EQ(LastCall("Login").library, "libdelphi.so");
    EXPECT_EQ(LastCall("Username").text, "12345,678");
    control.write("Connect", int32_t(-1));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    control.write("Timeout", int32_t(4));
    // The modem answers only at 14400, so a clean result shows that the speed from the profile
    // reached the host as well as the port.
    control.write("ModemCommand", std::string("AT"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

TEST_F(LogOnWithHost, LongFieldsAreCutTo39AndThePasswordStaysOutOfTheProfile) {
    TazuControl& control = Place();
    const std::string longName(45, 'u');
    // 45 characters of which the first 39 are 30 fives and 9 sixes, so a cut at the wrong end
    // would show.
    const std::string longPhone = std::string(30, '5') + std::string(15, '6');
    // The marker takes up characters 21 to 27 of 45, well inside the 39 that are kept, so cutting
    // the password cannot be what removes it.
    const std::string longPassword = std::string(20, 'p') + "hunter2" + std::string(18, 'q');
    LogOnAnswer answer([&](QWidget* dialog) {
        Type(dialog, LogOnField::Username, QString::fromStdString(longName));
        Type(dialog, LogOnField::PhoneNumber, QString::fromStdString(longPhone));
        Type(dialog, LogOnField::Password, QString::fromStdString(longPassword));
        Press(dialog, "OK");
    });
    control.write("Login", int32_t(-1));
    ASSERT_TRUE(answer.shown());
    EXPECT_EQ(Profile("USERNAME"), longName.substr(0, 39));
    EXPECT_EQ(Profile("PHONENUMBER"), longPhone.substr(0, 39));
    EXPECT_EQ(LastCall("Username").text, longName.substr(0, 39));
    EXPECT_EQ(LastCall("PhoneNumber").text, longPhone.substr(0, 39));
    EXPECT_EQ(LastCall("Password").text, std::string(39, '*'));
    // Looks for the marker rather than the full password, which also catches a password stored in
    // its cut form.
    EXPECT_EQ(ProfileText().find("hunter2"), std::string::npos);
    EXPECT_EQ(JournalCount("Login"), 1);
}

TEST_F(LogOnWithHost, CancelSendsNothingAndLeavesTheProfileAlone) {
    WritePrivateProfileString("LOGIN", "USERNAME", "kept", "CORVANE.INI");
    // Taken after the user name is stored and before the dialog opens, so any write by the dialog
    // shows as a difference.
    const std::string before = ProfileText();
    TazuControl& control = Place();
    control.write("Provider", std::string("TESTPLUG.DLL"));
    LogOnAnswer answer([](QWidget* dialog) {
        // Gives Cancel a change to discard; with the field untouched, an OK by mistake could store
        // the same name again.
        Type(dialog, LogOnField::Username, "changed");
        Press(dialog, "Cancel");
    });
    control.write("Login", int32_t(-1));
    ASSERT_TRUE(answer.shown());
    EXPECT_EQ(ProfileText(), before);
    // Writing Provider binds the plug-in before the dialog opens, so these two entries are there
    // even though Login was cancelled.
    const std::vector<std::string> bound = {"load", "InitSvc"};
    EXPECT_EQ(JournalEntries(), bound) << "something but the binding reached the plug-in";
    // The host is still there and answers.
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

}  // namespace
