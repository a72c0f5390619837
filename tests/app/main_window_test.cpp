// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up, conversion into every row, the base currency and the zero rate.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <array>

#include "app/core/recalculate.h"
#include "app/main_window/flag_image.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

/// 100 US Dollars in the default table, as every row shows it.
const std::array<const char*, moneta::kCurrencyCount> kHundredDollars = {
    "128.  ",     "65.  ",     "136.  ", "504.  ", "148.  ", "24,048.  ", "63.  ",
    "155,800.  ", "10,701.  ", "751.  ", "640.  ", "141.  ", "100.  ",    "100.  "};

// Pixmaps can't be compared directly, and images of different formats count as unequal, so both
// sides are brought to one format.
QImage Picture(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(MainWindowTest, FirstStartCreatesTheFileAndFillsListRowsAndMenu) {
    auto& w = start();
    // The fixture's directory is new for each test, so no settings file exists before this start.
    EXPECT_TRUE(w.FirstStart());
    EXPECT_TRUE(moneta::FileExists(iniPath()));
    ASSERT_EQ(w.cboBaseCurrency()->count(), moneta::kCurrencyCount);
    for (int i = 0; i < moneta::kCurrencyCount; ++i) {
        const QString name = QString::fromStdString(Book()[i].Name);
        EXPECT_EQ(w.cboBaseCurrency()->itemText(i), name);
        EXPECT_EQ(w.pnlName(i)->text(), name);
        // The ampersand makes the first letter of the name the access key.
        EXPECT_EQ(w.mnuOptCC(i)->text(), "&" + name);
        EXPECT_FALSE(w.ImgFlag(i)->pixmap().isNull()) << i;
    }
    EXPECT_EQ(w.pnlName(8)->text(), "Japanese Yen");
    // A new file names slot 13, US Dollars, as the base; the list, the marked row and the large
    // flag must agree on it.
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 13);
    EXPECT_EQ(w.MarkedRow(), 13);
    EXPECT_EQ(Picture(w.CurFlag()->pixmap()), Picture(w.ImgFlag(13)->pixmap()));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.focusWidget(), w.txtInput());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, SecondStartReadsTheExistingFile) {
    // The file is made and changed before start(), so the window finds it and takes the name from
    // it instead of the default.
    createDefaultIni();
    setIni("Currency 4", "Name", "Swiss Francs");
    auto& w = start();
    EXPECT_FALSE(w.FirstStart());
    EXPECT_EQ(w.pnlName(4)->text(), "Swiss Francs");
}

TEST_F(MainWindowTest, TypedAmountIsConvertedIntoAllFourteenRows) {
    start();
    // Each key triggers a conversion, for 1, 10 and 100 in turn. The rows are checked for the last
    // one, and none of the three may have shown a message.
    type("100");
    EXPECT_EQ(window->txtInput()->text(), "100");
    for (int i = 0; i < moneta::kCurrencyCount; ++i) EXPECT_EQ(output(i), kHundredDollars[i]) << i;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, EmptyAmountShowsZeroEverywhereWithoutAMessage) {
    start();
    type("5");
    // Deleting the only digit leaves an empty text, which counts as zero and not as an invalid
    // number. The 5 before it makes sure the rows had something to lose.
    QTest::keyClick(window->txtInput(), Qt::Key_Backspace);
    EXPECT_EQ(window->txtInput()->text(), "");
    for (int i = 0; i < moneta::kCurrencyCount; ++i) EXPECT_EQ(output(i), "0.  ") << i;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, DefaultValueOfTheFileIsConvertedAtStart) {
    createDefaultIni();
    setIni("Moneta", "Default Value", "100");
    auto& w = start();
    EXPECT_EQ(w.txtInput()->text(), "100");
    EXPECT_EQ(output(8), "10,701.  ");
}

TEST_F(MainWindowTest, DisplayFormatOfTheFileIsUsed) {
    createDefaultIni();
    // Four fixed decimals replace the bare point of the default format. The two blanks at the end
    // belong to the row's text in either case.
    setIni("Options", "Format", "#,###,###,##0.0000");
    setIni("Moneta", "Default Value", "100");
    start();
    EXPECT_EQ(output(8), "10,701.0000  ");
}

TEST_F(MainWindowTest, ChoosingABaseCurrencyConvertsFromItMarksItsRowAndStoresIt) {
    auto& w = start();
    type("10701");
    // From now on amounts are divided by the yen rate: 10701 / 107.01 = 100 dollars, while the yen
    // row shows the typed amount itself.
    w.cboBaseCurrency()->setCurrentIndex(8);  // Japanese Yen
    EXPECT_EQ(Book().base, 8);
    EXPECT_EQ(output(13), "100.  ");
    EXPECT_EQ(output(8), "10,701.  ");
    EXPECT_EQ(w.MarkedRow(), 8);
    EXPECT_FALSE(w.pnlName(13)->marked());
    EXPECT_TRUE(w.pnlName(8)->marked());
    EXPECT_EQ(Picture(w.CurFlag()->pixmap()), Picture(w.ImgFlag(8)->pixmap()));
    // The choice is in the file at once, without closing the window.
    EXPECT_EQ(ini("Moneta", "Base Currency"), "8");
}

