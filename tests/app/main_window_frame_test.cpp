// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame: geometry in the settings file, the splitter, menus, tips, dialogs.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

#include "app/core/external_programs.h"
#include "app/services/twips.h"
#include "app/services/wait_cursor.h"
#include "app/tooltip/help_tip.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/spin_button.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

using moneta::PixelsFromTwips;

// Checks the window's frame against the settings file, and its menus, buttons and tips against
// fixed texts. The file holds lengths in twips, fifteen to a pixel, while the widgets are measured
// in pixels, so the tests convert between the two. setPlacement() has to run before start(), which
// reads the geometry, and placement() shows new values only after the window was closed. The menu
// tests reach their entries by caption through TopMenu() and then often by position, so the order
// of the entries matters to them.
class MainWindowFrameTest : public MainWindowTest {
  protected:
    void setPlacement(const char* top, const char* left, const char* width, const char* height,
                      const char* elastic) {
        // The defaults are written first so that the five values below are the ones left in the
        // file.
        createDefaultIni();
        setIni("Window Placement", "Top", top);
        setIni("Window Placement", "Left", left);
        setIni("Window Placement", "Width", width);
        setIni("Window Placement", "Height", height);
        setIni("Window Placement", "ElasticWidth", elastic);
    }
    std::string placement(const char* key) const { return ini("Window Placement", key); }
};

TEST_F(MainWindowFrameTest, DefaultGeometryWhenTheFileHasNone) {
    auto& w = start();
    // 9000 by 7500 twips is 600 by 500 pixels.
    EXPECT_EQ(w.size(), QSize(PixelsFromTwips(9000), PixelsFromTwips(7500)));
    // value(0) gives 0 for an empty list, so a splitter without panes fails the check instead of
    // crashing the test.
    EXPECT_EQ(w.ElasticSplitter()->sizes().value(0), PixelsFromTwips(2800));
}

TEST_F(MainWindowFrameTest, ZeroSizesFallBackToTheDefaults) {
    // Here the keys exist but hold zero, which for a size counts the same as a missing key.
    setPlacement("0", "0", "0", "0", "0");
    auto& w = start();
    EXPECT_EQ(w.size(), QSize(PixelsFromTwips(9000), PixelsFromTwips(7500)));
    EXPECT_EQ(w.ElasticSplitter()->sizes().value(0), PixelsFromTwips(2800));
}

TEST_F(MainWindowFrameTest, StoredGeometryIsUsedAndWrittenBackOnClose) {
    // The order is top, left, width, height, elastic width. Divided by 15 these are 30, 20, 800,
    // 600 and 300 pixels, so top and left can't be mixed up unnoticed.
    setPlacement("450", "300", "12000", "9000", "4500");
    auto& w = start();
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_EQ(w.pos(), QPoint(20, 30));
    EXPECT_EQ(w.ElasticSplitter()->sizes().value(0), 300);

    w.resize(900, 640);
    // 360 pixels for the first pane is 5400 twips in the file; only this pane's width is stored.
    w.ElasticSplitter()->setSizes({360, 500});
    w.close();
    EXPECT_EQ(placement("Width"), "13500");
    EXPECT_EQ(placement("Height"), "9600");
    EXPECT_EQ(placement("ElasticWidth"), "5400");
    // The position is compared with where the window really is, since the test never moves it to a
    // fixed place after the start.
    EXPECT_EQ(placement("Top"), std::to_string(w.pos().y() * 15));
    EXPECT_EQ(placement("Left"), std::to_string(w.pos().x() * 15));
}

