// SPDX-License-Identifier: GPL-3.0-or-later
// The rate editor through its real window: the rate boxes and their limit,
// OK with its two questions, Cancel, Reset and the relative currency's box.
#include "app/core/rate_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>

#include "app/core/change_list.h"
#include "app/core/currency_settings.h"
#include "app/main_window/frm_moneta.h"
#include "tests/app/rate_editor_fixture.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

// Types into and clicks through the rate editor on the default table, comparing the boxes on
// screen, the rates in Book() and the ini values. An accepted edit reaches Book() while it is
// typed; the file follows when OK is answered with yes, or on a reset. The fixture shows the
// editor without running it modally, so a test can look at it between steps. Message boxes are
// answered from a queue, with IDYES once it is empty, and openEditor() clears the record, so box
// counts start after opening. The last test opens the editor modally from the main window instead.
TEST_F(RateEditorTest, LoadsNamesRatesRelativeCurrencyAndDate) {
    auto& e = openEditor();
    EXPECT_EQ(moneta::frmRates::Open(), &e);
    EXPECT_EQ(e.property("Tag").toString(), "Y");
    EXPECT_EQ(e.lblCurrencyName(8)->text(), "Japanese Yen");
    EXPECT_EQ(e.txtRateInput(8)->text(), "107.01");
    // Whole rates are shown with one decimal, so 1558 reads 1558.0.
    EXPECT_EQ(e.txtRateInput(7)->text(), "1558.0");
    EXPECT_EQ(e.txtRateInput(13)->text(), "1.0");
    EXPECT_EQ(e.txtRelativeCurrency()->text(), "US Dollars");
    EXPECT_FALSE(e.CurFlag()->pixmap().isNull());
    // Slot 13, US Dollars, is the relative currency here, and its box is locked because its rate
    // to itself is fixed at 1.
    EXPECT_TRUE(e.txtRateInput(13)->locked());
    EXPECT_FALSE(e.txtRateInput(8)->locked());
    EXPECT_EQ(e.txtDateStamp()->text(), "Exchange rates last updated on: 4 April 96");
    EXPECT_EQ(e.lblLastUpdate()->text(), "February 2, 1996");
    // Destroys the editor that e refers to, so e must not be used after this line.
    editor.reset();
    EXPECT_EQ(moneta::frmRates::Open(), nullptr);  // unloading clears the tag
}

TEST_F(RateEditorTest, EmptyLastRateChangeShowsTheBuiltInDate) {
    // Changed after the fixture's start() but before the editor opens, so the editor has to look
    // up the date when it loads.
    setIni("Moneta", "Last Rate Change", "");
    EXPECT_EQ(openEditor().txtDateStamp()->text(),
              "Exchange rates last updated on: February 2, 1996");
}

TEST_F(RateEditorTest, FiftyThousandIsRefusedAndItsLastDigitTakenOut) {
    openEditor();
    // Typed key by key: 5, 50, 500 and 5000 pass, and the fifth digit makes 50000, which is
    // refused. Removing that digit leaves 5000 in the box and in the book.
    typeRate(8, "50000");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "You cannot enter an exchange rate that is greater than 50,000 units per US "
              "Dollars.");
    EXPECT_EQ(boxes[0].title, "Rate Limits");
    EXPECT_EQ(boxes[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(editor->txtRateInput(8)->text(), "5000");
    EXPECT_EQ(Book()[8].Rate, 5000);
}

TEST_F(RateEditorTest, PastedDigitsOverTheLimitAreTakenBackWithOneMessage) {
    openEditor();
    typeRate(8, "12");
    // 400 nines are more than a double can hold (about 1.8e308), so the limit must also work for a
    // number that overflows.
    QGuiApplication::clipboard()->setText(QString(400, '9'));
    editor->txtRateInput(8)->paste();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(editor->txtRateInput(8)->text(), "12");
    EXPECT_EQ(Book()[8].Rate, 12);
    // Pasted at the end of "12", with the letters dropped: 12 followed by 3.5 reads 123.5.
    QGuiApplication::clipboard()->setText(QStringLiteral("3.5kg"));
    editor->txtRateInput(8)->paste();
    EXPECT_EQ(editor->txtRateInput(8)->text(), "123.5");
    EXPECT_EQ(Book()[8].Rate, 123.5);
}

TEST_F(RateEditorTest, FiveDecimalsKeepTheTypedTextAndARateOfFour) {
    openEditor();
    // The rate is rounded to four decimals, 1.23456 to 1.2346, while the text in the box stays as
    // typed.
    typeRate(8, "1.23456");
    EXPECT_EQ(editor->txtRateInput(8)->text(), "1.23456");
    EXPECT_EQ(Book()[8].Rate, 1.2346);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RateEditorTest, KeysOfTheRateBoxes) {
    openEditor();
    // The letters and the second point are dropped: 12, then .5, then 3 gives 12.53.
    typeRate(8, "12a.5.x3");
    EXPECT_EQ(editor->txtRateInput(8)->text(), "12.53");
    QTest::keyClick(editor->txtRateInput(8), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->txtRateInput(9));  // Enter moves on as Tab
}

TEST_F(RateEditorTest, RelativeCurrencysBoxTellsWhyAndTakesNoKeys) {
    openEditor();
    // Starts one box earlier, so that the Tab key moves the focus into the locked box 13 and sets
    // off the message.
    editor->txtRateInput(12)->setFocus();
    QTest::keyClick(editor->txtRateInput(12), Qt::Key_Tab);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "You cannot change the value of the relative currency to itself.");
    EXPECT_EQ(boxes[0].flags, MB_ICONEXCLAMATION);
    EXPECT_NE(QApplication::focusWidget(), editor->txtRateInput(13));  // handed on
    // The keys are sent straight to the box, whatever has the focus, so this tests the lock
    // itself.
    QTest::keyClicks(editor->txtRateInput(13), "5");
    EXPECT_EQ(editor->txtRateInput(13)->text(), "1.0");
    EXPECT_EQ(Book()[13].Rate, 1);
}

