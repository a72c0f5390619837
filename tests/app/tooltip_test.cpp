// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltip window and the timer that shows the tip of the control under the pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "app/tooltip/help_tip.h"
#include "app/tooltip/help_tip_timer.h"

namespace moneta {
namespace {

// Tests the tips in three layers: the pure placement arithmetic, the one shared tip window, and
// the timer that decides what it shows. The timer tests mostly call Tick() by hand with a
// pretended pointer position, so they need neither a real mouse nor waiting. A tick finds the
// control under the pointer, compares it with the last one, shows or hides the tip and sets the
// next interval. Tips appear only while their window is active, which is why the fixture activates
// it first, and the shared tip is hidden after each fixture test.
QRect Screen() {
    return QGuiApplication::primaryScreen()->geometry();
}

TEST(PlaceTip, SitsBelowAndLeftOfThePointerAndStaysOnTheScreen) {
    const QRect screen(0, 0, 800, 600);
    struct Case {
        const char* what;
        QPoint pointer;
        QSize tip;
        QPoint expected;
    };
    // The tip goes 20 left of and 20 below the pointer: (300, 200) gives (280, 220). Only a tip
    // that would cross an edge is pulled back to 2 pixels inside it: from 790 it would reach 850,
    // so it starts at 800 - 80 - 2 = 718. One that ends exactly at 800 or starts exactly at 0
    // stays put, without the margin.
    const Case cases[] = {
        {"in the middle", {300, 200}, {80, 16}, {280, 220}},
        {"at the right edge", {790, 200}, {80, 16}, {800 - 80 - 2, 220}},
        {"at the bottom edge", {300, 590}, {80, 16}, {280, 600 - 16 - 2}},
        {"in the bottom right corner", {799, 599}, {80, 16}, {718, 582}},
        {"just fitting on the right", {740, 200}, {80, 16}, {720, 220}},
        {"at the left edge", {5, 200}, {80, 16}, {2, 220}},
        {"just fitting on the left", {20, 200}, {80, 16}, {0, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceTip(c.pointer, c.tip, screen), c.expected);
    }
    // A screen that does not start at 0: the edges are its own.
    EXPECT_EQ(PlaceTip({1990, 300}, {80, 16}, QRect(1000, 0, 1000, 800)), QPoint(1918, 320));
    EXPECT_EQ(PlaceTip({1010, 300}, {80, 16}, QRect(1000, 0, 1000, 800)), QPoint(1002, 320));
}

TEST(ShowTip, ShowsTheTextInThePaleYellowWindowAtThePointer) {
    ShowTipAt(QStringLiteral("Exit Moneta"), QPoint(200, 150));
    ASSERT_TRUE(TipShown());
    HelpTipForm* form = HelpTipForm::Instance();
    QLabel* label = form->HelpTipLabel();
    EXPECT_EQ(form->objectName(), "HelpTipForm");
    EXPECT_EQ(label->objectName(), "HelpTipLabel");
    EXPECT_EQ(label->text(), "Exit Moneta");
    EXPECT_EQ(form->size(), label->size() + QSize(5, 2));
    EXPECT_EQ(form->pos(), QPoint(180, 170));
    EXPECT_EQ(TipColour(), QColor(255, 255, 128));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_TRUE(form->testAttribute(Qt::WA_ShowWithoutActivating));

    // A longer text makes the window wider.
    const int shortWidth = form->width();
    ShowTipAt(QStringLiteral("Copy/Edit/Print Exchange Rates"), QPoint(200, 150));
    // The form pointer fetched before the second call is still good: one window is reused and
    // resized for each text.
    EXPECT_GT(form->width(), shortWidth);

    // An empty text is the way to hide the tip.
    ShowTipAt(QString(), QPoint(200, 150));
    EXPECT_FALSE(TipShown());
}

TEST(ShowTip, ATipAtTheRightEdgeIsMovedLeftToStayVisible) {
    const QRect screen = Screen();
    const QPoint pointer(screen.right() - 3, screen.center().y());
    ShowTipAt(QStringLiteral("Download rates from CompuServe"), pointer);
    const QRect tip = HelpTipForm::Instance()->geometry();
    EXPECT_TRUE(screen.contains(tip)) << tip.x() << "," << tip.y() << " " << tip.width();
    // QRect::right() is the last column inside. On a screen 800 wide that is 799, and a tip ending
    // 2 pixels short of the edge has 797 as its last column.
    EXPECT_EQ(tip.right(), screen.right() - 2);
    ShowTip(QString());
    EXPECT_FALSE(TipShown());
}

// A window with two controls that have tips and one that has none.
class TipWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window_);
        exit_ = new QPushButton(QStringLiteral("Exit"), &window_);
        rates_ = new QPushButton(QStringLiteral("Rates"), &window_);
        plain_ = new QLabel(QStringLiteral("no tip here"), &window_);
        column->addWidget(exit_);
        column->addWidget(rates_);
        column->addWidget(plain_);
        window_.resize(240, 160);
        window_.move(100, 100);
        window_.show();
        window_.activateWindow();
        QApplication::processEvents();
        // Activation takes effect through events, so it is confirmed here; in an inactive window
        // the ticks would show nothing and the tests would fail for the wrong reason.
        ASSERT_EQ(QApplication::activeWindow(), &window_);

