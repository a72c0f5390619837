// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal screen: the record's life, writing bytes, painting, resizing,
// scrolling and the caret.
//
// The screen is 25 rows of 80 characters. Writing interprets backspace, carriage
// return and line feed, drops the bell, and stores every other byte (tabs,
// escapes and zero bytes too) at the write position; the last column is
// overwritten rather than wrapped, and a line feed on the last row moves the
// screen up. The screen keeps its text across connections. Every operation on a
// window without a record does nothing and answers 0.
#pragma once

#include <cstdint>

#include "host/tty_info.h"

/// What writing bytes changed, so the window repaints exactly that.
class TTYScreenChanges {
  public:
    virtual ~TTYScreenChanges() = default;
    /// One character cell was stored.
    virtual void CellChanged(int row, int column) = 0;
    /// Every row moved up by one.
    virtual void ScreenScrolled() = 0;
    /// The write position moved by a control byte.
    virtual void CaretMoved() = 0;
};

/// Gives a zero-filled record its starting values: port 1, blank screen, Autowrap,
/// receive notifications and error display on, 8 data bits, XON/XOFF, no parity,
/// one stop bit, 9600 (0xFF16), the OEM fixed-pitch font of height 12, black text.
void InitTTYInfo(tagTTYINFO* info);
/// Applies bytes to the screen and write position of info, reporting each change.
void WriteTTYBytes(tagTTYINFO* info, const char* bytes, int count, TTYScreenChanges& changes);

/// Makes the window's record (its first extra slot) with the starting values,
/// applies the font, grays Disconnect and enables Connect. 1, or -1 when the
/// record cannot be allocated (window creation then fails).
int32_t CreateTTYInfo(HWND hWnd);
/// Closes an open port, deletes the font and frees the record. 1, 0 without record.
uint16_t DestroyTTYInfo(HWND hWnd);
/// Makes the font from lfTTYFont, measures its cell and sizes the screen to the
/// window's client area again. 1, 0 without record.
uint16_t ResetTTYScreen(HWND hWnd, tagTTYINFO* info);
/// Hands the block to the engine (the server record's lpfnOutProc) and then writes
/// it on the screen. 1, 0 without record.
uint16_t WriteTTYBlock(HWND hWnd, const char* lpBlock, int16_t nLength);
/// Draws the rows and columns of the area being repainted. 1.
uint16_t PaintTTY(HWND hWnd);
/// Takes a new client-area size, keeping the scroll offsets within their new ranges. 1.
uint16_t SizeTTY(HWND hWnd, uint16_t wVertSize, uint16_t wHorzSize);
/// Scroll commands SB_LINEUP .. SB_BOTTOM; 1 when scrolled, 0 for an ignored command.
uint16_t ScrollTTYVert(HWND hWnd, uint16_t wScrollCmd, uint16_t wScrollPos);
uint16_t ScrollTTYHorz(HWND hWnd, uint16_t wScrollCmd, uint16_t wScrollPos);
/// Scrolls the window vertically just far enough that the write position's row
/// is in view (the newest line of a call stays visible in a small window).
/// 1, 0 without record.
uint16_t KeepCaretRowInView(HWND hWnd);
/// The caret, which exists only while the port is open and the window has the focus. 1.
uint16_t SetTTYFocus(HWND hWnd);
uint16_t KillTTYFocus(HWND hWnd);
uint16_t MoveTTYCursor(HWND hWnd);