TEST_F(RateEditorTest, OkWithoutChangeClosesWithoutAQuestion) {
    openEditor();
    editor->cmdOK()->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(RateEditorTest, OkSavesTheChangesAndTheDateWhenBothAreAnsweredYes) {
    openEditor();
    // An amount in the main window, so that its converted output can be checked after the save.
    type("100");
    typeRate(8, "110");
    editor->cmdOK()->click();
    // The answer queue is empty, so both questions get IDYES.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Japanese Yen - from 107.01 to 110.0\n\nSave these rate changes?");
    EXPECT_EQ(boxes[0].title, "Changes Were Made");
    EXPECT_EQ(boxes[0].flags, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[1].text,
              "Your computer says today's date is 14 March 2026.\n\nSave this date as the last "
              "time the\nrates were updated?");
    EXPECT_EQ(boxes[1].title, "Date of Last Update");
    EXPECT_EQ(boxes[1].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(ini("Currency 8", "Rate"), "110.0");
    EXPECT_EQ(ini("Currency 7", "Rate"), "1558.0");  // every rate is written
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "13");
    EXPECT_EQ(ini("Moneta", "Last Rate Change"), "14 March 2026");
    // 100 US Dollars at the new rate of 110 make 11,000; the format prints the point even when no
    // decimals follow.
    EXPECT_EQ(output(8), "11,000.  ");  // the main window converted again
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(RateEditorTest, AnswersToTheSaveQuestion) {
    struct Case {
        const char* name;
        std::deque<int> answers;
        const char* storedRate;
        const char* storedDate;
        double rateAfter;
        bool stillOpen;
    };
    // IDNO and IDCANCEL need one answer because the question about the date follows only a yes. A
    // no takes the rate back to the stored 107.01, while a cancel keeps the typed 110 in the book
    // and the editor open.
    const Case cases[] = {
        {"YesThenNoKeepsTheDate", {IDYES, IDNO}, "110.0", "4 April 96", 110, false},
        {"NoReloadsTheFile", {IDNO}, "107.01", "4 April 96", 107.01, false},
        {"CancelStaysInTheEditor", {IDCANCEL}, "107.01", "4 April 96", 110, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the default file and freshly read rates; otherwise the 110 and the
        // answers of an earlier case would carry over. The file is written before it is read back.
        moneta::CreateDefaultSettings(Book());
        moneta::ReloadRates(Book());
        openEditor();
        typeRate(8, "110");
        answers = c.answers;
        editor->cmdOK()->click();
        EXPECT_EQ(ini("Currency 8", "Rate"), c.storedRate);
        EXPECT_EQ(ini("Moneta", "Last Rate Change"), c.storedDate);
        EXPECT_EQ(Book()[8].Rate, c.rateAfter);
        EXPECT_EQ(editor->isVisible(), c.stillOpen);
        // Closes the editor that the cancelled case left open.
        editor->cmdCancel()->click();
    }
}

TEST_F(RateEditorTest, CancelDropsTheEdits) {
    openEditor();
    typeRate(8, "110");
    editor->cmdCancel()->click();
    EXPECT_TRUE(boxes.empty());
    // Typing had already put 110 into the book, so Cancel has to bring the old rate back there,
    // not just leave the file alone.
    EXPECT_EQ(Book()[8].Rate, 107.01);
    EXPECT_EQ(ini("Currency 8", "Rate"), "107.01");
    EXPECT_EQ(editor->result(), QDialog::Rejected);
}

TEST_F(RateEditorTest, LargeStoredRateSurvivesOpeningTheEditor) {
    // A rate from the built-in list (Turkish Lira) or an update may exceed the typing limit.
    setIni("Currency 12", "Rate", "71255");
    // The fixture has already loaded the table, so the changed file must be read again before the
    // editor opens.
    moneta::LoadCurrencies(Book());
    openEditor();
    // 71255 is above the limit of 50,000, yet filling the box must neither cut it nor bring up the
    // message, as the limit is meant for typing.
    EXPECT_EQ(editor->txtRateInput(12)->text(), "71255.0");
    EXPECT_EQ(Book()[12].Rate, 71255);
    EXPECT_TRUE(boxes.empty());
    editor->cmdOK()->click();
    EXPECT_TRUE(boxes.empty());  // nothing changed
}

TEST_F(RateEditorTest, ResetAnsweredYesRestoresTheDefaultsAndEndsTheProgram) {
    // A rate, the base currency, the relative currency and a name all differ from their defaults,
    // so the checks at the end can show that each was reset.
    setIni("Currency 8", "Rate", "99");
    setIni("Moneta", "Base Currency", "8");
    setIni("Moneta", "Relative Currency", "1");
    setIni("Currency 3", "Name", "Swiss Francs");
    moneta::LoadCurrencies(Book());
    Book().relative = 1;
    openEditor();
    editor->cmdResetRates()->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "RESET RATES");
    // MB_DEFBUTTON2 makes No the preselected button, so that pressing Enter by habit does not
    // reset the rates.
    EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2);
    EXPECT_NE(boxes[0].text.find("as of February 2, 1996.\n\nThis action cannot be undone."),
              std::string::npos);
    EXPECT_EQ(boxes[1].text,
              "All currencies have been reset.\r\rYou will need to restart Moneta for all changes "
              "to take effect.");
    EXPECT_EQ(boxes[1].flags, MB_ICONINFORMATION);
    // The end of the program is only recorded, with its exit code 0, so the test can go on to look
    // at the editor and start again.
    EXPECT_EQ(endedWith, std::vector<int>{0});
    EXPECT_EQ(editor->txtRelativeCurrency()->text(), "US Dollars");
    EXPECT_EQ(editor->txtRateInput(8)->text(), "107.01");

    // The next start: every slot holds its default, base and relative currency are US Dollars.
    editor.reset();
    // The window goes after the editor because it is the editor's Qt parent: destroying it first
    // would delete the editor as well and leave the fixture's pointer to be freed a second time.
    window.reset();

    // Builds a new main window from the file the reset left behind, so the checks below cover what
    // was stored and not just what was in memory.
    start();
    EXPECT_EQ(window->cboBaseCurrency()->currentIndex(), 13);
    EXPECT_EQ(Book().relative, 13);
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "13");
    EXPECT_EQ(ini("Moneta", "Last Rate Change"), "4 April 96");
    EXPECT_EQ(Book()[3].Name, "French Francs");
    EXPECT_EQ(Book()[8].Rate, 107.01);
    EXPECT_EQ(Book()[1].Rate, 0.65);
}

