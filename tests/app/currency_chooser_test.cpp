// SPDX-License-Identifier: GPL-3.0-or-later
// Changing a slot's currency, swapping rows and the row menu, through the real windows.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

#include "app/cflag/frm_cflag.h"
#include "app/change_currency/currency_editing.h"
#include "app/change_currency/frm_change_currency.h"
#include "app/core/builtin_currencies.h"
#include "app/core/custom_currency.h"
#include "app/flags/flag_pictures.h"
#include "app/main_window/flag_image.h"
#include "app/relative/frm_change_relative.h"
#include "app/services/clipboard.h"
#include "app/tooltip/help_tip.h"
#include "app/tooltip/help_tip_timer.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/scripted_services.h"
#include "tests/support/modal_driver.h"

namespace {

using moneta::frmCFlag;
using moneta::frmChangeCurrency;

// Drives the currency dialogs through the real main window and checks the outcome in the in-memory
// Book(), the ini file and the widgets. A test adjusts the ini before start() so the window loads
// those values, then triggers a menu entry, a button or a drop. Dialogs block while open, so
// whatever is to act on one is prepared before the trigger. Message boxes are answered from a
// queue and recorded in boxes, which lets a test check both what was asked and what followed from
// the answer.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Brings both sides of a comparison to one pixel format, since two QImages holding the same
// picture in different formats do not compare equal.
QImage Picture(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

class CurrencyChooserTest : public moneta_test::MainWindowTest {
  protected:
    // The answerer must be in place before a test calls start() or opens anything, and the default
    // ini must exist before setIni() adjusts it.
    void SetUp() override {
        MainWindowTest::SetUp();
        // Answers from a queue (Yes when it is empty), every box recorded.
        SetMessageBoxAnswerer([this](const std::string& text, const std::string& title, UINT f) {
            boxes.push_back({text, title, f});
            if (answers_.empty()) return IDYES;
            // pop_front() returns nothing, so the answer is copied out before it is removed.
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        createDefaultIni();
    }
    // Queue the answer before the action that opens the box; answers are used up in order, one for
    // each box shown.
    void answer(int id) { answers_.push_back(id); }

    /// Chooses "Chang&e Currency" entry slot and runs action on the flag chooser.
    /// Returns whether a chooser was shown.
    bool editThroughMenu(int slot, const std::function<void(frmCFlag&)>& action) {
        bool shown = false;
        // The driver has to exist before the trigger below, because the dialog keeps control until
        // it closes. The callback refers to locals of this function, and the unique_ptr ends the
        // driver no later than they do.
        auto driver = std::make_unique<ModalDriver>([&](QWidget* dialog) {
            auto* chooser = qobject_cast<frmCFlag*>(dialog);
            // A failed ASSERT leaves only this callback, not the test. shown then stays false, so
            // callers that wrap the call in ASSERT_TRUE stop as well.
            ASSERT_NE(chooser, nullptr);
            shown = true;
            action(*chooser);
            // An action that clicked OK or Cancel has already hidden the chooser. One that only
            // looked at it has not, and without this the modal loop would keep running.
            if (chooser->isVisible()) chooser->reject();
        });
        // Returns only after any modal dialog it opened has closed, so shown has its final value
        // on the next line.
        window->mnuOptCC(slot)->trigger();
        if (!shown) {
            // No chooser: the driver must not catch a later test's dialog.
            driver.reset();
        }
        return shown;
    }
    /// Drops row s's flag on row t's flag.
    void dropFlag(int s, int t) {
        // Sends the drag events straight to the target, so no mouse movement is needed. The source
        // slot travels as decimal text: dropFlag(2, 5) puts "2" in the data and delivers it to the
        // flag of row 5.
        QMimeData data;
        data.setData(moneta::kSlotMimeType, QByteArray::number(s));
        QWidget* target = window->ImgFlag(t);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt delivers no drop to a widget that refuses the enter event. The drop below is sent
        // directly and would skip that rule, so it is checked here, also for drops that end in a
        // message.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Looks the action up by object name. The result is null if no action has that name, and
    // callers use it without a check.
    QAction* rowMenuEntry(const char* name) const {
        return window->mnuRightClick()->findChild<QAction*>(QString::fromLatin1(name));
    }

  private:
    std::deque<int> answers_;
};

// The full path of a Yes answer: the slot's name, rate, ticker and flag change together, and
// table, ini, row, menu and base-currency list must all agree afterwards.
TEST_F(CurrencyChooserTest, SlotThreeSetToYenAnsweredYesTakesTheBuiltInRate) {
    start();
    ASSERT_TRUE(editThroughMenu(3, [](frmCFlag& f) {
        EXPECT_EQ(f.windowTitle(), "Change Currency [French Francs]");
        EXPECT_EQ(f.lblCurrentCountry()->text(), "French Francs");
        // A candidate flag of -1 means that nothing has been chosen yet; pressing OK in that state
        // changes nothing.
        EXPECT_EQ(f.Candidate().iFlag, -1);
        f.Flag(76)->click();
        EXPECT_EQ(f.lblCurrentCountry()->text(), "Japanese Yen");
        EXPECT_EQ(Picture(f.preview()->pixmap()), Picture(moneta::FlagPicture(76)));
        f.cmdOK()->click();
    }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "There is currently a stored rate of:\n\n107.01 Japanese Yen to 1.00 US Dollars\n\n"
              "Change the custom rate to reflect this?");
    // The cast makes both sides unsigned, as the MB_ constants combine to a signed value.
    EXPECT_EQ(boxes[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Book()[3].Name, "Japanese Yen");
    EXPECT_DOUBLE_EQ(Book()[3].Rate, 107.01);
    EXPECT_EQ(Book()[3].Ticker, "XJY 4");
    EXPECT_EQ(Book()[3].Flag, 76);
    EXPECT_EQ(ini("Currency 3", "Name"), "Japanese Yen");
    EXPECT_EQ(ini("Currency 3", "Rate"), "107.01");
    EXPECT_EQ(ini("Currency 3", "Ticker"), "XJY 4");
    EXPECT_EQ(window->pnlName(3)->text(), "Japanese Yen");
    EXPECT_EQ(window->mnuOptCC(3)->text(), "&Japanese Yen");
    EXPECT_EQ(window->cboBaseCurrency()->itemText(3), "Japanese Yen");
    EXPECT_EQ(Picture(window->ImgFlag(3)->pixmap()), Picture(moneta::FlagPicture(76)));
    // The slot last edited stays in this field as text; the row menu's entries take their slot
    // from it.
    EXPECT_EQ(window->EditWhichCurrency()->text(), "3");
}

// Stored rates are per dollar, so with another relative currency the offer is multiplied by the
// dollar's own rate: 107.01 * 1.5385 = 164.634885, offered as 164.6349.
TEST_F(CurrencyChooserTest, WithBritishPoundsRelativeTheOfferIsScaledByTheDollar) {
    setIni("Moneta", "Relative Currency", "1");
    setIni("Currency 1", "Rate", "1");
    setIni("Currency 13", "Rate", "1.5385");
    start();
    ASSERT_TRUE(editThroughMenu(3, [](frmCFlag& f) {
        f.ChooseFlag(76);
        f.cmdOK()->click();
    }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "There is currently a stored rate of:\n\n164.6349 Japanese Yen to 1.00 British "
              "Pounds\n\nChange the custom rate to reflect this?");
    // The table keeps the unrounded product, while the message and the ini show four decimals.
    EXPECT_DOUBLE_EQ(Book()[3].Rate, 107.01 * 1.5385);
    EXPECT_EQ(ini("Currency 3", "Rate"), "164.6349");
}

// After No, the old currency's rate must not stay on the slot, as it would then be read as a yen
// rate. It becomes 0, while name and ticker are still taken over.
TEST_F(CurrencyChooserTest, AnsweredNoADifferentCurrencyStartsWithoutARate) {
    start();
    answer(IDNO);
    ASSERT_TRUE(editThroughMenu(3, [](frmCFlag& f) {
        f.ChooseFlag(76);
        f.cmdOK()->click();
    }));
    EXPECT_EQ(Book()[3].Name, "Japanese Yen");
    EXPECT_EQ(Book()[3].Rate, 0);
    EXPECT_EQ(Book()[3].Ticker, "XJY 4");  // it can still be updated online
    EXPECT_EQ(ini("Currency 3", "Rate"), "0.0");
}

// The counterpart to the test above: No clears the rate only when the currency really changes.
// Picking flag 80 again leaves the slot at 5.5.
TEST_F(CurrencyChooserTest, AnsweredNoTheSameCurrencyKeepsItsRate) {
    setIni("Currency 3", "Rate", "5.5");
    start();
    answer(IDNO);
    ASSERT_TRUE(editThroughMenu(3, [](frmCFlag& f) {
        f.ChooseFlag(80);  // French Francs again
        f.cmdOK()->click();
    }));
    EXPECT_DOUBLE_EQ(Book()[3].Rate, 5.5);
    EXPECT_EQ(ini("Currency 3", "Rate"), "5.5");
}

TEST_F(CurrencyChooserTest, AUserDefinedNameOfTwentyIsTakenAndTwentyOneAskedAgain) {
    start();
    moneta_test::ScriptedInputBox input;
    const std::string twentyOne = "Twenty-one characters";
    const std::string twenty = "Twenty characters!!!";
    // Guards the literals themselves: the test is about the boundary between 20 and 21, so an edit
    // that changes either length must fail here first.
    ASSERT_EQ(twentyOne.size(), 21u);
    ASSERT_EQ(twenty.size(), 20u);
    input.answer(twentyOne);
    input.answer(twenty);
    ASSERT_TRUE(editThroughMenu(4, [](frmCFlag& f) {
        f.Flag(0)->click();
        EXPECT_EQ(f.Candidate().iFlag, 0);
        f.cmdOK()->click();
    }));
    // The name that is too long brings one message and a second prompt, within a single click on
    // the flag.
    ASSERT_EQ(input.asked.size(), 2u);
    EXPECT_EQ(input.asked[0].title, "User Defined Currency Name");
    EXPECT_EQ(input.asked[0].prompt,
              "Please type in the name of your user-defined custom country.\n\n(minimum of 1 "
              "character, maximum of 20)");
    EXPECT_EQ(input.asked[0].defaultText, "");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "'Twenty-one characters' is too long!\nCustom names must be 20 characters or less.");
    EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONEXCLAMATION));
    // A user-defined currency has no stored rate to offer, so this notice takes the place of the
    // Yes/No question.
    EXPECT_EQ(boxes[1].text, "There is no rate or ticker symbol for this currency.");
    EXPECT_EQ(Book()[4].Name, twenty);
    EXPECT_EQ(Book()[4].Flag, 0);
    EXPECT_EQ(Book()[4].Rate, 0);
    EXPECT_EQ(ini("Currency 4", "Name"), twenty);
    // Read from the raw file because the space before the 0 is part of what is checked; the line
    // break rules out longer values that begin with 0.
    EXPECT_NE(FileText(iniPath()).find("Flag= 0\n"), std::string::npos);
    EXPECT_EQ(ini("Currency 4", "Rate"), "0.0");
    EXPECT_EQ(window->pnlName(4)->text().toStdString(), twenty);
}

TEST_F(CurrencyChooserTest, AnEmptyOrCancelledNameChangesNothing) {
    start();
    moneta_test::ScriptedInputBox input;
    // An empty string is an entry confirmed without text, while nullopt is a cancelled prompt.
    // Both must leave the candidate at -1, so that OK has nothing to apply.
    input.answer(std::string(""));
    input.answer(std::nullopt);
    ASSERT_TRUE(editThroughMenu(4, [](frmCFlag& f) {
        f.ChooseUserDefined();
        EXPECT_EQ(f.Candidate().iFlag, -1);
        f.ChooseUserDefined();
        EXPECT_EQ(f.Candidate().iFlag, -1);
        f.cmdOK()->click();
    }));
    EXPECT_EQ(Book()[4].Name, "German DEM");
    EXPECT_TRUE(boxes.empty());
}

// Unlike the yen after No, which keeps its ticker, oil ends with neither rate nor ticker, so an
// update has nothing to look up.
TEST_F(CurrencyChooserTest, OilHasNoRateAndCannotBeUpdated) {
    start();
    ASSERT_TRUE(editThroughMenu(2, [](frmCFlag& f) {
        f.Flag(40)->click();
        EXPECT_EQ(f.lblCurrentCountry()->text(), "Oil");
        f.cmdOK()->click();
    }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is no rate or ticker symbol for this currency.");
    EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(Book()[2].Name, "Oil");
    EXPECT_EQ(Book()[2].Rate, 0);
    EXPECT_EQ(Book()[2].Ticker, "");
    EXPECT_EQ(ini("Currency 2", "Rate"), "0.0");
    EXPECT_EQ(ini("Currency 2", "Ticker"), "");
    // A rate of 0 still gives formatted output: the decimal point is kept and two spaces follow
    // it.
    EXPECT_EQ(output(2), "0.  ");
}

TEST_F(CurrencyChooserTest, CancelAndOkWithoutAChoiceChangeNothing) {
    start();
    // Taken after start(), so that anything written at startup does not count as a change.
    // Comparing the whole file catches a write to any key, not just those of slot 5.
    const std::string before = FileText(iniPath());
    ASSERT_TRUE(editThroughMenu(5, [](frmCFlag& f) {
        f.ChooseFlag(76);
        f.cmdCancel()->click();
    }));
    ASSERT_TRUE(editThroughMenu(5, [](frmCFlag& f) { f.cmdOK()->click(); }));
    EXPECT_EQ(Book()[5].Name, "Greek Drachmas");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FileText(iniPath()), before);
}

TEST_F(CurrencyChooserTest, EveryAttemptOnSlotThirteenShowsTheDollarMessage) {
    start();
    const std::string before = FileText(iniPath());
    // The menu entry, the row menu, dragging it away and dragging onto it.
    EXPECT_FALSE(editThroughMenu(13, [](frmCFlag&) { ADD_FAILURE() << "chooser opened"; }));
    // Stands in for a right click on row 13: the row menu acts on the slot number held here.
    window->EditWhichCurrency()->setText(QStringLiteral("13"));
    rowMenuEntry("mnuRCChange")->trigger();
    // Slot 13 is refused as the source of a swap and as its target, so both directions are tried.
    dropFlag(13, 2);
    dropFlag(2, 13);
    // The "Change Currency" button's chooser with US Dollars selected.
    ModalDriver driver([](QWidget* dialog) {
        auto* chooser = qobject_cast<frmChangeCurrency*>(dialog);
        ASSERT_NE(chooser, nullptr);
        // Entries of the list are in slot order, so index 13 is the US Dollars slot.
        chooser->cboCurrency()->setCurrentIndex(13);
        chooser->cmdOK()->click();
    });
    window->cmdChangeCurrency()->click();
    EXPECT_TRUE(driver.ran());
    // One message for each attempt: menu entry, row menu, two drops and the button. A lower count
    // means that one path got past the check.
    ASSERT_EQ(boxes.size(), 5u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text,
                  "The US Dollar cannot be changed to another currency. Please see the help file "
                  "for more information.");
        EXPECT_EQ(box.flags, unsigned(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(Book()[13].Name, "US Dollars");
    EXPECT_EQ(window->pnlName(13)->text(), "US Dollars");
    // Slot 2 took part in both drops, so it must be unchanged too.
    EXPECT_EQ(Book()[2].Name, "Canadian Dollar");
    EXPECT_EQ(FileText(iniPath()), before);
}

TEST_F(CurrencyChooserTest, TheRelativeCurrencyOffersToChangeTheRelativeCurrency) {
    setIni("Moneta", "Relative Currency", "1");
    start();
    // Used by the first attempt, where No must end the matter without a dialog. The IDYES queued
    // further down is for the second attempt.
    answer(IDNO);
    EXPECT_FALSE(editThroughMenu(1, [](frmCFlag&) { ADD_FAILURE() << "chooser opened"; }));
    // Yes opens the relative-currency dialog instead of the flag chooser.
    answer(IDYES);
    bool relativeShown = false;
    // editThroughMenu() cannot serve here, as its callback insists on the flag chooser.
    ModalDriver driver([&](QWidget* dialog) {
        auto* relative = qobject_cast<moneta::frmChangeRelative*>(dialog);
        ASSERT_NE(relative, nullptr);
        relativeShown = true;
        EXPECT_EQ(relative->cboRelativeCurrency()->currentIndex(), 1);
        relative->cmdCancel()->click();
    });
    window->mnuOptCC(1)->trigger();
    EXPECT_TRUE(relativeShown);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "The currency you are trying to change is defined as your custom currency. All your "
              "exchange rates are based off the value of this currency.\r\rWould you like to "
              "change your relative currency now?");
    EXPECT_EQ(boxes[0].flags, unsigned(MB_YESNOCANCEL | MB_ICONSTOP));
    EXPECT_EQ(Book()[1].Name, "British Pounds");
}

// A drop swaps the two rows, so the settings that point at slot 2 must move to 5 with the
// currency. If they stayed, Greek Drachmas would become the relative currency and the typed amount
// would change its meaning.
TEST_F(CurrencyChooserTest, DraggingTheRelativeCurrencyFromRowTwoToFiveKeepsItRelative) {
    setIni("Moneta", "Relative Currency", "2");
    setIni("Moneta", "Base Currency", "2");
    start();
    type("10");
    // Kept from before the drop, to compare with row 5 afterwards: the same currency must show the
    // same result in its new row.
    const QString canadian = output(2);
    dropFlag(2, 5);
    EXPECT_EQ(ini("Moneta", "Relative Currency"), "5");
    EXPECT_EQ(window->pnlName(5)->text(), "Canadian Dollar");
    EXPECT_EQ(window->pnlName(2)->text(), "Greek Drachmas");
    EXPECT_EQ(window->mnuOptCC(5)->text(), "&Canadian Dollar");
    EXPECT_EQ(Picture(window->ImgFlag(5)->pixmap()), Picture(moneta::FlagPicture(83)));
    // The amount stays in the currency it was typed in.
    EXPECT_EQ(ini("Moneta", "Base Currency"), "5");
    EXPECT_EQ(window->cboBaseCurrency()->currentIndex(), 5);
    EXPECT_EQ(window->MarkedRow(), 5);
    EXPECT_EQ(output(5), canadian);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CurrencyChooserTest, TheCurrencyButtonAsksForTheSlotFirst) {
    start();
    bool chooserShown = false;
    // Declared outside the callback so that it is still alive if the flag chooser opens only after
    // the first callback has returned.
    std::unique_ptr<ModalDriver> second;
    ModalDriver first([&](QWidget* dialog) {
        auto* which = qobject_cast<frmChangeCurrency*>(dialog);
        ASSERT_NE(which, nullptr);
        EXPECT_EQ(which->cboCurrency()->count(), 14);
        // The dialog opens on slot 12 here, whose flag is picture 0; choosing slot 8 must switch
        // the preview to picture 76.
        EXPECT_EQ(which->SelectedSlot(), 12);
        EXPECT_EQ(which->HelpTipTimer()->tipFor(which->cmdOK()), "Accept any changes");
        EXPECT_EQ(which->HelpTipTimer()->tipFor(which->cmdCancel()), "Cancel Any Changes");
        EXPECT_TRUE(which->HelpTipTimer()->tipsEnabled());
        EXPECT_EQ(Picture(which->ImgFlag()->pixmap()), Picture(moneta::FlagPicture(0)));
        which->cboCurrency()->setCurrentIndex(8);
        EXPECT_EQ(Picture(which->ImgFlag()->pixmap()), Picture(moneta::FlagPicture(76)));
        // Must be set up before OK is clicked below, since that click leads to the flag chooser,
        // which needs something to close it.
        second = std::make_unique<ModalDriver>([&](QWidget* next) {
            auto* chooser = qobject_cast<frmCFlag*>(next);
            ASSERT_NE(chooser, nullptr);
            chooserShown = true;
            EXPECT_EQ(chooser->windowTitle(), "Change Currency [Japanese Yen]");
            chooser->cmdCancel()->click();
        });
        which->cmdOK()->click();
    });
    window->cmdChangeCurrency()->click();
    EXPECT_TRUE(first.ran());
    EXPECT_TRUE(chooserShown);
}

TEST_F(CurrencyChooserTest, TheRowMenuCopiesTheValueAndShowsTheProperties) {
    start();
    type("100");
    // Emits the signal a right click would cause, which ties the menu to row 8; the entries
    // triggered later do not name a row themselves.
    emit window->pnlOutput(8)->customContextMenuRequested(QPoint(2, 2));
    window->mnuRightClick()->hide();
    std::vector<std::string> copied;
    moneta::SetClipboardService([&](const std::string& text) { copied.push_back(text); });
    rowMenuEntry("mnuRCCopy")->trigger();
    // The recorder refers to the local vector copied, so it is removed before that goes out of
    // scope.
    moneta::SetClipboardService({});
    // 100 at a rate of 107.01 gives 10,701. The copied text keeps the decimal point but not the
    // spaces that pad the panel.
    EXPECT_EQ(copied, std::vector<std::string>{"10,701."});
    rowMenuEntry("mnuRCProperties")->trigger();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Value '10,701.' is now available from the clipboard.");
    EXPECT_EQ(boxes[1].text, "Currency Name: \tJapanese Yen\rRate: \t\t107.01\rTicker: \t\tXJY \r");
    EXPECT_EQ(boxes[1].title, "Properties");
}

TEST_F(CurrencyChooserTest, TheFlagChooserHoldsEveryFlagOnItsRegionTabs) {
    start();
    ASSERT_TRUE(editThroughMenu(0, [](frmCFlag& f) {
        QStringList tabs;
        for (int i = 0; i < f.tabRegions()->count(); ++i) tabs << f.tabRegions()->tabText(i);
        EXPECT_EQ(tabs, QStringList({"&Europe", "&Americas", "&Pacific and Asia",
                                     "Africa and &Middle East", "&Other"}));
        const QList<QToolButton*> buttons = f.findChildren<QToolButton*>(QStringLiteral("Flag"));
        // A set drops duplicates, so its size equals the number of buttons only if no index occurs
        // twice.
        std::set<int> indexes;
        for (QToolButton* button : buttons) indexes.insert(button->property("Index").toInt());
        EXPECT_EQ(buttons.size(), moneta::kFlagCount);
        EXPECT_EQ(indexes.size(), size_t(moneta::kFlagCount));
        for (int i = 0; i < moneta::kFlagCount; ++i) {
            // Must be an ASSERT, as the lines below use the pointer.
            ASSERT_NE(f.Flag(i), nullptr) << i;
            EXPECT_EQ(f.Flag(i)->property("Index").toInt(), i);
            EXPECT_FALSE(f.Flag(i)->icon().isNull()) << i;
        }
        EXPECT_EQ(f.Flag(76)->text(), "Japan");
        EXPECT_EQ(f.Flag(85)->text(), "(Blank)");
        EXPECT_EQ(f.Flag(0)->text(), "User Defined");
        EXPECT_EQ(f.HelpTipTimer()->tipFor(f.cmdOK()), "Accept any changes");
        EXPECT_EQ(f.HelpTipTimer()->tipFor(f.cmdCancel()), "Cancel Any Changes");
        EXPECT_EQ(f.HelpTipTimer()->tipFor(f.preview()), "Currently Selected Custom Flag");
        // The button reads as the country, "Japan", while its tip gives the currency.
        EXPECT_EQ(f.HelpTipTimer()->tipFor(f.Flag(76)), "Japanese Yen");
        EXPECT_TRUE(f.HelpTipTimer()->tipsEnabled());
    }));
}

TEST_F(CurrencyChooserTest, TheFlagChooserFollowsTooltipsOff) {
    setIni("Options", "Tooltips", "0");
    start();
    ASSERT_TRUE(editThroughMenu(0, [](frmCFlag& f) {
        EXPECT_FALSE(f.HelpTipTimer()->tipsEnabled());
        f.activateWindow();
        QApplication::processEvents();
        // Places the pointer over OK without the real mouse, and Tick() is then called by hand, so
        // the test depends on neither the desktop nor elapsed time.
        f.HelpTipTimer()->setPointerSource(
            [&f] { return f.cmdOK()->mapToGlobal(f.cmdOK()->rect().center()); });
        f.HelpTipTimer()->Tick();
        EXPECT_FALSE(moneta::TipShown());
        // The same pointer with tips on shows the button's tip.
        f.HelpTipTimer()->setTipsEnabled(true);
        f.HelpTipTimer()->Tick();
        EXPECT_TRUE(moneta::TipShown());
        // An empty text hides the tip, so that it does not stay up for a later test.
        moneta::ShowTip(QString());
    }));
}

}  // namespace