TEST_F(MainWindowTest, StoredBaseCurrencyIsSelectedAtStart) {
    createDefaultIni();
    setIni("Moneta", "Base Currency", "8");
    setIni("Moneta", "Default Value", "10701");
    auto& w = start();
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 8);
    EXPECT_EQ(w.MarkedRow(), 8);
    EXPECT_EQ(output(13), "100.  ");
}

TEST_F(MainWindowTest, MissingBaseCurrencyKeyStartsWithSlotTen) {
    createDefaultIni();
    // A null value deletes the key. The window then falls back to slot 10, whereas a newly created
    // file names 13.
    WritePrivateProfileString("Moneta", "Base Currency", nullptr, iniPath().c_str());
    auto& w = start();
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 10);
    EXPECT_EQ(w.MarkedRow(), 10);
}

// As the command-line mode converts then: from US Dollars, as a new file would say.
TEST_F(MainWindowTest, SettingsFileThatCannotBeMadeStartsWithUsDollars) {
    std::filesystem::create_directory(iniPath());  // a folder where the file belongs
    auto& w = start();
    EXPECT_EQ(Book().base, moneta::kUsDollarSlot);
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), moneta::kUsDollarSlot);
    EXPECT_EQ(w.MarkedRow(), moneta::kUsDollarSlot);
    // The built-in rates are in use here, so conversion works although no file could be read.
    type("100");
    EXPECT_EQ(output(8), "10,701.  ");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, BaseCurrencyNamingNoSlotIsReportedAndUsDollarsStay) {
    createDefaultIni();
    // Slots run from 0 to 13, so 20 names none.
    setIni("Moneta", "Base Currency", "20");
    auto& w = start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Function:  form load()"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Module:    Moneta.frm"), std::string::npos);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 13);
    EXPECT_EQ(w.MarkedRow(), 13);
    // The error is reported but must not end the program; endedWith would hold the exit code if it
    // did.
    EXPECT_TRUE(endedWith.empty());
}

struct BadRateCase {
    const char* name;
    double rate;
};

class ZeroRateTest : public MainWindowTest, public ::testing::WithParamInterface<BadRateCase> {};

TEST_P(ZeroRateTest, BaseRateNotAboveZeroShowsTheMessageAndKeepsTheRows) {
    createDefaultIni();
    // to_string writes 0.000000 and -1.500000, which the file then holds as the rate.
    setIni("Currency 3", "Rate", std::to_string(GetParam().rate));
    auto& w = start();
    // The base is still US Dollars here, so the bad rate affects only its own row and the other
    // rows fill normally.
    type("100");
    QStringList before;
    for (int i = 0; i < moneta::kCurrencyCount; ++i) before << output(i);
    EXPECT_EQ(before[8], "10,701.  ");
    // Now slot 3 supplies the divisor. The conversion is refused as a whole, so the rows still
    // show the amounts taken from dollars.
    w.cboBaseCurrency()->setCurrentIndex(3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, moneta::kZeroRateMessage);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].flags, MB_ICONINFORMATION);
    for (int i = 0; i < moneta::kCurrencyCount; ++i) EXPECT_EQ(output(i), before[i]) << i;
    // The choice itself stands: the mark moves to the row even though nothing could be converted
    // from it.
    EXPECT_EQ(w.MarkedRow(), 3);

    // Every further change tries again, and says so again.
    type("1");
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(output(8), before[8]);
}

