// SPDX-License-Identifier: GPL-3.0-or-later
// The services every window uses: centring, twips, the hourglass, modal
// dialogs and the single running copy.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "app/services/center_form.h"
#include "app/services/modal_dialog.h"
#include "app/services/single_instance.h"
#include "app/services/twips.h"
#include "app/services/wait_cursor.h"
#include "platform/session.h"
#include "tests/support/modal_driver.h"

namespace moneta {
namespace {

// Checks the small services on their own, without the main window. Placement and twip conversion
// are compared with tables of worked numbers, the hourglass is followed through nested scopes and
// through a modal dialog, and the single-copy rule is tried with several SingleInstance objects in
// one process that share a socket name. There the first successful Claim listens, and a later
// Claim returns false after asking the listener to come forward. That request arrives through the
// event loop, so those tests wait for the signal instead of reading the count at once.
TEST(CenterForm, PlacesTheWindowCentredAndSlightlyHigh) {
    struct Case {
        QRect screen;
        QSize window;
        QPoint expected;
    };
    // Left is half the spare width; top is 85 percent of half the spare height. For 9000 and 3000
    // that is 3000 * 0.85 = 2550; for 600 and 100 it is 250 * 0.85 = 212.5, rounded to 213.
    // Negative spare space follows the same rule: -100 * 0.85 = -85.
    const Case cases[] = {
        // In twips: a window 3000 high on a screen 9000 high gets Top 2550.
        {QRect(0, 0, 12000, 9000), QSize(4000, 3000), QPoint(4000, 2550)},
        {QRect(0, 0, 640, 480), QSize(640, 480), QPoint(0, 0)},
        {QRect(0, 0, 800, 600), QSize(201, 100), QPoint(300, 213)},  // 299.5 and 212.5 round up
        {QRect(1920, 100, 1280, 1024), QSize(300, 200), QPoint(1920 + 490, 100 + 350)},
        // Larger than the screen: it reaches past the corner equally on both sides.
        {QRect(0, 0, 400, 300), QSize(600, 500), QPoint(-100, -85)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        EXPECT_EQ(CenteredPosition(c.screen, c.window), c.expected);
    }
}

TEST(CenterForm, CentresTheWholeWindowWithItsFrameOnceShown) {
    QWidget window;
    window.resize(300, 200);
    CenterForm(&window);
    const QRect screen = window.screen()->geometry();
    // Before the first show the window has no frame to measure, so its plain size is used; the
    // check after show() expects the position to allow for the frame.
    EXPECT_EQ(window.pos(), CenteredPosition(screen, QSize(300, 200)));

    window.show();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              CenteredPosition(screen, window.frameGeometry().size()));

    // Moved by the user, hidden and shown again: it stays where the user put it.
    window.move(10, 20);
    window.hide();
    window.show();
    EXPECT_EQ(window.pos(), QPoint(10, 20));

    window.resize(100, 50);
    // An explicit call centres again even after the user has moved the window; merely showing it
    // does not.
    CenterForm(&window);
    EXPECT_EQ(window.frameGeometry().topLeft(),
              CenteredPosition(screen, window.frameGeometry().size()));
    CenterForm(nullptr);  // no window: nothing to do, and no crash
}

TEST(Twips, FifteenTwipsMakeOnePixel) {
    struct Case {
        int twips, pixels;
    };
    // Rounds to the nearest pixel, alike on both sides of zero: 7/15 gives 0, 8/15 gives 1, and
    // 2800/15 = 186.67 gives 187. Whole twips never land exactly on half a pixel, because 15 is
    // odd.
    const Case cases[] = {{0, 0},      {15, 1},   {7, 0},   {8, 1}, {9000, 600},
                          {2800, 187}, {-15, -1}, {-8, -1}, {-7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(PixelsFromTwips(c.twips), c.pixels);
    }
    EXPECT_EQ(TwipsFromPixels(600), 9000);
}

TEST(WaitCursor, ShowsTheHourglassUntilRestoredAndNests) {
    EXPECT_FALSE(WaitCursorShown());
    {
        WaitCursor outer;
        EXPECT_TRUE(WaitCursorShown());
        {
            WaitCursor inner;
            inner.Restore();
            inner.Restore();  // a second Restore must not take the outer one's hourglass away
            EXPECT_TRUE(WaitCursorShown());
        }
        // The inner object's destructor has run by now, and after an earlier Restore it must not
        // give back the hourglass once more.
        EXPECT_TRUE(WaitCursorShown());
    }
    // The outer object never calls Restore, so its destructor alone brings the arrow back.
    EXPECT_FALSE(WaitCursorShown());
}

// Samples the cursor in its constructor, the moment that counts as loading. The result goes out
// through a pointer because RunModalDialog builds the dialog itself and returns only its code.
class CursorProbeDialog : public QDialog {
  public:
    explicit CursorProbeDialog(bool* hourglassWhileLoading) {
        *hourglassWhileLoading = WaitCursorShown();
    }
};

TEST(ModalDialog, LoadsUnderTheHourglassAndRunsWithTheArrow) {
    // Both flags start at the opposite of what is expected, so a constructor or driver that never
    // ran cannot pass unnoticed.
    bool hourglassWhileLoading = false;
    bool hourglassWhileShown = true;
    ModalDriver driver([&](QWidget* dialog) {
        hourglassWhileShown = WaitCursorShown();
        static_cast<QDialog*>(dialog)->done(42);
    });
    EXPECT_EQ(RunModalDialog<CursorProbeDialog>(&hourglassWhileLoading), 42);
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(hourglassWhileLoading);
    EXPECT_FALSE(hourglassWhileShown);
    EXPECT_FALSE(WaitCursorShown());
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets a socket name of its own, built from the test's name, so a listener or
        // file from one test cannot affect another.
        name_ =
            QString::fromStdString(SessionDirectory()) + "/instance-" +
            QString::fromStdString(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    QString name_;
};

TEST_F(SingleInstanceTest, SecondCopyBringsTheFirstToTheFrontAndEnds) {
    SingleInstance first(name_);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_TRUE(first.Claim());
    EXPECT_TRUE(first.IsListening());

    SingleInstance second(name_);
    EXPECT_FALSE(second.Claim());
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 1000));

    // The second object is still alive but not listening, so this request must also reach the
    // first one and raise the count to 2.
    SingleInstance third(name_);
    EXPECT_FALSE(third.Claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 2; }, 1000));
}

