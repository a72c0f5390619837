// SPDX-License-Identifier: GPL-3.0-or-later
// The main window where it used to go wrong: digits beyond fifteen, amounts
// beyond the range of numbers, pasted and dropped text, long names, a saved
// geometry off the screen, a zero base rate at start and scientific formats.
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include "app/core/recalculate.h"
#include "app/main_window/window_placement.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

// Feeds the loaded window and the placement function unusual input and checks what the user would
// see. Window tests prepare the settings file first if they need to, because start() reads it,
// then put text into the amount box by keys, setText, paste or drop. Results are read back from
// the rows, from the recorded message boxes or from the settings file after close(). The fit cases
// need no window: they hand FitToScreens rectangles and a made-up pair of screens.
TEST_F(MainWindowTest, LargeAmountsShowFifteenSignificantDigits) {
    start();
    type("999999999999");
    // Row 2 stands at 1.36 to the dollar: 999999999999 x 1.36 = 1359999999998.64, thirteen digits
    // before the point and two after, so all fifteen are used.
    EXPECT_EQ(output(2), "1,359,999,999,998.64  ");
    EXPECT_EQ(output(13), "999,999,999,999.  ");
    window->txtInput()->setText("5000000000.37");
    // 5000000000.37 x 240.48 = 1202400000088.9776, which is cut to fifteen digits by rounding the
    // cents to .98.
    EXPECT_EQ(output(5), "1,202,400,000,088.98  ");
}

TEST_F(MainWindowTest, AmountBeyondTheRangeOfNumbersIsToldNotShownAsZero) {
    start();
    type("100");
    QGuiApplication::clipboard()->setText(QString(400, '9'));
    // Selecting first makes the paste replace "100"; otherwise the box would hold 403 characters.
    window->txtInput()->selectAll();
    window->txtInput()->paste();
    EXPECT_EQ(window->txtInput()->text(), QString(400, '9'));
    // An ASSERT, because boxes[0] below may only be read when a box was recorded.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid numberic format\rError #: 6: Overflow\r\ron line: 4");
    EXPECT_EQ(boxes[0].flags, MB_ICONINFORMATION);
    EXPECT_EQ(output(8), "10,701.  ");  // the rows keep what they showed
}

// The box holds before, pasted is added at its end, and after is the whole text expected then.
struct PasteCase {
    const char* name;
    const char* before;
    const char* pasted;
    const char* after;
};

class PasteTest : public MainWindowTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, PastedTextIsFilteredLikeTypedKeys) {
    start();
    const PasteCase& c = GetParam();
    window->txtInput()->setText(QString::fromLatin1(c.before));
    // The cursor must stand behind the old text without a selection, so that the paste appends and
    // replaces nothing.
    window->txtInput()->end(false);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
    window->txtInput()->paste();
    EXPECT_EQ(window->txtInput()->text(), QString::fromLatin1(c.after));
}

// Digits stay, and so does the first decimal separator counted over the whole box. In the first
// case 12.553 is kept, then 1, 234 and 56 lose their comma and second point, giving 12.553123456.
// In the second the point in 5.5 is already there, so 1.2 adds only 12.
const PasteCase kPasteCases[] = {
    {"LettersAndGroupingGo", "", "12.553USD 1,234.56 abc", "12.553123456"},
    {"SecondSeparatorGoes", "5.5", "1.2", "5.512"},
    {"SeparatorIntoAWholeNumberStays", "5", ".25", "5.25"},
    {"NothingUsable", "7", "abc", "7"},
    {"SignAndExponentGo", "", "-1e5", "15"},
};
// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Pasting, PasteTest, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, DroppedTextIsFilteredLikeTypedKeys) {
    start();
    window->txtInput()->setText(QStringLiteral("1"));
    QMimeData mime;
    mime.setText(QStringLiteral("2a3.4x.5"));
    // Four pixels from the right edge lies behind the "1", so the dropped text is added after it:
    // 1 + 23.4 + 5 gives 123.45.
    const QPointF at(window->txtInput()->width() - 4, window->txtInput()->height() / 2);
    // A drop follows an enter event in a real drag, so both are sent in that order.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->txtInput(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->txtInput(), &drop);
    EXPECT_EQ(window->txtInput()->text(), QStringLiteral("123.45"));
}

