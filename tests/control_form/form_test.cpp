// SPDX-License-Identifier: GPL-3.0-or-later
// The control placed on a form through the platform's host, with its server
// window replaced by an in-process one: Complete, the host watch, painting and
// destroying the control while its log-on dialog is up. The host loads
// libtazuv.so, so the test sees the control as the application does: its
// public interface and what it shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "control/face/tazu_control.h"
#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/window.h"
#include "tests/support/log_on_dialog.h"
#include "tests/tazuv/fake_server.h"

namespace {

class ControlOnAForm : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<QWidget>();
        form_->resize(120, 80);
        form_->show();
        control_ = std::make_unique<TazuControl>(form_.get());
        ASSERT_TRUE(control_->isValid());
        cli_ = static_cast<tagTAZUCLI*>(CtlInstanceData(control_->handle()));
        ASSERT_NE(cli_, nullptr);
        if (cli_->hTTY) {  // a real host started: let it go, the fake one serves here
            PostMessage(cli_->hTTY, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
            IMEMKILLHEAP(cli_->wMem);
        }
        tagTAZUCLI attached = server_.MakeClient(1);
        cli_->wMem = attached.wMem;
        cli_->wHeap = attached.wHeap;
        cli_->hTTY = attached.hTTY;
        cli_->bBlock = 1;
    }
    void TearDown() override {
        control_.reset();
        form_.reset();
    }
    void Notice() { PostMessage(cli_->hCtlWnd, WM_SVRCOMPLETE, 0, 0); }

    FakeServer server_;
    std::unique_ptr<QWidget> form_;
    std::unique_ptr<TazuControl> control_;
    tagTAZUCLI* cli_ = nullptr;
};

TEST_F(ControlOnAForm, CompleteIsRaisedOncePerNoticeOnlyWhenNotBlocking) {
    QSignalSpy complete(control_.get(), &TazuControl::complete);
    Notice();
    QTest::qWait(20);
    EXPECT_EQ(complete.count(), 0);  // Block reads 1 after the start
    control_->write("Block", int32_t(0));
    Notice();
    Notice();
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 2; }, 2000));
    QTest::qWait(20);
    EXPECT_EQ(complete.count(), 2);
}

TEST_F(ControlOnAForm, AHostThatDiesWhileAPostedWriteRunsRaisesComplete) {
    QSignalSpy complete(control_.get(), &TazuControl::complete);
    control_->write("Block", int32_t(0));
    control_->write("StockSymbol", std::string("XRBP"));
    server_.Vanish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1; }, 3000));
    EXPECT_EQ(control_->readNumber("LastError"), TAZU_ERR_CLOSED);
}

TEST_F(ControlOnAForm, APostToAHostAlreadyGoneStillBringsComplete) {
    QSignalSpy complete(control_.get(), &TazuControl::complete);
    control_->write("Block", int32_t(0));
    server_.Vanish();
    control_->write("StockSymbol", std::string("XRBP"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.count() == 1; }, 3000));
    QTest::qWait(1100);
    EXPECT_EQ(complete.count(), 1);  // once: the watch ends with it
}

TEST_F(ControlOnAForm, ConnectFromTheFormTravelsAs65535) {
    control_->write("Connect", int32_t(-1));
    ASSERT_EQ(server_.seen.size(), 1u);
    EXPECT_EQ(server_.seen[0].lData, 65535);
}

TEST_F(ControlOnAForm, ServerVisibleIsKeptByThePlatformAndTheFocusStaysWithTheControl) {
    EXPECT_EQ(control_->readNumber("ServerVisible"), 0);
    control_->write("ServerVisible", int32_t(-1));
    EXPECT_EQ(control_->readNumber("ServerVisible"), -1);
    EXPECT_EQ(GetFocus(), cli_->hCtlWnd);
    EXPECT_TRUE(server_.seen.empty());
}

TEST_F(ControlOnAForm, ThePictureIsAGreyButtonWithABlueDisc) {
    QWidget* widget = control_->widget();
    ASSERT_EQ(widget->size(), QSize(28, 28));
    QImage image = widget->grab().toImage();
    if (const char* dir = std::getenv("MONETA_SCREENSHOT_DIR"))
        image.scaled(112, 112).save(QString::fromLocal8Bit(dir) + "/control.png");
    EXPECT_EQ(image.pixelColor(3, 3), QColor(192, 192, 192));
    QColor centre = image.pixelColor(9, 13);  // on the disc, left of the letter
    EXPECT_EQ(centre, QColor(0, 0, 128));
}

TEST_F(ControlOnAForm, DestroyingTheControlWhileItsLogOnDialogRunsCancelsIt) {
    QTimer::singleShot(0, [&] {
        ASSERT_NE(LogOnDialog(), nullptr);
        control_.reset();  // the form closes with the dialog up
    });
    TazuControl* control = control_.get();
    control->write("Login", int32_t(-1));
    EXPECT_EQ(LogOnDialog(), nullptr);
    for (const SeenTransaction& tx : server_.seen) EXPECT_NE(tx.wProp, TAZU_PROP_LOGIN);
}

}  // namespace
