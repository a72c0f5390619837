// The control on a form, through the platform's custom-control host, with the
// real host program it starts for itself. Skipped (with the reason) when the
// host program is not built in this tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <filesystem>
#include <memory>

#include "control/face/tazu_control.h"
#include "include/tazuv.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/session.h"
#include "platform/window.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"

namespace {

bool HostProgramBuilt() {
    return std::filesystem::exists(BuiltBinary("tazu"));
}

const tagTAZUCLI* Instance(const TazuControl& control) {
    return static_cast<const tagTAZUCLI*>(CtlInstanceData(control.handle()));
}

class ControlWithHost : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HostProgramBuilt()) GTEST_SKIP() << "the host program tazu is not built in this tree";
        form_ = std::make_unique<QWidget>();
        form_->show();
    }
    void TearDown() override {
        std::vector<pid_t> processes;
        for (HWND host : hosts_) processes.push_back(SessionNameOwner("handles", host));
        controls_.clear();  // each control tells its host to end
        for (size_t i = 0; i < hosts_.size(); ++i) {
            HWND host = hosts_[i];
            bool ended = QTest::qWaitFor([&] { return !IsWindow(host); }, 5000);
            EXPECT_TRUE(ended) << "a host outlived its control";
            if (!ended && processes[i] > 0) kill(processes[i], SIGKILL);  // leave none behind
        }
    }
    TazuControl& Place() {
        controls_.push_back(std::make_unique<TazuControl>(form_.get()));
        TazuControl& control = *controls_.back();
        if (const tagTAZUCLI* cli = Instance(control); cli && cli->hTTY)
            hosts_.push_back(cli->hTTY);
        return control;
    }

    std::unique_ptr<QWidget> form_;
    std::vector<std::unique_ptr<TazuControl>> controls_;
    std::vector<HWND> hosts_;
};

TEST_F(ControlWithHost, EachControlStartsItsOwnHostAndBlocksUntilToldOtherwise) {
    TazuControl& first = Place();
    TazuControl& second = Place();
    ASSERT_TRUE(first.isValid());
    ASSERT_EQ(hosts_.size(), 2u);
    EXPECT_NE(hosts_[0], hosts_[1]);
    EXPECT_FALSE(IsWindowVisible(hosts_[0]));
    EXPECT_EQ(first.readNumber("Block"), 1);
    first.write("Block", int32_t(-1));
    EXPECT_EQ(first.readNumber("Block"), -1);
    EXPECT_EQ(second.readNumber("Block"), 1);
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

// The log-on dialog as the user sees it: the top-level window titled "Log on".
QWidget* LogOnDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Log on") return window;
    return nullptr;
}

QPushButton* Button(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

void MapPorts(const std::string& com1, const std::string& com2) {
    WriteProfileString("ports", "COM1", com1.c_str());
    WriteProfileString("ports", "COM2", com2.c_str());
    WriteProfileString("ports", "COM3", "/nonexistent/com3");
    WriteProfileString("ports", "COM4", "/nonexistent/com4");
}

TEST_F(ControlWithHost, DestroyingTheControlWhileConnectedEndsTheHost) {
    ModemSimProcess modem;
    ASSERT_TRUE(modem.ok()) << modem.error();
    MapPorts(modem.devicePath(), "/nonexistent/com2");
    TazuControl& control = Place();
    control.write("Port", int32_t(1));
    control.write("Connect", int32_t(-1));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    ASSERT_EQ(hosts_.size(), 1u);
    HWND host = hosts_[0];
    controls_.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !IsWindow(host); }, 5000));
}

TEST_F(ControlWithHost, ServerVisibleShowsTheHostMinimizedAndTheControlKeepsTheFocus) {
    TazuControl& control = Place();
    ASSERT_EQ(hosts_.size(), 1u);
    control.write("ServerVisible", int32_t(-1));
    EXPECT_TRUE(IsWindowVisible(hosts_[0]));
    EXPECT_EQ(GetFocus(), Instance(control)->hCtlWnd);
    control.write("ServerVisible", int32_t(0));
    EXPECT_FALSE(IsWindowVisible(hosts_[0]));
}

TEST_F(ControlWithHost, APostedModemCommandRaisesCompleteOnce) {
    ModemSimProcess modem;
    ASSERT_TRUE(modem.ok()) << modem.error();
    MapPorts(modem.devicePath(), "/nonexistent/com2");
    TazuControl& control = Place();
    QSignalSpy complete(&control, &TazuControl::complete);
    control.write("Port", int32_t(1));
    control.write("Connect", int32_t(-1));  // Block still 1: no Complete for anything
    control.write("Block", int32_t(0));
    control.write("ModemCommand", std::string("AT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

TEST_F(ControlWithHost, FindModemInTheLogOnDialogFindsCom2At14400) {
    ModemSimProcess modem({"--answer-speed", "14400"});
    ASSERT_TRUE(modem.ok()) << modem.error();
    MapPorts("/nonexistent/com1", modem.devicePath());
    std::vector<std::string> shown;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string& title, UINT) {
        shown.push_back(title + ": " + text);
        return IDOK;
    });
    TazuControl& control = Place();
    QString port, baud;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = LogOnDialog();
        ASSERT_NE(dialog, nullptr);
        Button(dialog, "&Find Modem")->click();
        QList<QComboBox*> lists = dialog->findChildren<QComboBox*>();
        ASSERT_EQ(lists.size(), 2);
        baud = lists[0]->currentText();
        port = lists[1]->currentText();
        Button(dialog, "Cancel")->click();
    });
    control.write("Login", int32_t(-1));
    SetMessageBoxAnswerer({});
    EXPECT_EQ(shown, std::vector<std::string>{"Modem: A 14400 baud modem was found on port COM2."});
    EXPECT_EQ(port, "COM2");
    EXPECT_EQ(baud, "14400");
    EXPECT_EQ(control.readNumber("Timeout"), 40);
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