TEST_F(MainWindowTest, TwentyCharacterNameLeavesTheAmountBoxUsableAtTheLeastSize) {
    createDefaultIni();
    setIni("Currency 4", "Name", "Sanctuary Of Dollars");  // 20 characters, the most there is
    auto& w = start();
    w.resize(w.minimumSize());
    // The new layout has to be carried out before the widths below mean anything.
    QApplication::processEvents();
    const int twelveDigits =
        w.txtInput()->fontMetrics().horizontalAdvance(QStringLiteral("999999999999"));
    EXPECT_GE(w.txtInput()->width(), twelveDigits) << "amount box " << w.txtInput()->width();
    EXPECT_GE(w.cboBaseCurrency()->width(),
              w.cboBaseCurrency()->fontMetrics().horizontalAdvance(QStringLiteral("US Dollars")));
}

TEST_F(MainWindowTest, ZeroBaseRateAtStartIsToldOnce) {
    createDefaultIni();
    // Slot 13 is the base currency of a default file, so this zero would be the divisor of the
    // very first conversion.
    setIni("Currency 13", "Rate", "0");
    setIni("Moneta", "Default Value", "10");
    start();
    // Exactly one box: loading sets both the base currency and the amount, yet the user is told a
    // single time.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, moneta::kZeroRateMessage);
}

TEST_F(MainWindowTest, ScientificDisplayFormatShowsTheExponent) {
    createDefaultIni();
    setIni("Options", "Format", "0.00E+00");
    start();
    type("0.6345");
    // 0.6345 is 6.345E-01, and the two decimals of the format round it up to 6.35.
    EXPECT_EQ(output(13), "6.35E-01  ");
    // Row 7 has the rate 1558: 0.6345 x 1558 = 988.551, shown as 9.89E+02.
    EXPECT_EQ(output(7), "9.89E+02  ");
}

TEST_F(MainWindowTest, GeometrySavedOffTheScreenComesBackOntoIt) {
    createDefaultIni();
    setIni("Window Placement", "Left", "150000");  // 10000 pixels: a screen that is gone
    setIni("Window Placement", "Top", "-30000");
    auto& w = start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.geometry().topLeft())) << w.x() << "," << w.y();
    // Closing writes the geometry back, so the corrected position must replace the stored one in
    // the file.
    w.close();
    EXPECT_LT(std::stoi(ini("Window Placement", "Left")), 150000);
    EXPECT_GE(std::stoi(ini("Window Placement", "Top")), 0);
}

struct FitCase {
    const char* name;
    QRect wanted;
    QRect expected;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, OnTheScreen) {
    // The second screen begins where the first ends, at x = 1920, and is less high.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    EXPECT_EQ(moneta::FitToScreens(GetParam().wanted, screens, QSize(513, 460)),
              GetParam().expected);
}

// A rectangle that touches some screen sideways keeps its place, even across an edge. One that
// touches none is moved into the first: 1920 - 600 = 1320 for the left side. The least size is
// applied before that, so 100 x 100 becomes 513 x 460 and lands at 1920 - 513 = 1407 and 1080 -
// 460 = 620.
const FitCase kFitCases[] = {
    {"FitsAlready", QRect(100, 100, 600, 500), QRect(100, 100, 600, 500)},
    {"OnTheSecondScreen", QRect(2000, 50, 600, 500), QRect(2000, 50, 600, 500)},
    {"PartlyOverTheRightEdgeStays", QRect(1700, 100, 600, 500), QRect(1700, 100, 600, 500)},
    {"OnAScreenThatIsGoneToTheFirst", QRect(9000, 100, 600, 500), QRect(1320, 100, 600, 500)},
    {"AboveTheTop", QRect(100, -400, 600, 500), QRect(100, 0, 600, 500)},
    {"LargerThanTheScreen", QRect(-50, -50, 4000, 3000), QRect(0, 0, 1920, 1080)},
    {"NeverBelowTheLeastSize", QRect(5000, 5000, 100, 100), QRect(1407, 620, 513, 460)},
};
INSTANTIATE_TEST_SUITE_P(Screens, FitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace moneta_test
