// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_screen.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <new>

#include "host/server_state.h"
#include "host/tty_charset.h"
#include "host/tty_comm.h"
#include "host/tty_face.h"
#include "host/tty_font.h"
#include "host/tty_row_cache.h"
#include "platform/window.h"

namespace {

/// The window's repaints for a write.
class WindowChanges : public TTYScreenChanges {
  public:
    // Both pointers are borrowed for the length of one write, and the record must stay the
    // window's current one for as long as this object is used.
    WindowChanges(HWND hWnd, const tagTTYINFO* info) : hWnd_(hWnd), info_(info) {}
    void CellChanged(int row, int column) override {
        // Grid position becomes client pixels by multiplying with the cell size and taking off the
        // scroll offset: column 3 with cells 8 wide and an xOffset of 10 starts at 3 * 8 - 10 =
        // 14.
        QRect cell(column * info_->xChar - info_->xOffset, row * info_->yChar - info_->yOffset,
                   info_->xChar, info_->yChar);
        InvalidateTTYRect(hWnd_, &cell);
    }
    // After a scroll any cell may show other text, so no single cell rectangle would do.
    void ScreenScrolled() override { InvalidateTTYRect(hWnd_, nullptr); }
    void CaretMoved() override { MoveTTYCursor(hWnd_); }

  private:
    HWND hWnd_;
    const tagTTYINFO* info_;
};

// Names the record's fields for one direction through member pointers, so that SizeAxis and
// ScrollAlong serve rows and columns with the same code. bar also decides which distance argument
// of ScrollTTYWindow is used.
struct ScrollAxis {
    int16_t tagTTYINFO::*size;
    int16_t tagTTYINFO::*scroll;
    int16_t tagTTYINFO::*offset;
    int16_t tagTTYINFO::*cell;
    int bar;
};

constexpr ScrollAxis kVertical{&tagTTYINFO::ySize, &tagTTYINFO::yScroll, &tagTTYINFO::yOffset,
                               &tagTTYINFO::yChar, SB_VERT};
constexpr ScrollAxis kHorizontal{&tagTTYINFO::xSize, &tagTTYINFO::xScroll, &tagTTYINFO::xOffset,
                                 &tagTTYINFO::xChar, SB_HORZ};

/// Takes a new size along one axis; the offset is kept within the new range.
void SizeAxis(HWND hWnd, tagTTYINFO* info, const ScrollAxis& axis, int newSize, int cells) {
    info->*axis.size = int16_t(newSize);
    // The scroll range is the part of the grid that does not fit: 25 rows of 16 pixels in a height
    // of 230 give 400 - 230 = 170. A window larger than the grid gives 0, never a negative range.
    info->*axis.scroll = int16_t(std::max(0, cells * (info->*axis.cell) - newSize));
    // A larger window can shrink the range below the current offset. With an offset of 200 and a
    // new range of 170 the picture moves back by 30 and the offset becomes 170, which keeps 0 <=
    // offset <= scroll as ScrollAlong's clamp needs.
    if (info->*axis.offset > info->*axis.scroll) {
        int back = info->*axis.offset - info->*axis.scroll;
        if (axis.bar == SB_VERT)
            ScrollTTYWindow(hWnd, 0, back);
        else
            ScrollTTYWindow(hWnd, back, 0);
        info->*axis.offset = info->*axis.scroll;
    }
    SetTTYScrollRange(hWnd, axis.bar, info->*axis.scroll, info->*axis.cell,
                      std::max<int>(info->*axis.size, 1));
    SetTTYScrollPos(hWnd, axis.bar, info->*axis.offset);
}

// Turns a scroll command into a signed pixel distance, limits it to the range, then moves the
// picture, the stored offset and the scroll bar together. A known command answers 1 even when the
// view already stands at its end and nothing moves.
uint16_t ScrollAlong(HWND hWnd, const ScrollAxis& axis, uint16_t wScrollCmd, uint16_t wScrollPos) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    const int offset = info->*axis.offset;
    int amount;
    switch (wScrollCmd) {
        case SB_LINEUP:
            amount = -(info->*axis.cell);
            break;
        case SB_LINEDOWN:
            amount = info->*axis.cell;
            break;
        case SB_PAGEUP:
            amount = -(info->*axis.size);
            break;
        case SB_PAGEDOWN:
            amount = info->*axis.size;
            break;
        case SB_THUMBPOSITION:
            // The position is absolute, so it is made relative to the current offset to pass
            // through the same limit as the other commands.
            amount = int(wScrollPos) - offset;
            break;
        case SB_TOP:
            amount = -offset;
            break;
        case SB_BOTTOM:
            amount = info->*axis.scroll - offset;
            break;
        default:
            return 0;  // the thumb being dragged, or no scroll command
    }
    // Keeps offset + amount within 0 and the scroll range. At offset 160 of 170, a line down of 16
    // is cut to 10 and ends exactly at 170.
    amount = std::clamp(amount, -offset, info->*axis.scroll - offset);
    if (amount != 0) {
        // The picture moves against the offset: a growing offset shows later rows or columns, so
        // the distance is negated.
        if (axis.bar == SB_VERT)
            ScrollTTYWindow(hWnd, 0, -amount);
        else
            ScrollTTYWindow(hWnd, -amount, 0);
    }
    info->*axis.offset = int16_t(offset + amount);
    SetTTYScrollPos(hWnd, axis.bar, info->*axis.offset);
    return 1;
}

