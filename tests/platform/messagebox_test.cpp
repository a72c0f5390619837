// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "tests/support/messagebox_script.h"
#include "tests/support/row_name.h"

namespace {

// While a ScriptedMessageBoxes object lives, MessageBox takes its answer from the queue, first in
// first out, and records the call.
TEST(ScriptedMessageBoxTest, RecordsEveryBoxAndAnswersInOrder) {
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(MessageBox(0, "Save changes?", "Moneta", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(0, "Really?", "Moneta", MB_OKCANCEL), IDCANCEL);
    // With the queue empty the answer follows from the flags: MB_OK gives IDOK. The null text and
    // title are recorded as empty strings, as checked below.
    EXPECT_EQ(MessageBox(0, nullptr, nullptr, MB_OK), IDOK);  // nothing queued: the default
    auto shown = boxes.Boxes();
    // An ASSERT, because the lines below index three entries.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Save changes?");
    EXPECT_EQ(shown[0].title, "Moneta");
    EXPECT_EQ(shown[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(shown[1].text, "Really?");
    EXPECT_EQ(shown[2].text, "");
    EXPECT_EQ(shown[2].title, "");
}

TEST(ScriptedMessageBoxTest, RemovedWithItsScope) {
    {
        ScriptedMessageBoxes boxes;
        MessageBox(0, "inside", "t", MB_OK);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"inside"});
    }
    // IDRETRY is also the default answer for MB_RETRYCANCEL, so the returned value alone proves
    // nothing. The count of 1 shows that this answerer was called and that the scripted one is
    // gone.
    int seen = 0;
    SetMessageBoxAnswerer(
        [&](const std::string&, const std::string&, UINT) { return ++seen, IDRETRY; });
    EXPECT_EQ(MessageBox(0, "after", "t", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(seen, 1);
    // The answerer outlives this function unless it is cleared. It holds a reference to seen, and
    // the tests with real boxes below need MessageBox to show a window.
    SetMessageBoxAnswerer({});
}

struct DefaultCase {
    UINT flags;
    int expected;
};

class DefaultAnswerTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultAnswerTest, IsTheDefaultButton) {
    EXPECT_EQ(DefaultMessageBoxAnswer(GetParam().flags), GetParam().expected);
}

// MB_DEFBUTTON2 and MB_DEFBUTTON3 pick the second or third button in the order of the set: for
// MB_YESNOCANCEL the third is Cancel, so IDCANCEL. A number past the last button falls back, as
// MB_OK with MB_DEFBUTTON2 still gives IDOK.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultAnswerTest,
    ::testing::Values(DefaultCase{MB_OK, IDOK}, DefaultCase{MB_OK | MB_DEFBUTTON2, IDOK},
                      DefaultCase{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                      DefaultCase{MB_YESNO, IDYES}, DefaultCase{MB_YESNO | MB_DEFBUTTON2, IDNO},
                      DefaultCase{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                      DefaultCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                      DefaultCase{MB_RETRYCANCEL | MB_ICONSTOP, IDRETRY},
                      DefaultCase{0x000E, IDOK}),
    [](const auto& info) {
        return RowName(info.index, "Flags" + std::to_string(info.param.flags));
    });  // unknown button set: OK alone

// Real boxes: a timer acts on the box once it is up, as a user would; a second
// timer ends a box that never came so the test fails instead of hanging.
class RealMessageBoxTest : public ::testing::Test {
  protected:
    // MessageBox blocks until the box is answered, so both timers must be running before the call
    // and do their work from the box's own event loop. The lambdas capture locals by reference,
    // which holds because MessageBox returns before those locals end.
    int ShowAndAct(const char* text, const char* title, UINT flags,
                   std::function<void(QMessageBox*)> act) {
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The cast gives null when no modal widget is up or when it is not a message box; the
            // timer then tries again 5 ms later.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Polling stops before act runs, so a later tick cannot act on the same box twice.
            poll.stop();
            // The properties are copied before act, which normally ends the box. After MessageBox
            // returns, tests must use the copies; seen_ serves just for the null check and must
            // not be followed.
            seen_ = box;
            shownText_ = box->text();
            shownTitle_ = box->windowTitle();
            icon_ = box->icon();
            format_ = box->textFormat();
            defaultButton_ = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton* b : box->buttons()) buttons_ << b->text();
            act(box);
        });
        poll.start();
        // After two seconds this closes whatever modal widget is up. If the box is answered
        // sooner, the timer dies with this function and does not fire.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        giveUp.start(2000);
        int answer = MessageBox(0, text, title, flags);
        EXPECT_NE(seen_, nullptr) << "no box was shown";
        return answer;
    }

    // A failed ASSERT leaves this function alone, not the test. The box then stays up until the
    // second timer closes it.
    static void Click(QMessageBox* box, QMessageBox::StandardButton which) {
        QAbstractButton* b = box->button(which);
        ASSERT_NE(b, nullptr);
        b->click();
    }

    QMessageBox* seen_ = nullptr;
    QString shownText_, shownTitle_, defaultButton_;
    QStringList buttons_;
    QMessageBox::Icon icon_ = QMessageBox::NoIcon;
    Qt::TextFormat format_ = Qt::AutoText;
};

TEST_F(RealMessageBoxTest, ClickedButtonIsTheAnswer) {
    int answer = ShowAndAct("Overwrite the file?", "Moneta", MB_YESNO | MB_ICONQUESTION,
                            [](QMessageBox* box) { Click(box, QMessageBox::No); });
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(shownText_, "Overwrite the file?");
    EXPECT_EQ(shownTitle_, "Moneta");
    EXPECT_EQ(icon_, QMessageBox::Question);
    EXPECT_EQ(buttons_.size(), 2);
}

TEST_F(RealMessageBoxTest, EscapeAnswersCancel) {
    int answer = ShowAndAct("Go on?", "t", MB_YESNOCANCEL, [](QMessageBox* box) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(answer, IDCANCEL);
}

// MB_YESNO has no Cancel button to stand for closing the window, so the answer is that of the last
// button, No.
TEST_F(RealMessageBoxTest, ClosingABoxWithoutCancelAnswersItsLastButton) {
    int answer = ShowAndAct("Go on?", "t", MB_YESNO, [](QMessageBox* box) { box->close(); });
    EXPECT_EQ(answer, IDNO);
}

TEST_F(RealMessageBoxTest, DefaultButtonAndIcon) {
    // The second button of Retry and Cancel is Cancel, so clicking the default must give IDCANCEL.
    int answer = ShowAndAct("Line failed", "Modem", MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_ICONSTOP,
                            [](QMessageBox* box) { box->defaultButton()->click(); });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(icon_, QMessageBox::Critical);
}

// Markup in a text is shown as typed, and old line breaks become line breaks.
TEST_F(RealMessageBoxTest, TextIsPlainAndLineBreaksKept) {
    // The pair \r\n must become one line break and the lone \r another, so three lines come out
    // and not four.
    ShowAndAct("<b>1</b>\r\nsecond\rthird", "<i>t</i>", MB_OK,
               [](QMessageBox* box) { Click(box, QMessageBox::Ok); });
    EXPECT_EQ(format_, Qt::PlainText);
    EXPECT_EQ(shownText_, "<b>1</b>\nsecond\nthird");
    EXPECT_EQ(shownTitle_, "<i>t</i>");
}

TEST_F(RealMessageBoxTest, TextInEitherEncodingIsShownRight) {
    // The text is valid UTF-8, while the title ends in the single byte E9, which is not, and must
    // be read as one accented letter. The literal is split after \xa7 because the following "a"
    // would otherwise be taken as another hex digit.
    ShowAndAct(
        "Fran\xc3\xa7"
        "ais",
        "Caf\xe9", MB_OK, [](QMessageBox* box) { Click(box, QMessageBox::Ok); });
    EXPECT_EQ(shownText_, QString::fromUtf8("Fran\xc3\xa7"
                                            "ais"));
    EXPECT_EQ(shownTitle_, QString::fromUtf8("Caf\xc3\xa9"));
}

}  // namespace