        // Owned by the window, so it needs no deletion of its own in TearDown.
        timer_ = new HelpTipTimer(&window_);
        timer_->setTip(exit_, QStringLiteral("Exit Moneta"));
        timer_->setTip(rates_, QStringLiteral("Copy/Edit/Print Exchange Rates"));
        // Asked again for the current pointer_ whenever the timer needs a position, so moving the
        // pointer is just an assignment.
        timer_->setPointerSource([this] { return pointer_; });
    }
    // The tip window outlives the fixture, so a tip left showing would carry over into the next
    // test.
    void TearDown() override { ShowTip(QString()); }

    void PointAt(QWidget* control) { pointer_ = control->mapToGlobal(control->rect().center()); }
    QString TipText() const { return HelpTipForm::Instance()->HelpTipLabel()->text(); }

    QWidget window_;
    QPushButton* exit_ = nullptr;
    QPushButton* rates_ = nullptr;
    QLabel* plain_ = nullptr;
    HelpTipTimer* timer_ = nullptr;
    QPoint pointer_;
};

TEST_F(TipWindow, ShowsTheTipOfTheControlUnderThePointer) {
    EXPECT_EQ(timer_->interval(), HelpTipTimer::kStartInterval);
    PointAt(exit_);
    timer_->Tick();
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "Exit Moneta");
    EXPECT_EQ(timer_->lastControl(), exit_);
    // The first tick replaces the start interval with the one used while a tip is showing.
    EXPECT_EQ(timer_->interval(), HelpTipTimer::kTipInterval);
    EXPECT_EQ(HelpTipForm::Instance()->pos(), pointer_ + QPoint(-20, 20));

    PointAt(rates_);
    timer_->Tick();
    EXPECT_EQ(TipText(), "Copy/Edit/Print Exchange Rates");
    EXPECT_EQ(timer_->lastControl(), rates_);
}

TEST_F(TipWindow, StayingOnTheSameControlLeavesTheTipWhereItIs) {
    PointAt(exit_);
    timer_->Tick();
    const QPoint placed = HelpTipForm::Instance()->pos();
    pointer_ += QPoint(3, 1);  // moved a little, still over the same button
    timer_->Tick();
    EXPECT_TRUE(TipShown());
    // An unchanged control is not placed again; otherwise the tip would follow each small movement
    // of the mouse.
    EXPECT_EQ(HelpTipForm::Instance()->pos(), placed);
}

TEST_F(TipWindow, AControlWithoutATipHidesItAndSlowsTheTimer) {
    PointAt(exit_);
    timer_->Tick();
    PointAt(plain_);
    timer_->Tick();
    EXPECT_FALSE(TipShown());
    // The control is remembered even though it has no tip, so lastControl() tells what was under
    // the pointer, not whose tip is showing.
    EXPECT_EQ(timer_->lastControl(), plain_);
    EXPECT_EQ(timer_->interval(), HelpTipTimer::kNoTipInterval);
}

TEST_F(TipWindow, ThePointerOffTheWindowHidesTheTip) {
    PointAt(exit_);
    timer_->Tick();
    pointer_ = window_.frameGeometry().bottomRight() + QPoint(40, 40);
    timer_->Tick();
    EXPECT_FALSE(TipShown());
}