TEST_F(SingleInstanceTest, ThePlaceIsFreeAgainWhenTheFirstCopyEnds) {
    {
        SingleInstance first(name_);
        ASSERT_TRUE(first.Claim());
    }
    SingleInstance next(name_);
    EXPECT_TRUE(next.Claim());
    EXPECT_TRUE(next.IsListening());
}

TEST_F(SingleInstanceTest, SocketLeftByACrashedCopyIsTakenOver) {
    // A bound socket file that nobody listens on, as a killed copy leaves it.
    const std::string path = name_.toStdString();
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the cleared array remains after the copied
    // path to end it.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor does not remove the socket file. Since listen() was never called, a
    // connection to it is refused, which is how a dead copy differs from a running one.
    close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));

    SingleInstance copy(name_);
    EXPECT_TRUE(copy.Claim());
    EXPECT_TRUE(copy.IsListening());
    // Shows that the takeover left a working listener, not just a successful Claim.
    SingleInstance second(name_);
    EXPECT_FALSE(second.Claim());
}

TEST_F(SingleInstanceTest, ANonsenseRequestIsIgnored) {
    SingleInstance first(name_);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_TRUE(first.Claim());
    QLocalSocket stranger;
    stranger.connectToServer(name_);
    ASSERT_TRUE(stranger.waitForConnected(1000));
    // Sent and disconnected before the second copy makes its claim, so the listener has a bad
    // client to get past first.
    stranger.write("shutdown\n");
    stranger.waitForBytesWritten(1000);
    stranger.disconnectFromServer();
    // A proper request afterwards is still served, and only it counts.
    SingleInstance second(name_);
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 1000));
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceName, LivesInTheSessionDirectory) {
    EXPECT_EQ(SingleInstance::DefaultServerName(),
              QString::fromStdString(SessionDirectory()) + "/moneta.instance");
}

}  // namespace
}  // namespace moneta
