// SPDX-License-Identifier: GPL-3.0-or-later
// frmChangeRelative through its real window, alone and over the open rate editor.
#include <QComboBox>
#include <QLabel>

#include "app/core/relative_currency.h"
#include "app/relative/frm_change_relative.h"
#include "tests/app/rate_editor_fixture.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

using moneta::Format;

// Drives the dialog that makes another currency the relative one, which divides the rates by that
// currency's rate so that its own becomes 1. Opened from the main window, the dialog stores the
// index and the rates at once. Over the open rate editor it changes only the editor's boxes, and
// the editor's save question decides what reaches the file. Tests queue their replies in answers
// before the click and find the message boxes in boxes afterwards.
class ChangeRelativeTest : public RateEditorTest {
  protected:
    /// Opens the dialog, chooses slot and presses OK.
    void chooseRelative(int slot, QWidget* parent = nullptr) {
        moneta::frmChangeRelative dialog(window->Book(), parent ? parent : window.get());
        dialog.show();
        dialog.cboRelativeCurrency()->setCurrentIndex(slot);
        dialog.cmdOK()->click();
        // The dialog is destroyed when this helper returns, so its result and whether it was still
        // open are copied into the fixture first.
        dialogResult = dialog.result();
        dialogOpen = dialog.isVisible();
    }
    int dialogResult = -1;
    bool dialogOpen = false;
};

TEST_F(ChangeRelativeTest, ListsTheFourteenNamesWithTheRelativeOneChosen) {
    moneta::frmChangeRelative dialog(window->Book(), window.get());
    ASSERT_EQ(dialog.cboRelativeCurrency()->count(), 14);
    EXPECT_EQ(dialog.cboRelativeCurrency()->itemText(1), "British Pounds");
    EXPECT_EQ(dialog.cboRelativeCurrency()->currentIndex(), 13);
    EXPECT_FALSE(dialog.ImgFlag()->pixmap().isNull());
    // The flag is kept as a QImage because images can be compared by their content.
    const QImage before = dialog.ImgFlag()->pixmap().toImage();
    dialog.cboRelativeCurrency()->setCurrentIndex(8);
    EXPECT_NE(dialog.ImgFlag()->pixmap().toImage(), before);
}

TEST_F(ChangeRelativeTest, RebasingOnBritishPoundsSavesIndexAndRatesTogether) {
    type("100");
    const QString yenRow = output(8);
    chooseRelative(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Changing Relative Currency");
    EXPECT_EQ(boxes[0].flags, MB_YESNOCANCEL | MB_ICONSTOP | MB_DEFBUTTON2);
    EXPECT_EQ(boxes[0].text,
              "You are about to change the relative currency\rfrom your current selection to "
              "British Pounds.\r\rThis will cause Moneta to recalculate ALL\rrates relative to "
              "British Pounds.\n\nAre you sure you want to do this?");
    EXPECT_EQ(Book()[1].Rate, 1);
    // Each rate is divided by the pound's old 0.65: 1 / 0.65 is 1.5385 for the dollar, and 107.01
    // / 0.65 is 164.6308 for the yen.
    EXPECT_EQ(Format(Book()[13].Rate, "#####0.0###"), "1.5385");
    EXPECT_EQ(Format(Book()[8].Rate, "#####0.0###"), "164.6308");
    EXPECT_EQ(Book().relative, 1);
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "1");
    EXPECT_EQ(ini("Currency 13", "Rate"), "1.5385");  // rounded, as the editor shows it
    EXPECT_EQ(ini("Currency 8", "Rate"), "164.6308");
    EXPECT_EQ(ini("Currency 1", "Rate"), "1.0");
    EXPECT_EQ(output(8), yenRow);  // ratios unchanged: the conversion stays
    EXPECT_EQ(dialogResult, QDialog::Accepted);
}

TEST_F(ChangeRelativeTest, TheSameRelativeCurrencyAgainChangesNothing) {
    chooseRelative(13);
    // The notice is the only box: choosing the same currency again leaves nothing to confirm.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No changes were made to relative currency.");
    EXPECT_EQ(boxes[0].flags, MB_ICONINFORMATION);
    EXPECT_EQ(Book()[8].Rate, 107.01);
    EXPECT_FALSE(dialogOpen);
}

TEST_F(ChangeRelativeTest, NoClosesAndCancelReturnsWithoutChange) {
    answers = {IDNO};
    chooseRelative(1);
    EXPECT_FALSE(dialogOpen);
    EXPECT_EQ(Book()[13].Rate, 1);
    // Cancel differs from No in that the dialog stays open for another choice; neither touches the
    // rates.
    answers = {IDCANCEL};
    chooseRelative(1);
    EXPECT_TRUE(dialogOpen);
    EXPECT_EQ(Book()[13].Rate, 1);
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "13");
}