TEST_F(MainWindowFrameTest, SplitterDraggedByTheUserIsSavedAsElasticWidth) {
    auto& w = start();
    // A splitter's handle 0 is always hidden; handle 1 is the one between the first two panes.
    QSplitterHandle* handle = w.ElasticSplitter()->handle(1);
    ASSERT_NE(handle, nullptr);
    const int before = w.ElasticSplitter()->sizes().value(0);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    // The event is built by hand so that it carries the left button as held down; a splitter
    // handle ignores moves without it.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(60, 0)),
                     handle->mapToGlobal(QPointF(grip + QPoint(60, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(60, 0));
    const int after = w.ElasticSplitter()->sizes().value(0);
    EXPECT_EQ(after, before + 60);
    w.close();
    // The pane grew by 60 pixels, so the stored width is 900 twips more than it was at the start.
    EXPECT_EQ(placement("ElasticWidth"), std::to_string(after * 15));
}

TEST_F(MainWindowFrameTest, WindowSmallerThanTheLeastSizeSpringsBack) {
    auto& w = start();
    w.resize(200, 150);
    // The window's least size overrides the request: 7700 twips come out as 513 pixels and 6900 as
    // 460.
    EXPECT_EQ(w.size(), QSize(PixelsFromTwips(7700), PixelsFromTwips(6900)));
    w.close();
    EXPECT_EQ(placement("Width"), "7695");  // 513 pixels: 7700 twips on the pixel grid
    EXPECT_EQ(placement("Height"), "6900");
}

TEST_F(MainWindowFrameTest, MinimizedOrMaximizedWindowDoesNotWriteItsGeometry) {
    for (const bool minimize : {true, false}) {
        setPlacement("450", "300", "12000", "9000", "4500");
        auto& w = start();
        // The size is changed first so that a wrongly saved geometry would show: 900 pixels would
        // be written as 13500, not 12000.
        w.resize(900, 700);
        if (minimize)
            w.showMinimized();
        else
            w.showMaximized();
        w.close();
        EXPECT_EQ(placement("Width"), "12000") << minimize;
        EXPECT_EQ(placement("ElasticWidth"), "4500") << minimize;
        // start() builds the new window before it lets go of the old one, so the old one is
        // destroyed here to keep two from existing at once. The reference w is not valid after
        // this.
        window.reset();
    }
}

struct MenuCase {
    const char* menu;
    std::vector<const char*> entries;  // "-" a separator
};

// Lists the entries in menu order with their ampersands. Hidden entries are included, which is why
// the INI entry is expected below although a default file hides it.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* entry : menu->actions())
        captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return captions;
}

// The title must match exactly, ampersand included. The result is null when no entry has that
// title and also when the entry opens no menu, so callers that use it unchecked rely on the
// caption being there.
QMenu* TopMenu(moneta::frmMoneta& w, const QString& title) {
    for (QAction* entry : w.menuBar()->actions())
        if (entry->text() == title) return entry->menu();
    return nullptr;
}

TEST_F(MainWindowFrameTest, MenusCarryTheirCaptionsAndAccessKeys) {
    auto& w = start();
    QStringList bar;
    for (const QAction* entry : w.menuBar()->actions()) bar << entry->text();
    EXPECT_EQ(bar, QStringList({"Chang&e Currency", "&Options...", "R&ates", "Ru&n", "&Help"}));

    const MenuCase cases[] = {
        {"R&ates", {"&Download", "&Edit", "Update from the &Internet...", "&History..."}},
        {"Ru&n",
         {"Ca&lculator", "&Clipboard", "Control &Panel", "-", "&Flag Game", "Open &INI File",
          "User Defined"}},
        {"&Help",
         {"&Contents", "&Search For Help On...", "-", "&Getting Exchange Rates From...",
          "&Warranty Info", "&About Moneta..."}},
    };
    for (const MenuCase& c : cases) {
        QMenu* menu = TopMenu(w, c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        QStringList expected;
        for (const char* entry : c.entries) expected << entry;
        EXPECT_EQ(Captions(menu), expected) << c.menu;
    }
    QMenu* sources = TopMenu(w, "&Help")->actions().at(3)->menu();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(Captions(sources), QStringList({"&America Online", "&CompuServe", "&Internet"}));
    EXPECT_EQ(Captions(TopMenu(w, "Chang&e Currency")).size(), moneta::kCurrencyCount);
    EXPECT_EQ(Captions(w.mnuRightClick()),
              QStringList({"&Copy Value to Clipboard", "C&hange Currency", "-", "P&roperties"}));
    EXPECT_EQ(w.mnuRightClick()->title(), "Right Click");
}

TEST_F(MainWindowFrameTest, OnlyTheEntriesOfExistingWindowsCanBeChosen) {
    auto& w = start();
    for (const char* menu : {"&Help", "Ru&n", "Chang&e Currency"}) {
        // Hidden entries are skipped, because the flag game and the INI file entry may be hidden
        // and can't be chosen then.
        for (QAction* entry : TopMenu(w, menu)->actions())
            if (!entry->isSeparator() && entry->isVisible()) {
                EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
            }
    }
    EXPECT_TRUE(w.cmdChangeCurrency()->isEnabled());
    EXPECT_TRUE(w.cmdRunCalc()->isEnabled());
    EXPECT_TRUE(w.cmdRates()->isEnabled());   // the rate editor
    EXPECT_TRUE(w.cmdUpdate()->isEnabled());  // the connection window
    for (QAction* entry : TopMenu(w, "R&ates")->actions())
        EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    EXPECT_TRUE(w.cmdExit()->isEnabled());
    EXPECT_TRUE(w.cmdClearInput()->isEnabled());
    EXPECT_EQ(w.cmdUpdate()->text(), "&Update");
    EXPECT_EQ(w.cmdChangeCurrency()->text(), "Change &Currency");
    EXPECT_EQ(w.cmdRates()->text(), "&Rates");
    EXPECT_EQ(w.cmdExit()->text(), "E&xit");
}

TEST_F(MainWindowFrameTest, FlagGameAndIniEntriesAppearOnlyWhenThereIsSomethingToOpen) {
    {
        auto& w = start();
        // Position 3 is the separator, so the flag game is at 4 and the INI entry at 5.
        QList<QAction*> run = TopMenu(w, "Ru&n")->actions();
        // The flag game is there when it is built or installed beside the program.
        EXPECT_EQ(run.at(4)->isVisible(), moneta::FlagGameInstalled());
        EXPECT_FALSE(run.at(5)->isVisible());
        // The first window must be gone before the file is changed and a second one is loaded. The
        // list of actions above ends with it.
        window.reset();
    }
    // The file exists by now, because the first start created it; this only adds to it.
    setIni("Moneta", "Show INI", "yes");
    auto& w = start();
    EXPECT_TRUE(TopMenu(w, "Ru&n")->actions().at(5)->isVisible());
}

TEST_F(MainWindowFrameTest, AboutOpensModallyWithTheArrowPointer) {
    auto& w = start();
    bool arrow = false;
    QString title;
    // The driver must be in place before the entry is triggered, since the modal dialog holds the
    // test inside trigger() until it is closed. What is to be checked is copied out while the
    // dialog is still open.
    ModalDriver driver([&](QWidget* dialog) {
        arrow = !moneta::WaitCursorShown();
        title = dialog->windowTitle();
        dialog->close();
    });
    QAction* about = TopMenu(w, "&Help")->actions().last();
    about->trigger();
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(arrow);
    EXPECT_EQ(title, "About Moneta");
    EXPECT_FALSE(moneta::WaitCursorShown());
}

TEST_F(MainWindowFrameTest, ControlsCarryTheirTips) {
    auto& w = start();
    const moneta::HelpTipTimer* tips = w.HelpTipTimer();
    ASSERT_NE(tips, nullptr);
    // The tip of a spin button is found on its arrows as well as on the button itself, and a
    // control without a tip gives an empty text.
    const std::pair<QWidget*, const char*> cases[] = {
        {w.cmdUpdate(), "Download rates from CompuServe"},
        {w.cmdChangeCurrency(), "Change a currency"},
        {w.cmdExit(), "Exit Moneta"},
        {w.cmdRates(), "Copy/Edit/Print Exchange Rates"},
        {w.cboBaseCurrency(), "Base Currency"},
        {w.txtInput(), "Enter Amount"},
        {w.spnInputBy1(1)->upArrow(), "Change amount by 1"},
        {w.spnInputBy1(10)->downArrow(), "Change amount by 10"},
        {w.spnInputBy1(100), "Change amount by 100"},
        {w.spnInputBy1(1000), "Change amount by 1000"},
        {w.pnlOutput(3), ""},
    };
    for (const auto& [control, text] : cases) EXPECT_EQ(tips->tipFor(control), text) << text;
    EXPECT_TRUE(tips->tipsEnabled());
}

TEST_F(MainWindowFrameTest, PointerOverTheAmountBoxShowsItsTip) {
    auto& w = start();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    QPoint pointer = w.txtInput()->mapToGlobal(w.txtInput()->rect().center());
    // The lambda refers to the local variable, so assigning to pointer further down moves the
    // pointer without touching the real mouse. Tick() is called directly, which spares waiting for
    // the timer.
    w.HelpTipTimer()->setPointerSource([&] { return pointer; });
    w.HelpTipTimer()->Tick();
    EXPECT_TRUE(moneta::TipShown());
    EXPECT_EQ(moneta::HelpTipForm::Instance()->HelpTipLabel()->text(), "Enter Amount");

    // A row's amount has no tip, so the next tick has to take the shown one away.
    pointer = w.pnlOutput(2)->mapToGlobal(w.pnlOutput(2)->rect().center());
    w.HelpTipTimer()->Tick();
    EXPECT_FALSE(moneta::TipShown());
}

TEST_F(MainWindowFrameTest, TooltipsSwitchedOffInTheFileStayOff) {
    createDefaultIni();
    setIni("Options", "Tooltips", "0");
    auto& w = start();
    EXPECT_FALSE(w.HelpTipTimer()->tipsEnabled());
}

TEST_F(MainWindowFrameTest, BringToFrontRestoresAMinimizedWindow) {
    auto& w = start();
    w.showMinimized();
    // Without this the checks below would also pass if the window had never been minimized.
    ASSERT_TRUE(w.isMinimized());
    w.BringToFront();
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace moneta_test
