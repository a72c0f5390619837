// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal screen through the real host window: the bytes a block writes,
// scrolling of the screen and of the window, and the caret.
#include "host/tty_screen.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <ostream>
#include <string>

#include "host/tty_face.h"
#include "tests/host/host_window.h"

namespace {

// Drives the terminal screen through a real host window and checks the record behind it. Text goes
// in through WriteTTYBlock and scroll commands through ScrollTTYVert and ScrollTTYHorz; the tests
// then read back the write position, the rows and the offsets. Three tables of cases feed
// parameterised fixtures, and single behaviours have tests of their own. Window sizes and offsets
// are counted in the font's cells, so the expected numbers hold for whatever font is found. A
// scroll test sizes the window first, because the scroll range comes from the rows and columns
// that do not fit.
struct WriteCase {
    const char* name;
    bool newLine;
    int startRow, startColumn;
    std::string bytes;
    int row, column;  // the write position afterwards
    // Gets a reader for the rows instead of the fixture, so the table below can stand outside the
    // class and still look at any row after the write.
    std::function<void(const std::function<std::string(int)>& row)> check;
};

// gtest finds this overload by the argument's type and uses it in failure messages; without it a
// case is printed as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Blank(size_t n) {
    return std::string(n, ' ');
}

// The letters start again after Z, so neighbouring positions differ: index 79 gives B and index 80
// gives C (80 % 26 = 2).
std::string Alphabet(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += char('A' + i % 26);
    return text;
}

class WriteBlock : public HostWindow, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteBlock, StoresAndMovesAsTheByteTableSays) {
    const WriteCase& c = GetParam();
    info->fNewLine = c.newLine;
    // Marks the first three columns of each row with the row's own letter, from aaa on row 0 to
    // yyy on row 24. A row that moved, or was overwritten, can then be told from one that stayed.
    for (int row = 0; row < kTTYRows; ++row)
        std::memset(info->abScreen + row * kTTYColumns, 'a' + row % 26, 3);
    // The start position is put straight into the record, so a case can begin on the last row
    // without first writing its way there.
    info->nRow = int16_t(c.startRow);
    info->nColumn = int16_t(c.startColumn);
    // The length is passed beside the data, so a zero byte inside a block counts as one byte and
    // does not end it.
    ASSERT_EQ(WriteTTYBlock(hwnd, c.bytes.data(), int16_t(c.bytes.size())), 1);
    EXPECT_EQ(info->nRow, c.row);
    EXPECT_EQ(info->nColumn, c.column);
    c.check([this](int row) { return Row(row); });
}