/// Draws columns first..last of one row; a font whose every glyph is one cell wide
/// is drawn a row at a time, any other cell by cell so the grid still holds.
void DrawRow(QPainter& p, const tagTTYINFO* info, int row, int first, int last, bool uniform,
             TTYRowCache& rows) {
    // Rows lie one after another without a terminating zero, which is why a length goes along with
    // the pointer below.
    const char* cells = info->abScreen + row * kTTYColumns;
    const int y = row * info->yChar - info->yOffset;
    const uint8_t charSet = info->lfTTYFont.lfCharSet;
    if (uniform) {
        int x = first * info->xChar - info->xOffset;
        QRect run(x, y, (last - first + 1) * info->xChar, info->yChar);
        p.save();
        // The clip keeps glyph parts that reach past their cells from marking the area beside this
        // run; save and restore confine it to this one row.
        p.setClipRect(run);
        p.drawStaticText(x, y,
                         rows.Layout(TTYText(cells + first, last - first + 1, charSet), p.font()));
        p.restore();
        return;
    }
    for (int column = first; column <= last; ++column) {
        // Each character gets its own rectangle at its grid column, so a glyph wider or narrower
        // than the cell cannot shift the ones after it.
        QRect cell(column * info->xChar - info->xOffset, y, info->xChar, info->yChar);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString(TTYCharacter(uint8_t(cells[column]), charSet)));
    }
}

}  // namespace

// Reads the record's address from the window's slot 0. DestroyTTYInfo sets that slot back to 0, so
// callers must check for null.
tagTTYINFO* GetTTYInfo(HWND hWnd) {
    return reinterpret_cast<tagTTYINFO*>(GetWindowLongPtr(hWnd, 0));
}

int32_t CreateTTYInfo(HWND hWnd) {
    auto* info = new (std::nothrow) tagTTYINFO;
    if (!info) return -1;
    // Clearing the record bytewise is valid only while tagTTYINFO holds plain data; a member with
    // its own constructor would be overwritten.
    std::memset(info, 0, sizeof *info);
    InitTTYInfo(info);
    // The record must be in the slot before ResetTTYScreen runs, because the WM_SIZE sent from
    // there reaches SizeTTY, which looks the record up again and does nothing without it.
    SetWindowLongPtr(hWnd, 0, reinterpret_cast<intptr_t>(info));
    ResetTTYScreen(hWnd, info);
    EnableTTYMenuItem(hWnd, IDM_DISCONNECT, false);
    EnableTTYMenuItem(hWnd, IDM_CONNECT, true);
    return 1;
}

uint16_t DestroyTTYInfo(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    // The connection is closed while the record can still be found through the window handle, the
    // only thing CloseConnection is given.
    if (info->fConnected) CloseConnection(hWnd);
    DeleteTTYFont(info->hTTYFont);
    // The slot is emptied before the delete, so no later lookup can return a freed record.
    SetWindowLongPtr(hWnd, 0, 0);
    delete info;
    return 1;
}

uint16_t ResetTTYScreen(HWND hWnd, tagTTYINFO* info) {
    if (!info) return 0;
    if (info->hTTYFont) DeleteTTYFont(info->hTTYFont);
    info->hTTYFont = CreateTTYFont(info->lfTTYFont);
    // Without a font the cell size keeps its previous values. In a new record those are 0, and
    // PaintTTY then draws nothing.
    if (QFont* font = TTYFontOf(info->hTTYFont)) MeasureTTYFont(font, &info->xChar, &info->yChar);
    // The scroll ranges follow from the client area; the whole window would
    // leave the last rows out of reach until the next resize.
    QSize client = TTYClientSize(hWnd);
    // Width travels in the low word and height in the high word, as TTYWndProc takes them apart
    // for SizeTTY. Being sent and not posted, the message has updated the ranges by the time this
    // returns.
    SendMessage(hWnd, WM_SIZE, 0, LPARAM(MAKELONG(WORD(client.width()), WORD(client.height()))));
    return 1;
}

uint16_t WriteTTYBlock(HWND hWnd, const char* lpBlock, int16_t nLength) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    // An empty block counts as done and does not reach the engine.
    if (!lpBlock || nLength <= 0) return 1;
    if (lpTazuGbl->lpfnOutProc) lpTazuGbl->lpfnOutProc(lpTazuGbl, lpBlock, nLength);
    info = GetTTYInfo(hWnd);  // the engine may have ended the window meanwhile
    if (!info) return 0;
    // Built only after the second lookup, since it keeps the record pointer.
    WindowChanges changes(hWnd, info);
    WriteTTYBytes(info, lpBlock, nLength, changes);
    // Once a block, not once a byte: the view follows the newest line, as a
    // terminal's does, even after the user scrolled away from it.
    KeepCaretRowInView(hWnd);
    // A stored character reports only its cell, so this call places the caret behind the last one
    // written.
    MoveTTYCursor(hWnd);
    return 1;
}

