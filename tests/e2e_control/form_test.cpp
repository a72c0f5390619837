// SPDX-License-Identifier: GPL-3.0-or-later
// The control on a form, through the platform's custom-control host, with the
// real host program it starts for itself. Skipped (with the reason) when the
// host program is not built in this tree.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "control/face/tazu_control.h"
#include "include/tazuv.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "tests/e2e_control/control_fixture.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"

namespace {

TEST_F(ControlWithHost, EachControlStartsItsOwnHostAndBlocksUntilToldOtherwise) {
    TazuControl& first = Place();
    TazuControl& second = Place();
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    ASSERT_NE(Host(0), 0);
    ASSERT_NE(Host(1), 0);
    EXPECT_NE(Host(0), Host(1));
    EXPECT_GT(HostPid(0), 0);
    EXPECT_NE(HostPid(0), HostPid(1));
    EXPECT_FALSE(IsWindowVisible(Host(0)));
    EXPECT_EQ(first.readNumber("Block"), 1);
    first.write("Block", int32_t(-1));
    EXPECT_EQ(first.readNumber("Block"), -1);
    EXPECT_EQ(second.readNumber("Block"), 1);
}

TEST_F(ControlWithHost, TwoHostsKeepTheirOwnLine) {
    auto modem = Modem();
    MapPorts({modem->devicePath()});
    TazuControl& first = Place();
    TazuControl& second = Place();
    first.write("Port", int32_t(1));
    first.write("Connect", int32_t(-1));
    EXPECT_EQ(first.readNumber("LastError"), 0);
    // The other host has its own record: its line is closed, so a modem
    // command gets no answer there, and its port setting is its own.
    second.write("Timeout", int32_t(1));
    second.write("ModemCommand", std::string("AT"));
    EXPECT_NE(second.readNumber("LastError"), 0);
    first.write("ModemCommand", std::string("AT"));
    EXPECT_EQ(first.readNumber("LastError"), 0);
}

TEST_F(ControlWithHost, ReadsAreAnsweredByTheHost) {
    TazuControl& control = Place();
    control.write("Block", int32_t(0));
    // The registration is posted while reads are sent, so a read may overtake it;
    // the host answers such a read 0 ("Not Available."). Once the host knows its
    // client, the empty buffer reads as an empty text.
    QTRY_COMPARE_WITH_TIMEOUT(control.readText("CaptureBuffer"), std::string(), 5000);
    EXPECT_EQ(control.readReal("StockQuote"), 0.0f);
    EXPECT_EQ(control.readNumber("Block"), 0);
    EXPECT_EQ(control.readNumber("LastError"), 0);
    EXPECT_EQ(control.widget()->size(), QSize(28, 28));
}

TEST_F(ControlWithHost, PriceDateCannotBeWrittenAndMailReadsSupplyNothing) {
    TazuControl& control = Place();
    EXPECT_EQ(control.write("PriceDate", std::string("x")), PropertyResult::NotWritable);
    EXPECT_EQ(control.readNumber("MailAvailable"), 0);
    EXPECT_EQ(control.readText("MailSubj"), "");
}

TEST_F(ControlWithHost, DestroyingTheControlWhileConnectedHangsUpAndEndsTheHost) {
    auto modem = Modem();
    MapPorts({modem->devicePath()});
    TazuControl& control = Place();
    Call(control, 1);
    Remove(0);
    EXPECT_TRUE(modem->WaitForLine("escape", 8000)) << modem->output();
    EXPECT_TRUE(modem->WaitForLine("command: ATH", 8000)) << modem->output();
    EXPECT_EQ(WaitForHostExit(0), std::optional<int>(0));
    EXPECT_FALSE(IsWindow(Host(0)));
}

TEST_F(ControlWithHost, ServerVisibleShowsTheHostMinimizedAndTheControlKeepsTheFocus) {
    TazuControl& control = Place();
    ASSERT_NE(Host(0), 0);
    control.write("ServerVisible", int32_t(-1));
    EXPECT_TRUE(IsWindowVisible(Host(0)));
    EXPECT_EQ(GetFocus(), Instance(control)->hCtlWnd);
    control.write("ServerVisible", int32_t(0));
    EXPECT_FALSE(IsWindowVisible(Host(0)));
}

TEST_F(ControlWithHost, CompleteIsRaisedOncePerNoticeAndOnlyWithBlockFalse) {
    auto modem = Modem();
    MapPorts({modem->devicePath()});
    TazuControl& control = Place();
    QSignalSpy complete(&control, &TazuControl::complete);
    control.write("Port", int32_t(1));
    control.write("Connect", int32_t(-1));
    // Block is still 1 from the start: the notice of this command raises nothing.
    control.write("ModemCommand", std::string("AT"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    QTest::qWait(300);
    EXPECT_EQ(complete.count(), 0);

    control.write("Block", int32_t(0));
    control.write("ModemCommand", std::string("AT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1; }, 10000));
    control.write("ModemCommand", std::string("AT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 2; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(complete.count(), 2);
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

TEST_F(ControlWithHost, AQuoteIsReadSynchronouslyWithBlockFalse) {
    auto modem = Modem();
    MapPorts({modem->devicePath()});
    TazuControl& control = Place();
    control.write("Provider", std::string("TESTPLUG.DLL"));
    control.write("Port", int32_t(1));
    control.write("Connect", int32_t(-1));
    control.write("Block", int32_t(0));
    QSignalSpy complete(&control, &TazuControl::complete);
    control.write("StockSymbol", std::string("XRBP"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1; }, 10000));
    EXPECT_EQ(LastCall("StockSymbol").text, "XRBP");
    EXPECT_EQ(LastCall("StockSymbol").library, "libtestplug.so");
    // The read waits for the host's answer although the control does not block.
    EXPECT_EQ(control.readReal("StockQuote"), 1.25f);
    EXPECT_EQ(control.readNumber("Block"), 0);
}

TEST_F(ControlWithHost, ConnectFromTheFormAndThroughTheDirectCallBothOpenTheLine) {
    auto modem = Modem();
    MapPorts({modem->devicePath()});
    TazuControl& control = Place();
    control.write("Port", int32_t(1));
    control.write("Timeout", int32_t(2));
    control.write("Connect", int32_t(-1));  // true from the form travels as 65535
    control.write("ModemCommand", std::string("AT"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    EXPECT_TRUE(modem->WaitForLine("command: AT", 5000)) << modem->output();

    control.write("Connect", int32_t(0));
    control.write("ModemCommand", std::string("AT"));
    EXPECT_NE(control.readNumber("LastError"), 0) << "the line stayed open";

    control.write("ResetError", int32_t(-1));
    uint16_t type = 99;
    EXPECT_EQ(TZCONNECT(Instance(control), &type, 1), 1);
    EXPECT_EQ(type, 0);
    control.write("ModemCommand", std::string("AT"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

TEST_F(ControlWithHost, AHostThatDiedBringsCompleteAndTheHostGoneCode) {
    TazuControl& control = Place();
    control.write("Block", int32_t(0));
    QSignalSpy complete(&control, &TazuControl::complete);
    KillHost(0);
    control.write("Wait", int32_t(10));  // posted into the void: the watch notices
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1; }, 5000));
    EXPECT_EQ(control.readNumber("LastError"), 0xFFFE);
    EXPECT_EQ(control.readText("CaptureBuffer"), "Not Available.");
    EXPECT_EQ(Instance(control)->hTTY, 0);
    control.write("Block", int32_t(-1));
    control.write("Timeout", int32_t(5));  // a sent write finds no host and returns
    EXPECT_EQ(control.readNumber("LastError"), 0xFFFE);
}

TEST_F(ControlWithHost, FindModemInTheLogOnDialogFindsCom2At14400) {
    ModemSimProcess modem({"--answer-speed", "14400"});
    ASSERT_TRUE(modem.ok()) << modem.error();
    MapPorts({"", modem.devicePath()});
    std::vector<std::string> shown;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string& title, UINT) {
        shown.push_back(title + ": " + text);
        return IDOK;
    });
    TazuControl& control = Place();
    QString port, baud;
    LogOnAnswer answer([&](QWidget* dialog) {
        Press(dialog, "&Find Modem");
        baud = BaudShown(dialog);
        port = PortShown(dialog);
        Press(dialog, "Cancel");
    });
    control.write("Login", int32_t(-1));
    SetMessageBoxAnswerer({});
    EXPECT_TRUE(answer.shown());
    EXPECT_EQ(shown, std::vector<std::string>{"Modem: A 14400 baud modem was found on port COM2."});
    EXPECT_EQ(port, "COM2");
    EXPECT_EQ(baud, "14400");
    EXPECT_EQ(control.readNumber("Timeout"), 40);
    EXPECT_EQ(JournalCount("Login"), 0);  // cancelled after the search
}

TEST_F(ControlWithHost, FindModemWithoutPortsFindsNothingQuickly) {
    std::vector<std::string> shown;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string& title, UINT) {
        shown.push_back(title + ": " + text);
        return IDOK;
    });
    TazuControl& control = Place();
    QString port, baud;
    LogOnAnswer answer([&](QWidget* dialog) {
        // The button runs the whole search before it returns. Not a timing
        // test: 32 tests that each waited for a modem would take 48 s.
        QElapsedTimer clock;
        clock.start();
        Press(dialog, "&Find Modem");
        EXPECT_LT(clock.elapsed(), 20000);
        baud = BaudShown(dialog);
        port = PortShown(dialog);
        Press(dialog, "Cancel");
    });
    control.write("Login", int32_t(-1));
    SetMessageBoxAnswerer({});
    EXPECT_TRUE(answer.shown());
    // Nothing found: no message, and the lists as they were.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(port, "COM1");  // the lists stay as they were
    EXPECT_EQ(baud, "9600");
    EXPECT_EQ(control.readNumber("Timeout"), 40);
    EXPECT_EQ(control.readNumber("LastError"), 65456);  // the last port did not open
}

}  // namespace

namespace {

// The form program run from a directory of its own that holds no host program:
// the start fails, and the control still answers as a control without a host.
TEST(ControlWithoutHost, AFormWhoseHostProgramIsMissingDropsWritesAndReadsNotAvailable) {
    TempSession scratch;
    namespace fs = std::filesystem;
    fs::path dir = fs::path(scratch.root()) / "program";
    fs::create_directories(dir);
    for (const char* file :
         {"e2e_control_form", "libtazuv.so", "libtazuplat.so", "libtazuplatgui.so"})
        fs::copy_file(BuiltBinary(file), dir / file);
    QProcess form;
    form.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    form.start(QString::fromStdString((dir / "e2e_control_form").string()), {});
    ASSERT_TRUE(form.waitForFinished(20000));
    EXPECT_EQ(form.exitCode(), 0);
    EXPECT_EQ(form.readAllStandardOutput().toStdString(),
              "host: 0\n"
              "CaptureBuffer: Not Available.\n"
              "NewsHeadline: Not Available.\n"
              "LastError: 65534\n"
              "Block: 0\n");
}

// Where the host program is missing the control still works as a control: no
// host, every write dropped, texts "Not Available.".
TEST(ControlWithoutHost, WritesAreDroppedAndTextsNotAvailable) {
    if (HostProgramBuilt()) GTEST_SKIP() << "the host program is built here, so it starts";
    QWidget form;
    form.show();
    TazuControl control(&form);
    ASSERT_TRUE(control.isValid());
    const tagTAZUCLI* cli = Instance(control);
    ASSERT_NE(cli, nullptr);
    EXPECT_EQ(cli->hTTY, 0);
    EXPECT_EQ(cli->wMem, 0);
    EXPECT_EQ(control.write("StockSymbol", std::string("XRBP")), PropertyResult::Ok);
    EXPECT_EQ(control.readText("CaptureBuffer"), "Not Available.");
    EXPECT_EQ(control.readText("NewsHeadline"), "Not Available.");
    EXPECT_EQ(control.readNumber("LastError"), 0xFFFE);
    EXPECT_EQ(control.readText("Name"), "tazu1");
    EXPECT_EQ(control.widget()->size(), QSize(28, 28));
    control.widget()->resize(90, 40);
    EXPECT_EQ(control.widget()->size(), QSize(28, 28));
    EXPECT_EQ(control.indexOf("serverVISIBLE"), 77);
    EXPECT_EQ(control.write("ServerVisible", int32_t(1)), PropertyResult::Ok);
    EXPECT_EQ(control.readNumber("ServerVisible"), -1);  // kept by the platform
}

}  // namespace