const WriteCase kWrites[] = {
    {"EightyOnePrintablesEndOverwritingTheLastColumn", false, 0, 0, Alphabet(81), 0, 79,
     [](auto row) {
         // Columns 0 to 78 keep the first 79 letters. The 80th letter, B, lands in column 79, the
         // position stays there, and the 81st, C, replaces it. Row 1 keeps its marks, so nothing
         // wrapped, although the record starts with fAutoWrap at 1.
         EXPECT_EQ(row(0).substr(0, 79), Alphabet(79));
         EXPECT_EQ(row(0)[79], Alphabet(81)[80]);
         EXPECT_EQ(row(1).substr(0, 3), "bbb");
     }},
    {"LineFeedOnTheLastRowMovesEveryRowUp", false, 24, 7, "\n", 24, 7,
     [](auto row) {
         // Each row takes the text of the one below: row 0 shows the old row 1 and row 23 the old
         // row 24. The last row becomes blank, and the column stays 7 because a line feed does not
         // return to column 0.
         EXPECT_EQ(row(0).substr(0, 3), "bbb");
         EXPECT_EQ(row(23).substr(0, 3), "yyy");
         EXPECT_EQ(row(24), Blank(80));
     }},
    {"LineFeedAboveTheLastRowOnlyMovesDown", false, 3, 5, "\n", 4, 5,
     [](auto row) { EXPECT_EQ(row(3).substr(0, 3), "ddd"); }},
    {"CarriageReturnStaysOnItsRow", false, 2, 0, "xyz\r", 2, 0,
     [](auto row) { EXPECT_EQ(row(2).substr(0, 4), "xyz "); }},
    {"CarriageReturnWithNewLineAlsoFeedsALine", true, 2, 0, "xyz\r", 3, 0,
     [](auto row) { EXPECT_EQ(row(3).substr(0, 3), "ddd"); }},
    {"CarriageReturnWithNewLineOnTheLastRowScrolls", true, 24, 4, "\r", 24, 0,
     [](auto row) { EXPECT_EQ(row(24), Blank(80)); }},
    {"BellChangesNothing", false, 1, 3, "\a", 1, 3,
     [](auto row) { EXPECT_EQ(row(1).substr(0, 5), "bbb  "); }},
    {"BackspaceAtColumnZeroStays", false, 1, 0, "\b\b", 1, 0,
     [](auto row) { EXPECT_EQ(row(1).substr(0, 3), "bbb"); }},
    {"BackspaceStepsBackWithoutErasing", false, 1, 3, "\b", 1, 2,
     [](auto row) { EXPECT_EQ(row(1).substr(0, 3), "bbb"); }},
    {"TabsEscapesAndZerosAreStoredLikeAnyByte", false, 0, 10, std::string("\t\x1b[\0", 4), 0, 14,
     [](auto row) { EXPECT_EQ(row(0).substr(10, 4), std::string("\t\x1b[\0", 4)); }},
    {"BoxDrawingBytesAreStoredAsSent", false, 5, 0, "\xC9\xCD\xBB", 5, 3,
     [](auto row) { EXPECT_EQ(row(5).substr(0, 3), "\xC9\xCD\xBB"); }},
};

INSTANTIATE_TEST_SUITE_P(Bytes, WriteBlock, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<WriteCase>& i) {
                             // gtest accepts only letters, digits and underscores in a test name,
                             // so the case names are written as one word.
                             return std::string(i.param.name);
                         });

using TTYScreen = HostWindow;

TEST_F(TTYScreen, StartsWithTheTableValuesAndABlankScreen) {
    EXPECT_EQ(info->idComDev, 0);
    EXPECT_EQ(info->bPort, 1);
    // The first and the last row, 80 columns each, are taken as the sample for the whole screen.
    EXPECT_EQ(Row(0) + Row(24), Blank(160));
    EXPECT_EQ(info->fConnected, 0);
    EXPECT_EQ(info->fLocalEcho, 0);
    EXPECT_EQ(info->fNewLine, 0);
    EXPECT_EQ(info->fAutoWrap, 1);
    EXPECT_EQ(info->fUseCNReceive, 1);
    EXPECT_EQ(info->fDisplayErrors, 1);
    EXPECT_EQ(info->bByteSize, 8);
    EXPECT_EQ(info->bFlowCtrl, 4);
    EXPECT_EQ(info->bParity, 0);
    EXPECT_EQ(info->bStopBits, 0);
    EXPECT_EQ(info->wBaudRate, 0xFF16);
    EXPECT_EQ(info->wCursorState, 0);
    EXPECT_EQ(info->lfTTYFont.lfHeight, 12);
    EXPECT_EQ(info->lfTTYFont.lfCharSet, 255);
    EXPECT_EQ(info->lfTTYFont.lfPitchAndFamily, 0x31);
    EXPECT_EQ(info->lfTTYFont.lfFaceName[0], '\0');
    EXPECT_EQ(info->rgbFGColor, 0u);
    // The cell size depends on the font found at run time, so the test asks only that it is usable
    // as a divisor and multiplier.
    EXPECT_GT(info->xChar, 0);
    EXPECT_GT(info->yChar, 0);
    EXPECT_NE(info->hTTYFont, 0);
    EXPECT_EQ(GetWindowText(hwnd), "Corvane Tazuhost");
    EXPECT_FALSE(IsTTYMenuItemEnabled(hwnd, IDM_DISCONNECT));
    EXPECT_TRUE(IsTTYMenuItemEnabled(hwnd, IDM_CONNECT));
}