uint16_t PaintTTY(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    QPainter* painter = TTYPaintPainter(hWnd);
    // The cell sizes are divisors below.
    if (!info || !painter || info->xChar <= 0 || info->yChar <= 0) return 1;
    const QFont* font = TTYFontOf(info->hTTYFont);
    QRect area = TTYPaintRect(hWnd);
    painter->save();
    if (font) painter->setFont(*font);
    painter->setPen(ColorFromRef(info->rgbFGColor));
    static TTYRowCache rows;  // one thread paints every window of the host
    // Asked only after setFont, so that the font measured is the one drawn with.
    const bool uniform = rows.FitsCell(painter->font(), info->xChar);
    // With yOffset 10, 16-pixel rows and a repaint area from y 40 to 79, the first row is (40 +
    // 10) / 16 = 3 and the last is (79 + 10) / 16 = 5. QRect's bottom and right are the last
    // pixels inside the area, not the ones after it.
    const int firstRow = std::clamp((area.top() + info->yOffset) / info->yChar, 0, kTTYRows - 1);
    const int lastRow =
        std::min((area.bottom() + 1 + info->yOffset - 1) / info->yChar, kTTYRows - 1);
    const int firstCol =
        std::clamp((area.left() + info->xOffset) / info->xChar, 0, kTTYColumns - 1);
    const int lastCol =
        std::min((area.right() + 1 + info->xOffset - 1) / info->xChar, kTTYColumns - 1);
    for (int row = firstRow; row <= lastRow; ++row)
        if (firstCol <= lastCol) DrawRow(*painter, info, row, firstCol, lastCol, uniform, rows);
    painter->restore();
    MoveTTYCursor(hWnd);
    return 1;
}

uint16_t SizeTTY(HWND hWnd, uint16_t wVertSize, uint16_t wHorzSize) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    // The record keeps sizes in signed 16 bits, so a height of 40000 is cut to 32767 and does not
    // turn negative.
    SizeAxis(hWnd, info, kVertical, std::min<int>(wVertSize, INT16_MAX), kTTYRows);
    SizeAxis(hWnd, info, kHorizontal, std::min<int>(wHorzSize, INT16_MAX), kTTYColumns);
    InvalidateTTYRect(hWnd, nullptr);
    return 1;
}

uint16_t ScrollTTYVert(HWND hWnd, uint16_t wScrollCmd, uint16_t wScrollPos) {
    return ScrollAlong(hWnd, kVertical, wScrollCmd, wScrollPos);
}

uint16_t ScrollTTYHorz(HWND hWnd, uint16_t wScrollCmd, uint16_t wScrollPos) {
    return ScrollAlong(hWnd, kHorizontal, wScrollCmd, wScrollPos);
}

uint16_t KeepCaretRowInView(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info || info->yChar <= 0) return 0;
    const int top = info->nRow * info->yChar;
    const int bottom = top + info->yChar;
    int offset = info->yOffset;
    // Moves only when the row is cut off. Row 20 of 16 pixels spans 320 to 336; in a view 100 high
    // at offset 0 the new offset is 336 - 100 = 236, which puts the row at the lower edge.
    if (top < offset)
        offset = top;
    else if (bottom > offset + info->ySize)
        offset = bottom - info->ySize;
    offset = std::clamp<int>(offset, 0, info->yScroll);
    // Going through the scroll command keeps picture, offset and scroll bar in step. The offset
    // lies between 0 and yScroll here, so the cast loses nothing.
    if (offset != info->yOffset) ScrollTTYVert(hWnd, SB_THUMBPOSITION, uint16_t(offset));
    return 1;
}

uint16_t SetTTYFocus(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    // wCursorState 1 means that the caret exists, so a repeated focus message does not create a
    // second one.
    if (info->fConnected && info->wCursorState != 1) {
        CreateTTYCaret(hWnd, info->xChar, info->yChar);
        ShowTTYCaret(hWnd, true);
        info->wCursorState = 1;
    }
    MoveTTYCursor(hWnd);
    return 1;
}

uint16_t KillTTYFocus(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    // Needs fConnected still set: called after that flag is cleared, this leaves the caret and
    // wCursorState as they are.
    if (info->fConnected && info->wCursorState == 1) {
        ShowTTYCaret(hWnd, false);
        DestroyTTYCaret(hWnd);
        info->wCursorState = 0;
    }
    return 1;
}

uint16_t MoveTTYCursor(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    // The position may lie outside the client area, even at negative coordinates, when the user
    // has scrolled the write position out of view.
    if (info->fConnected && info->wCursorState == 1)
        SetTTYCaretPos(hWnd, info->nColumn * info->xChar - info->xOffset,
                       info->nRow * info->yChar - info->yOffset);
    return 1;
}