TEST_F(TipWindow, AnotherActiveWindowHidesTheTipAndForgetsTheControl) {
    PointAt(exit_);
    timer_->Tick();
    ASSERT_TRUE(TipShown());
    QWidget other;
    other.resize(50, 50);
    // Well away from the test window, so the button stays uncovered under the pointer and only the
    // change of active window can hide the tip.
    other.move(500, 400);
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    timer_->Tick();
    EXPECT_FALSE(TipShown());
    // Forgetting matters for the return: if the button were still remembered, the next tick would
    // see no change and the tip would stay hidden.
    EXPECT_EQ(timer_->lastControl(), nullptr);

    // Back in the window, the same control shows its tip again.
    window_.activateWindow();
    QApplication::processEvents();
    timer_->Tick();
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "Exit Moneta");
}

TEST_F(TipWindow, TipsSwitchedOffShowNothing) {
    PointAt(exit_);
    timer_->Tick();
    ASSERT_TRUE(TipShown());
    timer_->setTipsEnabled(false);
    // Switching off hides the tip at once, without waiting for a tick.
    EXPECT_FALSE(TipShown());
    timer_->Tick();
    PointAt(rates_);
    timer_->Tick();
    EXPECT_FALSE(TipShown());

    timer_->setTipsEnabled(true);
    // The pointer was moved to the second button while tips were off, so that button's tip is the
    // one that appears.
    timer_->Tick();
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "Copy/Edit/Print Exchange Rates");
}

TEST_F(TipWindow, TheTipOfAControlCoversWhatIsInsideIt) {
    auto* inner = new QLabel(QStringLiteral("inside"), exit_);
    // The inner label has no tip of its own, so the lookup has to climb through its parents until
    // it finds one.
    EXPECT_EQ(timer_->tipFor(inner), "Exit Moneta");
    EXPECT_EQ(timer_->tipFor(plain_), "");
    // Setting an empty text takes the control's tip away again.
    timer_->setTip(exit_, QString());
    EXPECT_EQ(timer_->tipFor(exit_), "");
}

TEST_F(TipWindow, TheTipPushedUnderThePointerIsNotTakenForAControl) {
    PointAt(exit_);
    timer_->Tick();
    // As at the bottom edge of the screen: the tip ends up under the pointer.
    HelpTipForm* form = HelpTipForm::Instance();
    // Puts the pointer 5 pixels inside the tip. If the tip counted as a control without a tip,
    // this tick would hide it, the next would show it again, and it would flicker.
    form->move(pointer_ - QPoint(5, 5));
    QApplication::processEvents();
    timer_->Tick();
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(timer_->lastControl(), exit_);

    // The tip hangs over the next button; pointing at that button shows its tip.
    PointAt(rates_);
    form->move(pointer_ - QPoint(5, 5));
    QApplication::processEvents();
    // The lookup has to see through the tip window to the button beneath; otherwise the old text
    // would stay up.
    timer_->Tick();
    EXPECT_EQ(timer_->lastControl(), rates_);
    EXPECT_EQ(TipText(), "Copy/Edit/Print Exchange Rates");
}

TEST_F(TipWindow, ClosingTheWindowTakesItsTipDown) {
    PointAt(exit_);
    timer_->Tick();
    ASSERT_TRUE(TipShown());
    // Destroying the timer hides the tip it left showing. Deleting it also detaches it from the
    // window, which therefore does not delete it a second time.
    delete timer_;
    timer_ = nullptr;
    EXPECT_FALSE(TipShown());
}

TEST_F(TipWindow, TheRealTimerTicksOnItsOwn) {
    PointAt(rates_);
    // Tick() is not called here; the wait allows one full start interval plus a second of slack
    // for the timer to fire by itself.
    EXPECT_TRUE(QTest::qWaitFor(TipShown, HelpTipTimer::kStartInterval + 1000));
    EXPECT_EQ(TipText(), "Copy/Edit/Print Exchange Rates");
}

TEST_F(TipWindow, AnOpenMenuHidesTheTipAndNoneComesOverIt) {
    PointAt(exit_);
    timer_->Tick();
    ASSERT_TRUE(TipShown());
    QMenu popup;
    popup.addAction(QStringLiteral("&Edit"));
    // popup() returns at once, unlike exec(), so the test can go on ticking while the menu is
    // open.
    popup.popup(window_.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    // The pointer is still on the same button, so the open menu has to be noticed even when the
    // control has not changed.
    timer_->Tick();
    EXPECT_FALSE(TipShown());
    PointAt(rates_);
    timer_->Tick();
    EXPECT_FALSE(TipShown());
    popup.close();
    timer_->Tick();
    EXPECT_TRUE(TipShown());  // closed again: the tips are back
}

}  // namespace
}  // namespace moneta
