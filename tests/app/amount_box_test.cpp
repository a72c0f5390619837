// SPDX-License-Identifier: GPL-3.0-or-later
// The amount box's key rules and the spin buttons, typed and clicked as a user does.
#include <QToolButton>

#include "app/widgets/spin_button.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

using moneta::AmountKey;
using moneta::JudgeAmountKey;

// Checks the amount box on three levels. JudgeAmountKey is called directly with a key, its text
// and the box's current content; then keys are typed into the real main window, with the decimal
// and grouping characters set beforehand; then the spin arrows are clicked. Three tables of cases
// drive parameterized tests, and single tests cover focus, deletion and the recalculated rows.
struct JudgeCase {
    const char* name;
    int key;
    const char* typed;
    bool control;
    const char* current;
    AmountKey expected;
};

const JudgeCase kJudgeCases[] = {
    {"digit", Qt::Key_7, "7", false, "12", AmountKey::kPass},
    {"first_point", Qt::Key_Period, ".", false, "12", AmountKey::kPass},
    {"second_point", Qt::Key_Period, ".", false, "12.5", AmountKey::kRefuse},
    {"comma_is_no_point", Qt::Key_Comma, ",", false, "12", AmountKey::kRefuse},
    {"letter", Qt::Key_A, "a", false, "", AmountKey::kRefuse},
    {"minus", Qt::Key_Minus, "-", false, "", AmountKey::kRefuse},
    {"blank", Qt::Key_Space, " ", false, "1", AmountKey::kRefuse},
    {"backspace", Qt::Key_Backspace, "\b", false, "12", AmountKey::kPass},
    {"tab", Qt::Key_Tab, "\t", false, "12", AmountKey::kPass},
    {"enter", Qt::Key_Return, "\r", false, "12", AmountKey::kNextControl},
    {"keypad_enter", Qt::Key_Enter, "\r", false, "12", AmountKey::kNextControl},
    {"arrow_moves_caret", Qt::Key_Left, "", false, "12", AmountKey::kPass},
    {"delete_as_x11_sends_it", Qt::Key_Delete, "\x7f", false, "12", AmountKey::kPass},
    {"paste_refused", Qt::Key_V, "\x16", true, "12", AmountKey::kRefuse},
};

class JudgeAmountKeyTest : public ::testing::TestWithParam<JudgeCase> {};

// The decimal character is fixed to '.' for the whole table, which is why the comma is refused
// there.
TEST_P(JudgeAmountKeyTest, Rule) {
    const JudgeCase& c = GetParam();
    EXPECT_EQ(JudgeAmountKey(c.key, QString::fromLatin1(c.typed), c.control,
                             QString::fromLatin1(c.current), '.'),
              c.expected);
}

// The case's name becomes the end of the test's name, so it must be unique in its table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, JudgeAmountKeyTest, ::testing::ValuesIn(kJudgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TypingCase {
    const char* name;
    char decimal;
    const char* keys;
    const char* shown;
};

const TypingCase kTypingCases[] = {
    {"decimal_amount", '.', "12.5", "12.5"},
    {"second_point_refused", '.', "12.5.", "12.5"},
    {"letters_refused", '.', "1a2b", "12"},
    {"sign_and_blank_refused", '.', "-1 2", "12"},
    {"comma_refused_with_point", '.', "1,5", "15"},
    {"comma_is_the_separator", ',', "12,5", "12,5"},
    {"point_refused_with_comma", ',', "12.5", "125"},
    {"second_comma_refused", ',', "1,2,5", "1,25"},
};

