// SPDX-License-Identifier: GPL-3.0-or-later
// The call status window: it carries the control while the update runs, shows
// each step, cancels on request and closes itself.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/call_status/frm_call_status.h"
#include "app/services/center_form.h"
#include "app/services/wait_cursor.h"
#include "tests/app/connection_fixture.h"

namespace moneta_test {
namespace {

using namespace moneta;

// Runs frmCallStatus against a scripted client control that answers with the quotes a test puts in
// script. The window starts the update once exec() shows it, takes its currencies from the book in
// the request and offers the result through Outcome(). What the control was sent reaches written
// only when the control is destroyed, which is why some tests end the window's scope before they
// look.
constexpr int kPounds = 1, kYen = 8;

class CallStatusTest : public ConnectionTest {
  protected:
    UpdateRequest Request() {
        UpdateRequest request;
        request.userId = "70000,100";
        request.phoneNumber = "5551234";
        request.password = "secret";
        request.tags = CurrencyTags(book, 13);
        request.ticked[kPounds] = true;
        request.ticked[kYen] = true;
        request.book = book;
        return request;
    }
};

TEST_F(CallStatusTest, RunsTheUpdateOnceShownAndClosesItself) {
    script.quotes = {{"XRBP", 155.0f}, {"XJY ", 93.0f}};
    frmCallStatus w(Request());
    EXPECT_EQ(w.lblStatus()->text(), "Status: Initializing");
    EXPECT_EQ(w.cmdCancel()->text(), "Cancel");
    EXPECT_EQ(w.pos(), CenteredPosition(w.screen()->geometry(), w.size()));
    std::vector<QString> seen;
    // exec() returns only after the window has closed, so the status is caught when finished is
    // emitted; it is then still the text of the last step.
    QObject::connect(&w, &QDialog::finished, [&] { seen.push_back(w.lblStatus()->text()); });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_TRUE(w.Outcome().AllUpdated());
    EXPECT_EQ(seen, std::vector<QString>{"Logging off host, please wait..."});
    // The quote is turned round on its way into the book: 100 / 155 gives a rate of about 0.645.
    EXPECT_NEAR(w.Outcome().book[kPounds].Rate, 100.0 / 155.0, 1e-6);
    EXPECT_FALSE(WaitCursorShown()) << "the arrow is back";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CallStatusTest, TheControlLivesOnlyWhileTheWindowIsOpen) {
    {
        frmCallStatus w(Request());
        EXPECT_TRUE(written.empty());
    }
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front().name, "Provider");
    EXPECT_EQ(written.back().name, "Port") << "the setup, and no update without showing";
}

TEST_F(CallStatusTest, CancelButtonSendsTheHangUp) {
    script.quotes = {{"XRBP", 155.0f}, {"XJY ", 93.0f}};
    script.silentOperations = {"StockSymbol"};  // the first quote hangs until Cancel
    {
        frmCallStatus w(Request());
        // The scripted quote never comes, so exec() would not return by itself; the timer fires
        // inside its event loop and presses Cancel there.
        QTimer::singleShot(50, &w, [&] {
            w.cmdCancel()->click();
            EXPECT_EQ(w.lblStatus()->text(), "Cancel request acknowledged.");
        });
        w.exec();
        EXPECT_TRUE(w.Outcome().cancelled);
    }
    // The hang-up shows as a write to ModemCommand, which can be looked for only now that the
    // window is gone.
    const std::vector<std::string> names = WrittenNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "ModemCommand"), names.end());
    EXPECT_DOUBLE_EQ(book[kPounds].Rate, 0.65);
    EXPECT_DOUBLE_EQ(book[kYen].Rate, 107.01);
}

TEST_F(CallStatusTest, ClosingTheWindowDuringTheUpdateIsACancel) {
    script.silentOperations = {"StockSymbol"};
    frmCallStatus w(Request());
    QTimer::singleShot(50, &w, [&] { w.close(); });
    w.exec();
    EXPECT_TRUE(w.Outcome().cancelled);
}

TEST_F(CallStatusTest, QuotesThatDidNotComeAreNamedInOneMessage) {
    script.quotes = {{"XRBP", 0.0f}};  // a zero quote, and no yen at all
    frmCallStatus w(Request());
    w.exec();
    // A zero quote and a missing one are treated alike: both currencies are named in one box, and
    // the zero does not replace the pound's rate of 0.65.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("British Pounds - "), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Japanese Yen - "), std::string::npos);
    EXPECT_DOUBLE_EQ(w.Outcome().book[kPounds].Rate, 0.65);
}

TEST_F(CallStatusTest, NoControlMeansAFailedConnection) {
    // A factory that returns null makes the connection fail, and the text it leaves in why is what
    // the message box shows.
    SetOnlineControlFactory([](QObject*, std::string* why) {
        *why = "The client control could not be started.";
        return std::unique_ptr<OnlineControl>();
    });
    frmCallStatus w(Request());
    w.exec();
    EXPECT_TRUE(w.ConnectionFailed());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The client control could not be started.");
}

}  // namespace
}  // namespace moneta_test
