// SPDX-License-Identifier: GPL-3.0-or-later
// What the terminal window draws, read back from its pixels under the
// offscreen platform: a known screen shows ink exactly in the cells that hold
// characters, in the text colour, and code page 437's line-drawing bytes come
// out as lines across their cells. Set TAZU_GRAB_PNG to keep the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdlib>

#include "host/tty_face.h"
#include "host/tty_font.h"
#include "host/tty_screen.h"
#include "tests/host/host_window.h"
#include "tests/testhost/modemsim_process.h"

namespace {

class TerminalPicture : public HostWindow {
  protected:
    void SetUp() override {
        HostWindow::SetUp();
        QWidget* frame = TTYFrameOf(hwnd);
        ASSERT_NE(frame, nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        frame->resize(kTTYColumns * info->xChar + 40, kTTYRows * info->yChar + 80);
        RunUntil([] { return false; }, 50);
        info->rgbFGColor = 0x0000C0;  // dark red
        Write("Hello, world");
        info->nRow = 2, info->nColumn = 0;
        Write(std::string(10, '\xC4'));  // horizontal single line
        info->nRow = 3, info->nColumn = 4;
        Write("\xB3");  // vertical single line
        image = TTYViewOf(hwnd)->grab().toImage();
        if (const char* keep = std::getenv("TAZU_GRAB_PNG")) TTYFrameOf(hwnd)->grab().save(keep);
    }
    void Write(const std::string& text) { WriteTTYBlock(hwnd, text.data(), int16_t(text.size())); }

    /// The inked pixels of one character cell: how many, and the extent they cover.
    struct Ink {
        int count = 0;
        int columns = 0, rows = 0;
        bool red = true;
    };
    Ink CellInk(int row, int column) const { return InkOf(image, row, column); }
    Ink InkOf(const QImage& picture, int row, int column) const {
        Ink ink;
        std::vector<bool> seenColumn(info->xChar), seenRow(info->yChar);
        for (int y = 0; y < info->yChar; ++y)
            for (int x = 0; x < info->xChar; ++x) {
                QColor c = picture.pixelColor(column * info->xChar + x, row * info->yChar + y);
                if (c.lightness() > 200) continue;
                ++ink.count;
                seenColumn[x] = seenRow[y] = true;
                if (c.red() < c.green() + 40 || c.red() < c.blue() + 40) ink.red = false;
            }
        for (bool b : seenColumn) ink.columns += b;
        for (bool b : seenRow) ink.rows += b;
        return ink;
    }
    /// The ink of one character drawn alone into one cell with the screen's font
    /// and colour: how far the font's own glyph reaches, whatever its metrics.
    Ink GlyphInk(char16_t character) const {
        QImage cell(info->xChar, info->yChar, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter p(&cell);
        p.setFont(*TTYFontOf(info->hTTYFont));
        p.setPen(ColorFromRef(info->rgbFGColor));
        p.drawText(QRect(0, 0, info->xChar, info->yChar),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString(QChar(character)));
        p.end();
        return InkOf(cell, 0, 0);
    }
    QImage image;
};

TEST_F(TerminalPicture, InkLiesExactlyInTheCellsThatHoldCharacters) {
    const std::string text = "Hello, world";
    for (int column = 0; column < int(text.size()); ++column) {
        Ink ink = CellInk(0, column);
        if (text[column] == ' ')
            EXPECT_EQ(ink.count, 0) << "column " << column;
        else
            EXPECT_GT(ink.count, 3) << "column " << column;
    }
    for (int column = int(text.size()); column < kTTYColumns; ++column)
        EXPECT_EQ(CellInk(0, column).count, 0) << "blank column " << column;
    for (int column = 0; column < kTTYColumns; ++column)
        EXPECT_EQ(CellInk(1, column).count, 0) << "blank row, column " << column;
}

TEST_F(TerminalPicture, TheFixedPitchFontAdvancesExactlyOneCell) {
    const QFont* font = TTYFontOf(info->hTTYFont);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->fixedPitch());
    EXPECT_TRUE(FontFitsCell(*font, info->xChar));
}

TEST_F(TerminalPicture, TextIsDrawnInTheTextColour) {
    Ink h = CellInk(0, 0);
    EXPECT_GT(h.count, 3);
    EXPECT_TRUE(h.red);
}

// How far a box-drawing glyph reaches into its cell is the font's own design
// (one font's vertical line stops a pixel short of the cell, another's does
// not): the screen is held to the glyph drawn alone, and the glyph to a line.
TEST_F(TerminalPicture, LineDrawingBytesAreLinesAcrossTheirCells) {
    ASSERT_NE(TTYFontOf(info->hTTYFont), nullptr);
    const Ink horizontal = GlyphInk(u'\u2500');
    for (int column = 0; column < 10; ++column) {
        Ink across = CellInk(2, column);
        EXPECT_GE(across.columns, info->xChar - 1) << "column " << column;
        EXPECT_GE(across.columns, horizontal.columns - 1) << "column " << column;
        EXPECT_LE(across.rows, 3) << "column " << column;
    }
    const Ink vertical = GlyphInk(u'\u2502');
    EXPECT_GE(vertical.rows, info->yChar * 3 / 4) << "the font's vertical line is no line";
    EXPECT_LE(vertical.columns, 3);
    Ink down = CellInk(3, 4);
    EXPECT_GE(down.rows, vertical.rows - 1);
    EXPECT_LE(down.columns, 3);
}

/// The window during a real call: modemsim's replies on the screen.
class ConversationPicture : public HostWindow {};

TEST_F(ConversationPicture, TheModemsRepliesAppearOnTheScreen) {
    ModemSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    UsePort(3, sim.devicePath());
    ShowWindow(hwnd, SW_SHOWNORMAL);
    ASSERT_EQ(CONNECT(lpTazuGbl, 1), 1);
    ASSERT_EQ(MODEMCOMMAND(lpTazuGbl, "ATE1"), 1);
    ASSERT_EQ(DIAL(lpTazuGbl, "5551234"), 1);
    ASSERT_EQ(SENDCAPTURE(lpTazuGbl, "Hello from the host\r\n", "host\r\n"), 1);
    std::string screen;
    for (int row = 0; row < kTTYRows; ++row) screen += Row(row) + "\n";
    EXPECT_NE(screen.find("CONNECT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Hello from the host"), std::string::npos) << screen;
    RunUntil([] { return false; }, 50);
    QImage picture = TTYViewOf(hwnd)->grab().toImage();
    if (const char* keep = std::getenv("TAZU_GRAB_CALL_PNG")) TTYFrameOf(hwnd)->grab().save(keep);
    // The row that says CONNECT carries ink where the word stands.
    const int row = int(screen.substr(0, screen.find("CONNECT")).size() / (kTTYColumns + 1));
    int ink = 0;
    for (int x = 0; x < 7 * info->xChar; ++x)
        for (int y = row * info->yChar; y < (row + 1) * info->yChar; ++y)
            ink += picture.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(ink, 20);
    CONNECT(lpTazuGbl, 0);
}

// The window as it starts (about a dozen of the 25 rows): after twenty lines
// the newest one is drawn inside the view, where the user sees it.
TEST_F(HostWindow, TheNewestLineIsShownInTheStartingWindow) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    RunUntil([] { return false; }, 50);
    QWidget* view = TTYViewOf(hwnd);
    ASSERT_LT(view->height(), kTTYRows * info->yChar) << "the window shows every row";
    for (int i = 0; i < 20; ++i) {
        const std::string line = "line " + std::to_string(i) + "\r\n";
        WriteTTYBlock(hwnd, line.data(), int16_t(line.size()));
    }
    WriteTTYBlock(hwnd, "newest", 6);
    RunUntil([] { return false; }, 50);
    if (const char* keep = std::getenv("TAZU_GRAB_NEWEST_PNG")) TTYFrameOf(hwnd)->grab().save(keep);
    const QImage picture = view->grab().toImage();
    const int top = info->nRow * info->yChar - info->yOffset;
    ASSERT_GE(top, 0);
    ASSERT_LE(top + info->yChar, picture.height());
    int ink = 0;
    for (int x = 0; x < 6 * info->xChar; ++x)
        for (int y = top; y < top + info->yChar; ++y)
            ink += picture.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(ink, 20) << "the newest line is not drawn where it is shown";
}

// A fast line brings blocks quicker than the screen can show them: the host
// paints what changed at most once a frame, and nothing that changed is left
// unpainted once the frame has passed.
class PaintWatch : public QObject {
  public:
    int paints = 0;
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

TEST_F(HostWindow, BlocksFasterThanFramesArePaintedTogetherAndNoneIsLost) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    QWidget* view = TTYViewOf(hwnd);
    ASSERT_NE(view, nullptr);
    view->window()->resize(kTTYColumns * info->xChar + 40, kTTYRows * info->yChar + 80);
    RunUntil([] { return false; }, 50);
    PaintWatch watch;
    view->installEventFilter(&watch);
    constexpr int kBlocks = 40;
    for (int i = 0; i < kBlocks; ++i) {
        info->nRow = int16_t(i % 20), info->nColumn = int16_t(i % 60);
        const char byte = char('A' + i % 26);
        WriteTTYBlock(hwnd, &byte, 1);
        UpdateTTYWindow(hwnd);  // as the host does after each block it reads
    }
    RunUntil([] { return false; }, 100);
    view->removeEventFilter(&watch);
    EXPECT_GE(watch.paints, 1);
    EXPECT_LT(watch.paints, kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
        const QRect cell((i % 60) * info->xChar - info->xOffset,
                         (i % 20) * info->yChar - info->yOffset, info->xChar, info->yChar);
        EXPECT_TRUE(watch.painted.contains(cell)) << "block " << i << " was never painted";
    }
}

}  // namespace