class AmountTypingTest : public MainWindowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(AmountTypingTest, OnlyAnAmountGetsIn) {
    // The separators are set before the window starts, and grouping gets the other of the two
    // characters, so that the two never coincide.
    setSeparators(GetParam().decimal, GetParam().decimal == ',' ? '.' : ',');
    start();
    // A refused key is dropped and typing goes on with the next one: with a comma as separator,
    // "1,2,5" keeps the first comma, loses the second and ends as "1,25".
    type(QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(window->txtInput()->text(), GetParam().shown);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Typing, AmountTypingTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, CommaAmountIsConvertedWithTheUsersSeparators) {
    setSeparators(',', '.');
    start();
    type("12,5");
    // Row 13 repeats the amount because its rate is 1; row 7 comes to a whole number and still
    // ends with the decimal character.
    EXPECT_EQ(output(13), "12,5  ");
    EXPECT_EQ(output(7), "19.475,  ");  // 12.5 * 1558 with '.' grouping
}

TEST_F(MainWindowTest, BackspaceRemovesTheLastDigitAndRecalculates) {
    start();
    type("100");
    QTest::keyClick(window->txtInput(), Qt::Key_Backspace);
    EXPECT_EQ(window->txtInput()->text(), "10");
    // 10 * 107.01 is 1,070.1; a row left over from the amount 100 would read 10,701.
    EXPECT_EQ(output(8), "1,070.1  ");
}

TEST_F(MainWindowTest, DeleteRemovesTheDigitAfterTheCaretAndRecalculates) {
    start();
    type("1100");
    // With the caret before the first digit, Delete takes the first 1 of 1100 and leaves 100.
    window->txtInput()->setCursorPosition(0);
    // As an X11 desktop delivers the key: with the text DEL.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(window->txtInput(), &press);
    EXPECT_EQ(window->txtInput()->text(), "100");
    EXPECT_EQ(output(8), "10,701.  ");
}

TEST_F(MainWindowTest, EnterMovesToTheNextControlAndTabToo) {
    auto& w = start();
    w.activateWindow();
    // A widget has the keyboard focus only in the active window, so the focus checks below mean
    // nothing until activation has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    w.txtInput()->setFocus();
    ASSERT_TRUE(w.txtInput()->hasFocus());
    type("12");
    QTest::keyClick(w.txtInput(), Qt::Key_Return);
    EXPECT_FALSE(w.txtInput()->hasFocus());
    EXPECT_EQ(w.txtInput()->text(), "12");

    w.txtInput()->setFocus();
    QTest::keyClick(w.txtInput(), Qt::Key_Tab);
    EXPECT_FALSE(w.txtInput()->hasFocus());
    EXPECT_EQ(w.txtInput()->text(), "12");
}

TEST_F(MainWindowTest, FocusSelectsTheWholeAmount) {
    auto& w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    w.txtInput()->setText("123.5");
    // The focus is moved elsewhere first, so that the next setFocus is a real change and the
    // amount box gets its focus event.
    w.cboBaseCurrency()->setFocus();
    w.txtInput()->setFocus(Qt::TabFocusReason);
    // The selection may come only after the focus event has been handled, so it is polled for up
    // to a second.
    QTRY_COMPARE_WITH_TIMEOUT(w.txtInput()->selectedText(), QString("123.5"), 1000);
    type("7");  // typing replaces the selection
    EXPECT_EQ(w.txtInput()->text(), "7");
}

struct SpinCase {
    const char* name;
    const char* before;
    int step;
    bool up;
    const char* after;
};

// The amount stays between 0 and 999,999,999,000. A step that would leave this range is dropped
// whole rather than cut to the limit: 5 less 10 stays 5 and does not become 0.
const SpinCase kSpinCases[] = {
    {"up_from_empty", "", 100, true, "100"},
    {"up_keeps_decimals", "12.5", 1, true, "13.5"},
    {"up_to_the_limit", "999999998000", 1000, true, "999999999000"},
    {"up_past_the_limit_does_nothing", "999999999000", 1000, true, "999999999000"},
    {"down", "15", 10, false, "5"},
    {"down_to_zero", "10", 10, false, "0"},
    {"down_below_zero_does_nothing", "5", 10, false, "5"},
};

class SpinTest : public MainWindowTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinTest, ArrowChangesTheAmountByItsStep) {
    auto& w = start();
    w.txtInput()->setText(QString::fromLatin1(GetParam().before));
    moneta::SpinButton* spin = w.spnInputBy1(GetParam().step);
    ASSERT_NE(spin, nullptr);
    (GetParam().up ? spin->upArrow() : spin->downArrow())->click();
    EXPECT_EQ(w.txtInput()->text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Spins, SpinTest, ::testing::ValuesIn(kSpinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, EverySpinStepIsThereAndRecalculates) {
    auto& w = start();
    // The argument is looked up as a step: no button steps by 5, so null comes back.
    EXPECT_EQ(w.spnInputBy1(5), nullptr);
    for (int step : moneta::kSpinSteps) {
        moneta::SpinButton* spin = w.spnInputBy1(step);
        ASSERT_NE(spin, nullptr) << step;
        EXPECT_EQ(spin->objectName(), "spnInputBy1");
        EXPECT_EQ(spin->property("Index").toInt(), step);
    }
    // One click raises the amount to 100, and row 8 shows 100 * 107.01, so an arrow recalculates
    // the rows just as typing does.
    w.spnInputBy1(100)->upArrow()->click();
    EXPECT_EQ(output(8), "10,701.  ");
}

}  // namespace
}  // namespace moneta_test