TEST_F(TTYScreen, TheEngineSeesABlockBeforeTheScreenDoes) {
    std::string seenByEngine;
    // A lambda stored in a plain function pointer cannot capture, so what it needs is reached
    // through statics. They point at this test's own string and record and have meaning only while
    // it runs.
    static std::string* sink = nullptr;
    static tagTTYINFO* watched = nullptr;
    static std::string screenAtCall;
    sink = &seenByEngine;
    watched = info;
    lpTazuGbl->lpfnOutProc = [](tagTAZU* t, const char* block, int16_t len) -> uint16_t {
        sink->append(block, size_t(len));
        // Copies the first five cells at the moment of the call; they must still be blank if the
        // engine is served first.
        screenAtCall = std::string(watched->abScreen, 5);
        // Passing the block on keeps the engine's normal work going, which the last check needs:
        // the capture up to lpCur must hold the same text.
        return OUTPROC(t, block, len);
    };
    WriteTTYBlock(hwnd, "hello", 5);
    EXPECT_EQ(seenByEngine, "hello");
    EXPECT_EQ(screenAtCall, Blank(5)) << "the screen was drawn before the engine saw the block";
    EXPECT_EQ(Row(0).substr(0, 5), "hello");
    EXPECT_EQ(std::string(lpTazuGbl->lpCapture, lpTazuGbl->lpCur), "hello");
}

TEST_F(TTYScreen, WindowLargerThanTheScreenHasNoScrollRange) {
    // The height comes before the width. With 40 pixels to spare both ways the range must stop at
    // 0 and not turn negative.
    SizeTTY(hwnd, uint16_t(kTTYRows * info->yChar + 40), uint16_t(kTTYColumns * info->xChar + 40));
    EXPECT_EQ(info->xScroll, 0);
    EXPECT_EQ(info->yScroll, 0);
    // The command counts as handled, answer 1, even though there is nowhere to move.
    EXPECT_EQ(ScrollTTYVert(hwnd, SB_LINEDOWN, 0), 1);
    EXPECT_EQ(info->yOffset, 0);
}

TEST_F(TTYScreen, PageDownNearTheBottomStopsAtTheRange) {
    SizeTTY(hwnd, uint16_t(10 * info->yChar), uint16_t(20 * info->xChar));
    // 25 rows less the 10 shown leave 15 rows to scroll.
    ASSERT_EQ(info->yScroll, 15 * info->yChar);
    // Starts three pixels short of the end, so that a page of ten rows would overshoot and has to
    // be cut to the range.
    ScrollTTYVert(hwnd, SB_THUMBPOSITION, uint16_t(info->yScroll - 3));
    ASSERT_EQ(info->yOffset, info->yScroll - 3);
    EXPECT_EQ(ScrollTTYVert(hwnd, SB_PAGEDOWN, 0), 1);
    EXPECT_EQ(info->yOffset, info->yScroll);
    EXPECT_EQ(GetTTYScrollPos(hwnd, SB_VERT), info->yScroll);
    EXPECT_EQ(GetTTYScrollMax(hwnd, SB_VERT), info->yScroll);
}

