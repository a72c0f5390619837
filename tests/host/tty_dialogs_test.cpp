// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog through its controls, and the About dialog's lines.
#include "host/tty_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cstring>
#include <vector>

#include "host/tty_comm.h"
#include "platform/comm.h"
#include "platform/messagebox.h"
#include "tests/host/host_window.h"
#include "tests/support/modal_driver.h"
#include "tests/testhost/pty_peer.h"

namespace {

// Most tests send the window IDM_SETTINGS while a ModalDriver works the open dialog, then read the
// results from the tagTTYINFO record once the command returns. Controls are found by object name,
// which is their numeric id as text; in the Settings dialog button 1 stores and button 2 discards.
// Callbacks stand in for message boxes and the font chooser, so no user is needed. A second
// fixture connects the port first and also checks the driver's own state, while the last tests use
// FillComboBox and the About dialog directly.
QComboBox* List(QWidget* dialog, int id) {
    return dialog->findChild<QComboBox*>(QString::number(id));
}
QCheckBox* Check(QWidget* dialog, int id) {
    return dialog->findChild<QCheckBox*>(QString::number(id));
}
// The click runs the button's handlers before it returns, so their effect can be checked on the
// next line.
void Press(QWidget* dialog, int id) {
    dialog->findChild<QPushButton*>(QString::number(id))->click();
}

class SettingsDialog : public HostWindow {
  protected:
    // Both callbacks are global and the message one captures this, so they are cleared before the
    // fixture and its list of texts go away.
    void TearDown() override {
        SetMessageBoxAnswerer({});
        SetTTYFontChooser({});
        HostWindow::TearDown();
    }
    /// Runs the Settings command; action works the dialog once it is shown.
    void RunSettings(std::function<void(QWidget*)> action) {
        // The driver has to exist before Send, which does not return until the dialog closes;
        // action must therefore end by pressing a button that closes it.
        ModalDriver driver(std::move(action));
        EXPECT_EQ(Send(WM_COMMAND, IDM_SETTINGS), 0);
        // Without this, an action that never ran would skip its expectations unnoticed.
        EXPECT_TRUE(driver.ran());
    }
    std::vector<std::string> shown;  // message box texts
    void RecordMessages() {
        SetMessageBoxAnswerer([this](const std::string& text, const std::string& title, UINT) {
            shown.push_back(title + ": " + text);
            return IDOK;
        });
    }
};

TEST_F(SettingsDialog, OpensOnTheStoredRateAndStoresTheChosenCode) {
    RunSettings([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "TTY Settings...");
        EXPECT_EQ(List(d, 545)->currentText(), "9600");
        List(d, 545)->setCurrentIndex(List(d, 545)->findText("19.2k"));
        Press(d, 1);
    });
    // The field holds the code CBR_19200, which is 65304 as a number, and not 19200 itself.
    EXPECT_EQ(info->wBaudRate, 0xFF18);
}

// The entries carry codes, so the plain number 2400 selects nothing; OK with index -1 must leave
// the field alone.
TEST_F(SettingsDialog, APlainRateMatchesNoEntryAndOkKeepsIt) {
    info->wBaudRate = 2400;
    RunSettings([](QWidget* d) {
        EXPECT_EQ(List(d, 545)->currentIndex(), -1);
        Press(d, 1);
    });
    EXPECT_EQ(info->wBaudRate, 2400);
}

TEST_F(SettingsDialog, EveryControlShowsAndStoresItsField) {
    info->bPort = 3;
    info->bByteSize = 7;
    info->bParity = 2;
    info->bStopBits = 2;
    // Boxes 549, 550 and 551 are bits 1, 2 and 4: 0x03 opens with the first two checked, and
    // clearing 549 and checking 551 below gives 0x06.
    info->bFlowCtrl = 0x03;
    info->fNewLine = 1;
    RunSettings([](QWidget* d) {
        EXPECT_EQ(List(d, 544)->currentText(), "COM3");
        EXPECT_EQ(List(d, 546)->currentText(), "7");
        EXPECT_EQ(List(d, 547)->currentText(), "Even");
        EXPECT_EQ(List(d, 548)->currentText(), "2");
        EXPECT_TRUE(Check(d, 549)->isChecked());
        EXPECT_TRUE(Check(d, 550)->isChecked());
        EXPECT_FALSE(Check(d, 551)->isChecked());
        EXPECT_TRUE(Check(d, 552)->isChecked());
        EXPECT_TRUE(Check(d, 553)->isChecked());
        EXPECT_FALSE(Check(d, 554)->isChecked());
        EXPECT_TRUE(List(d, 544)->isEnabled());
        EXPECT_TRUE(Check(d, 556)->isEnabled());
        // List positions start at 0 and ports at 1, so index 1 is COM2 and bPort becomes 2.
        List(d, 544)->setCurrentIndex(1);
        List(d, 546)->setCurrentIndex(0);
        List(d, 547)->setCurrentIndex(List(d, 547)->findText("Odd"));
        List(d, 548)->setCurrentIndex(List(d, 548)->findText("1.5"));
        Check(d, 549)->setChecked(false);
        Check(d, 551)->setChecked(true);
        Check(d, 552)->setChecked(false);
        Check(d, 554)->setChecked(true);
        Check(d, 556)->setChecked(false);
        Check(d, 557)->setChecked(false);
        Press(d, 1);
    });
    EXPECT_EQ(info->bPort, 2);
    EXPECT_EQ(info->bByteSize, 5);
    EXPECT_EQ(info->bParity, 1);
    // Stop bits are stored as driver codes, not as a count: ONESTOPBIT is 0, 1.5 is 1 and 2 is 2.
    EXPECT_EQ(info->bStopBits, 1);
    EXPECT_EQ(info->bFlowCtrl, 0x06);
    EXPECT_EQ(info->fAutoWrap, 0);
    EXPECT_EQ(info->fLocalEcho, 1);
    EXPECT_EQ(info->fUseCNReceive, 0);
    EXPECT_EQ(info->fDisplayErrors, 0);
}