TEST_F(RateEditorTest, ResetAnsweredNoChangesNothing) {
    openEditor();
    typeRate(8, "110");
    answers = {IDNO};
    editor->cmdResetRates()->click();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(endedWith.empty());
    // Refusing the reset also leaves the unsaved edit alone: the typed 110 stays in the book.
    EXPECT_EQ(Book()[8].Rate, 110);
}

TEST_F(RateEditorTest, MainWindowButtonAndMenuOpenTheEditor) {
    for (const char* way : {"button", "menu"}) {
        SCOPED_TRACE(way);
        bool seen = false;
        // A new driver for each way, made before the click or trigger that opens the editor
        // modally.
        ModalDriver driver([&](QWidget* dialog) {
            auto* rates = qobject_cast<moneta::frmRates*>(dialog);
            // Noted here and checked after the window has closed. Any other dialog is closed too,
            // so that the test fails on the check instead of waiting for ever.
            seen = rates != nullptr;
            if (rates)
                rates->cmdCancel()->click();
            else
                dialog->close();
        });
        if (std::string(way) == "button") {
            // A click on a disabled button does nothing, so the state is checked first to make the
            // cause of a failure plain.
            ASSERT_TRUE(window->cmdRates()->isEnabled());
            window->cmdRates()->click();
        } else {
            auto* entry = window->findChild<QAction*>(QStringLiteral("mnuEdit"));
            ASSERT_NE(entry, nullptr);
            ASSERT_TRUE(entry->isEnabled());
            entry->trigger();
        }
        EXPECT_TRUE(driver.ran());
        EXPECT_TRUE(seen);
    }
}

}  // namespace
}  // namespace moneta_test