// The thumb and both positions are in rows; the test multiplies them by the cell height. The thumb
// matters to the two thumb commands and is 0 in the other rows.
struct ScrollCase {
    const char* name;
    WPARAM command;
    int thumb;
    int start;
    int expected;  // offset afterwards; -1: ignored (answer 0, offset unchanged)
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollCommand : public HostWindow, public ::testing::WithParamInterface<ScrollCase> {};

// In character cells of a window 10 rows high; the range is 15 rows.
TEST_P(ScrollCommand, MovesByItsAmountWithinTheRange) {
    const ScrollCase& c = GetParam();
    const int cell = info->yChar;
    SizeTTY(hwnd, uint16_t(10 * cell), uint16_t(20 * info->xChar));
    // The start is itself reached by a thumb command, so the assertion below ends the case if that
    // did not work.
    ScrollTTYVert(hwnd, SB_THUMBPOSITION, uint16_t(c.start * cell));
    ASSERT_EQ(info->yOffset, c.start * cell);
    uint16_t answer = ScrollTTYVert(hwnd, c.command, uint16_t(c.thumb * cell));
    if (c.expected < 0) {
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(info->yOffset, c.start * cell);
    } else {
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(info->yOffset, c.expected * cell);
    }
}

// A page is the window's ten rows: page up from 12 gives 2, and from 4 it stops at 0. A thumb at
// 40 is cut to the end of the range, 15.
const ScrollCase kScrolls[] = {
    {"LineUp", SB_LINEUP, 0, 5, 4},
    {"LineUpAtTheTop", SB_LINEUP, 0, 0, 0},
    {"LineDown", SB_LINEDOWN, 0, 5, 6},
    {"LineDownAtTheBottom", SB_LINEDOWN, 0, 15, 15},
    {"PageUp", SB_PAGEUP, 0, 12, 2},
    {"PageUpNearTheTop", SB_PAGEUP, 0, 4, 0},
    {"PageDown", SB_PAGEDOWN, 0, 2, 12},
    {"ThumbReleased", SB_THUMBPOSITION, 9, 2, 9},
    {"ThumbPastTheEnd", SB_THUMBPOSITION, 40, 2, 15},
    {"ThumbDraggedIsIgnored", SB_THUMBTRACK, 9, 2, -1},
    {"Top", SB_TOP, 0, 7, 0},
    {"Bottom", SB_BOTTOM, 0, 7, 15},
    {"UnknownCommandIsIgnored", 8, 0, 7, -1},
};

INSTANTIATE_TEST_SUITE_P(Commands, ScrollCommand, ::testing::ValuesIn(kScrolls),
                         [](const ::testing::TestParamInfo<ScrollCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TTYScreen, HorizontalScrollingUsesColumns) {
    SizeTTY(hwnd, uint16_t(30 * info->yChar), uint16_t(70 * info->xChar));
    // 80 columns less the 70 shown leave 10; one line up from the end then gives 9.
    EXPECT_EQ(info->xScroll, 10 * info->xChar);
    ScrollTTYHorz(hwnd, SB_BOTTOM, 0);
    EXPECT_EQ(info->xOffset, info->xScroll);
    ScrollTTYHorz(hwnd, SB_LINEUP, 0);
    EXPECT_EQ(info->xOffset, 9 * info->xChar);
}

TEST_F(TTYScreen, GrowingTheWindowBringsTheOffsetBackIntoRange) {
    SizeTTY(hwnd, uint16_t(10 * info->yChar), uint16_t(20 * info->xChar));
    ScrollTTYVert(hwnd, SB_BOTTOM, 0);
    // The offset stood at 15 rows. With 20 rows shown the range shrinks to 5, and the offset must
    // follow it down or the view would run past the last row.
    SizeTTY(hwnd, uint16_t(20 * info->yChar), uint16_t(20 * info->xChar));
    EXPECT_EQ(info->yScroll, 5 * info->yChar);
    EXPECT_EQ(info->yOffset, info->yScroll);
}

// Focus alone is not enough: the caret also needs fConnected.
TEST_F(TTYScreen, NoCaretWhileThePortIsClosed) {
    Send(WM_SETFOCUS);
    EXPECT_EQ(info->wCursorState, 0);
    EXPECT_FALSE(TTYCaretShown(hwnd));
}

TEST_F(TTYScreen, CaretFollowsTheWritePositionWhileOpenAndFocused) {
    info->fConnected = 1;  // as an open port leaves it; no port is needed for the caret
    Send(WM_SETFOCUS);
    EXPECT_EQ(info->wCursorState, 1);
    ASSERT_TRUE(TTYCaretShown(hwnd));
    WriteTTYBlock(hwnd, "ab\r\n", 4);
    // The letters move to column 2, the carriage return back to 0 and the line feed to row 1, so
    // the caret is one cell at the left edge of the second row.
    EXPECT_EQ(TTYCaretRect(hwnd), QRect(0, info->yChar, info->xChar, info->yChar));
    Send(WM_KILLFOCUS);
    EXPECT_EQ(info->wCursorState, 0);
    EXPECT_FALSE(TTYCaretShown(hwnd));
    info->fConnected = 0;
}

struct CaretViewCase {
    const char* name;
    std::string before;    ///< written first
    int scrollTo;          ///< then the view is put at this row (-1: left as it is)
    std::string after;     ///< written last
    int expectedFirstRow;  ///< the first row shown afterwards; -1: the last page
};

class CaretRowInView : public HostWindow, public ::testing::WithParamInterface<CaretViewCase> {};

// A window twelve rows high over the screen's 25: the row written to stays shown.
TEST_P(CaretRowInView, WritingKeepsTheWritePositionsRowShown) {
    const CaretViewCase& c = GetParam();
    const int cell = info->yChar;
    SizeTTY(hwnd, uint16_t(12 * cell), uint16_t(kTTYColumns * info->xChar));
    ASSERT_EQ(info->yScroll, 13 * cell);
    WriteTTYBlock(hwnd, c.before.data(), int16_t(c.before.size()));
    if (c.scrollTo >= 0) ScrollTTYVert(hwnd, SB_THUMBPOSITION, uint16_t(c.scrollTo * cell));
    WriteTTYBlock(hwnd, c.after.data(), int16_t(c.after.size()));
    const int expected = c.expectedFirstRow < 0 ? info->yScroll : c.expectedFirstRow * cell;
    EXPECT_EQ(info->yOffset, expected);
    EXPECT_EQ(GetTTYScrollPos(hwnd, SB_VERT), expected);
    // The written row must lie wholly inside the view, with its top edge not above it and its
    // bottom edge not below.
    EXPECT_GE(info->nRow * cell, info->yOffset);
    EXPECT_LE((info->nRow + 1) * cell, info->yOffset + info->ySize);
}

// Leaves the write position at column 0, n rows further down, until the last row is reached and
// the screen scrolls instead.
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line\r\n";
    return text;
}

// Twelve rows are shown, so row 12 needs first row 1 and row 20 needs 20 - 11 = 9. When the caret
// lies above the view its row becomes the first shown; when below, the last.
const CaretViewCase kCaretViews[] = {
    {"LinesWithinTheWindowScrollNothing", "", -1, Lines(5), 0},
    {"TheTwelfthLineFeedScrollsOneRow", "", -1, Lines(12), 1},
    {"TwentyLinesShowRowTwentyAtTheBottom", "", -1, Lines(20), 9},
    {"AScrollingScreenShowsTheLastPage", "", -1, Lines(40), -1},
    {"ScrolledBelowTheCaretTheNextByteBringsItBack", Lines(3), 13, "x", 3},
    {"ScrolledAboveTheCaretTheNextByteBringsItBack", Lines(24), 0, "x", -1},
    {"ACarriageReturnOnAShownRowScrollsNothing", Lines(3), 2, "\r", 2},
};

INSTANTIATE_TEST_SUITE_P(Writes, CaretRowInView, ::testing::ValuesIn(kCaretViews),
                         [](const ::testing::TestParamInfo<CaretViewCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TTYScreen, OperationsWithoutRecordDoNothing) {
    RegisterClass("NoRecord", DefWindowProc, 1);
    // A window of this plain class carries no terminal record, so the operations must notice that
    // and answer 0 before they use one.
    HWND bare = CreateWindow("NoRecord", "bare");
    EXPECT_EQ(WriteTTYBlock(bare, "x", 1), 0);
    EXPECT_EQ(DestroyTTYInfo(bare), 0);
    EXPECT_EQ(ResetTTYScreen(bare, nullptr), 0);
    EXPECT_EQ(ScrollTTYVert(bare, SB_LINEDOWN, 0), 0);
    EXPECT_EQ(SizeTTY(bare, 10, 10), 0);
    DestroyWindow(bare);
}

}  // namespace