TEST_F(SettingsDialog, CancelKeepsEverySetting) {
    // A copy of the whole record also catches a change to a field that the action never touched.
    const tagTTYINFO before = *info;
    RunSettings([](QWidget* d) {
        List(d, 545)->setCurrentIndex(0);
        Check(d, 553)->setChecked(true);
        List(d, 544)->setCurrentIndex(5);
        Press(d, 2);
    });
    EXPECT_EQ(std::memcmp(&before, info, sizeof before), 0);
}

TEST_F(SettingsDialog, AFontChosenMeanwhileStaysChosenAndTakesEffectAtOnce) {
    const int16_t heightBefore = info->yChar;
    SetTTYFontChooser([](QWidget*, tagLOGFONT* lf, COLORREF* rgb) {
        lf->lfHeight = 24;
        *rgb = 0x0000FF;
        return true;
    });
    RunSettings([&](QWidget* d) {
        Press(d, 555);
        EXPECT_GT(info->yChar, heightBefore) << "the new font applies while the dialog is open";
        // Cancel discards the dialog's fields but not the font, which button 555 has already
        // applied.
        Press(d, 2);
    });
    EXPECT_EQ(info->lfTTYFont.lfHeight, 24);
    // The chooser above leaves the character set alone, so 255, OEM_CHARSET, has to come from the
    // host.
    EXPECT_EQ(info->lfTTYFont.lfCharSet, 255);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(info->rgbFGColor, 0x0000FFu);
}

class SettingsOnOpenPort : public SettingsDialog {
  protected:
    // The order matters: UsePort writes through info, which the base sets up, and the device must
    // be mapped before the connect command opens it.
    void SetUp() override {
        SettingsDialog::SetUp();
        ASSERT_TRUE(peer.ok());
        UsePort(2, peer.devicePath());
        ASSERT_EQ(Send(WM_COMMAND, IDM_CONNECT), 0);
    }
    // As a member it is destroyed after TearDown, so the device outlasts the window that has it
    // open.
    PtyPeer peer;
};

TEST_F(SettingsOnOpenPort, PortAndNotificationModeAreDisabledAndParityReconfigures) {
    RecordMessages();
    RunSettings([](QWidget* d) {
        EXPECT_FALSE(List(d, 544)->isEnabled());
        EXPECT_FALSE(Check(d, 556)->isEnabled());
        List(d, 547)->setCurrentIndex(List(d, 547)->findText("Even"));
        Press(d, 1);
    });
    // The state is read from the driver and not from info, which shows that the new parity reached
    // the open port.
    DCB dcb;
    ASSERT_EQ(GetCommState(info->idComDev, &dcb), 0);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SettingsOnOpenPort, SettingsTheDriverRefusesAreReported) {
    RecordMessages();
    RunSettings([](QWidget* d) {
        // One and a half stop bits go only with five data bits.
        List(d, 548)->setCurrentIndex(List(d, 548)->findText("1.5"));
        Press(d, 1);
    });
    EXPECT_EQ(shown, std::vector<std::string>{"Corvane Tazuhost: Settings failed!"});
    DCB dcb;
    ASSERT_EQ(GetCommState(info->idComDev, &dcb), 0);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT) << "the port keeps the settings it had";
}

TEST(FillComboBox, SelectsTheEntryOfTheCurrentValueOrNone) {
    QComboBox list;
    FillComboBox(&list, 816, kParityTable, 5, 1);
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.itemText(0), "None");
    EXPECT_EQ(list.itemText(4), "Space");
    EXPECT_EQ(list.currentText(), "Odd");
    // The list still has Odd selected from the first call; 9 is not in the table, so the selection
    // must be cleared.
    FillComboBox(&list, 816, kParityTable, 5, 9);
    EXPECT_EQ(list.currentIndex(), -1);
}

TEST(AboutDialog, ShowsTheNameTheDisplaySystemAndTheFreeResources) {
    TTYAboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "About the Tazuhost");
    auto text = [&](int id) { return dialog.findChild<QLabel*>(QString::number(id))->text(); };
    EXPECT_EQ(text(529), "tazu");
    EXPECT_EQ(text(532), "No display (offscreen)");
    // The free amounts differ between machines and runs, so only their form is checked.
    EXPECT_TRUE(QRegularExpression("^\\d+ KB Free$").match(text(533)).hasMatch())
        << text(533).toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d+%$").match(text(534)).hasMatch())
        << text(534).toStdString();
    // A child of an unshown dialog is never visible, so the dialog is shown first to make the next
    // check mean something.
    dialog.show();
    EXPECT_FALSE(dialog.Control(528)->isVisible());
    dialog.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