TEST_F(ChangeRelativeTest, ACurrencyWithRateZeroIsRefused) {
    setIni("Currency 12", "Rate", "0");
    // The zero is written to the file behind the book's back, so the book has to be loaded again
    // to hold it.
    moneta::LoadCurrencies(Book());
    chooseRelative(12);
    // The refusal is the second box, shown after the first has been answered. A rate of 0 cannot
    // serve as divisor, so the index and the other rates stay as they were.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("The rate of Custom Currency is 0"), std::string::npos);
    EXPECT_EQ(Book().relative, 13);
    EXPECT_EQ(Book()[8].Rate, 107.01);
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "13");
}

TEST_F(ChangeRelativeTest, OverTheOpenEditorTheBoxesFollowAndTheSaveDecides) {
    struct Case {
        const char* name;
        int saveAnswer;
        const char* storedIndex;
        const char* storedYen;
    };
    for (const Case& c : {Case{"SavedWithTheEditor", IDYES, "1", "164.6308"},
                          Case{"DroppedWithTheEditor", IDNO, "13", "107.01"}}) {
        SCOPED_TRACE(c.name);
        openEditor();
        // The dialog is modal, so the click that opens it does not return until the dialog has
        // closed. The driver must therefore exist before that click, and it works the dialog from
        // inside.
        ModalDriver driver([](QWidget* dialog) {
            auto* relative = qobject_cast<moneta::frmChangeRelative*>(dialog);
            ASSERT_NE(relative, nullptr);
            relative->cboRelativeCurrency()->setCurrentIndex(1);
            relative->cmdOK()->click();
        });
        answers = {IDYES};
        editor->cmdRelativeCurrencyChange()->click();
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(editor->txtRateInput(13)->text(), "1.5385");
        EXPECT_EQ(editor->txtRateInput(8)->text(), "164.6308");
        EXPECT_EQ(editor->txtRelativeCurrency()->text(), "British Pounds");
        // The lock moves with the relative currency: the pound's rate is now fixed at 1, while the
        // dollar's can be edited.
        EXPECT_TRUE(editor->txtRateInput(1)->locked());
        EXPECT_FALSE(editor->txtRateInput(13)->locked());
        // Not written yet: the file keeps rates and index on one scale.
        EXPECT_EQ(ini("Moneta", "Relative Currency"), "13");
        EXPECT_EQ(ini("Currency 8", "Rate"), "107.01");

        // The case's own answer stands first in the queue and so meets the editor's save question.
        answers = {c.saveAnswer, IDNO};
        editor->cmdOK()->click();
        EXPECT_EQ(ini("Moneta", "Relative Currency"), c.storedIndex);
        EXPECT_EQ(ini("Currency 8", "Rate"), c.storedYen);
        EXPECT_EQ(Book().relative, std::stoi(c.storedIndex));
        if (c.saveAnswer == IDYES) {
            // Put back for the next case.
            moneta::CreateDefaultSettings(Book());
            Book().relative = 13;
        }
    }
}

// Custom Currency has rate 1, as the dollar does, so dividing by it changes no rate. The relative
// currency is then the only difference, and it must be enough to bring up the save question and to
// be stored.
TEST_F(ChangeRelativeTest, RebasingOnARateOfOneStillSavesTheIndex) {
    openEditor();
    ModalDriver driver([](QWidget* dialog) {
        auto* relative = qobject_cast<moneta::frmChangeRelative*>(dialog);
        ASSERT_NE(relative, nullptr);
        relative->cboRelativeCurrency()->setCurrentIndex(12);  // Custom Currency, rate 1
        relative->cmdOK()->click();
    });
    answers = {IDYES};
    editor->cmdRelativeCurrencyChange()->click();
    // The boxes of the change itself are dropped, so that boxes[0] below is the editor's save
    // question.
    boxes.clear();
    answers = {IDYES, IDNO};
    editor->cmdOK()->click();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text,
              "Relative Currency - from US Dollars to Custom Currency\n\nSave these rate changes?");
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "12");
}

TEST_F(ChangeRelativeTest, RateLimitNamesTheNewRelativeCurrency) {
    chooseRelative(1);
    openEditor();
    // 60000 is above the limit of 50,000. The pound was made the relative currency before the
    // editor opened, so the message must count units per pound and not per dollar.
    typeRate(8, "60000");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text,
              "You cannot enter an exchange rate that is greater than 50,000 units per British "
              "Pounds.");
}

}  // namespace
}  // namespace moneta_test