INSTANTIATE_TEST_SUITE_P(Rates, ZeroRateTest,
                         ::testing::Values(BadRateCase{"zero", 0.0}, BadRateCase{"negative", -1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, RowBeyondTheRangeOfNumbersSaysSoOnceAndKeepsItsAmount) {
    createDefaultIni();
    setIni("Currency 7", "Rate", "1e305");
    start();
    ASSERT_EQ(output(7), "0.  ");
    ASSERT_TRUE(boxes.empty());
    // setText changes the amount in one step, so one box means one message for one conversion.
    // Typing three keys would convert three times.
    window->txtInput()->setText("100");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid numberic format\rError #: 6: Overflow\r\ron line: 5");
    EXPECT_EQ(boxes[0].flags, MB_ICONINFORMATION);
    EXPECT_EQ(output(7), "0.  ");
    // The rows after the failing one are still converted; row 7 alone keeps its old text.
    EXPECT_EQ(output(8), "10,701.  ");
}

TEST_F(MainWindowTest, OtherSlotWithRateZeroConvertsToZero) {
    createDefaultIni();
    // A rate of zero matters only in the base currency, where it would be a divisor. Here it is a
    // factor and simply gives zero.
    setIni("Currency 3", "Rate", "0.0");
    start();
    type("100");
    EXPECT_EQ(output(3), "0.  ");
    EXPECT_EQ(output(8), "10,701.  ");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, RecalculateAndRefreshShowWhatOtherWindowsChanged) {
    auto& w = start();
    type("100");
    // Changing the book alone doesn't alter the window. Recalculate() brings the amounts up to
    // date, 100 x 110 = 11,000, and RefreshSlots() the names in the rows, the list and the menu.
    Book()[8].Rate = 110;
    Book()[8].Name = "Yen";
    moneta::frmMoneta::Instance()->Recalculate();
    EXPECT_EQ(output(8), "11,000.  ");
    w.RefreshSlots();
    EXPECT_EQ(w.pnlName(8)->text(), "Yen");
    EXPECT_EQ(w.cboBaseCurrency()->itemText(8), "Yen");
    EXPECT_EQ(w.mnuOptCC(8)->text(), "&Yen");
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 13);
    EXPECT_EQ(ini("Moneta", "Base Currency"), "13");  // refilling is no change of base
}

TEST_F(MainWindowTest, ClearEmptiesTheAmountAndShowsZero) {
    auto& w = start();
    type("100");
    w.cmdClearInput()->click();
    EXPECT_EQ(w.txtInput()->text(), "");
    for (int i = 0; i < moneta::kCurrencyCount; ++i) EXPECT_EQ(output(i), "0.  ") << i;
}

TEST_F(MainWindowTest, DroppedFlagMakesItsRowTheBaseCurrency) {
    auto& w = start();
    type("10701");
    QMimeData data;
    // A dragged flag carries its slot number as text under the program's own type.
    data.setData(moneta::kSlotMimeType, "8");
    const QPoint at = w.CurFlag()->rect().center();
    // The enter event both accepts the drag and highlights the flag; the drop must then undo the
    // highlight before the new flag is compared.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.CurFlag(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(w.CurFlag()->highlighted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.CurFlag(), &drop);
    EXPECT_FALSE(w.CurFlag()->highlighted());
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 8);
    EXPECT_EQ(w.MarkedRow(), 8);
    EXPECT_EQ(output(13), "100.  ");
    EXPECT_EQ(Picture(w.CurFlag()->pixmap()), Picture(w.ImgFlag(8)->pixmap()));
}

TEST_F(MainWindowTest, DragLeavingTheFlagRestoresItsPicture) {
    auto& w = start();
    // Taken before the drag, because the enter event changes the picture.
    const QImage plain = Picture(w.CurFlag()->pixmap());
    QMimeData data;
    data.setData(moneta::kSlotMimeType, "2");
    QDragEnterEvent enter(w.CurFlag()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w.CurFlag(), &enter);
    EXPECT_NE(Picture(w.CurFlag()->pixmap()), plain);
    QDragLeaveEvent leave;
    QApplication::sendEvent(w.CurFlag(), &leave);
    EXPECT_EQ(Picture(w.CurFlag()->pixmap()), plain);
    // A drag that leaves without a drop must not choose slot 2.
    EXPECT_EQ(w.cboBaseCurrency()->currentIndex(), 13);
}

TEST_F(MainWindowTest, DropOfSomethingElseIsRefused) {
    auto& w = start();
    QMimeData data;
    // The same digit as plain text lacks the slot type, so it is no dragged flag.
    data.setText("8");
    QDragEnterEvent enter(w.CurFlag()->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w.CurFlag(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(w.CurFlag()->highlighted());
}

TEST_F(MainWindowTest, RightClickOnARowRemembersItsSlot) {
    auto& w = start();
    // The signal is sent directly, so no real mouse click is needed. Its handler notes the row in
    // a hidden field, where the menu's entries can find it.
    emit w.pnlOutput(5)->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(w.EditWhichCurrency()->text(), "5");
    EXPECT_FALSE(w.EditWhichCurrency()->isVisible());
    // The handler leaves the menu open, so it is closed before the window goes away.
    w.mnuRightClick()->close();
}

TEST_F(MainWindowTest, ExitButtonOpensTheDoorWhileHeldAndClosesTheWindow) {
    auto& w = start();
    const QImage closed = w.cmdExit()->icon().pixmap(32).toImage();
    // The spy has to be connected before the click, or the signal sent on closing would be missed.
    QSignalSpy unloaded(&w, &moneta::frmMoneta::unloaded);
    QTest::mousePress(w.cmdExit(), Qt::LeftButton);
    EXPECT_NE(w.cmdExit()->icon().pixmap(32).toImage(), closed);
    QTest::mouseRelease(w.cmdExit(), Qt::LeftButton);
    // The window closes on release, not on press, and reports it once. The fixture still owns the
    // window, so its button can be read afterwards.
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.cmdExit()->icon().pixmap(32).toImage(), closed);
}

}  // namespace
}  // namespace moneta_test
