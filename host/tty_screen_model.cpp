// SPDX-License-Identifier: GPL-3.0-or-later
// The screen model: what each byte does to the screen and the write position.
// Qt-free, so it is tested and fuzzed on its own.
#include <cstring>

#include "host/tty_screen.h"

namespace {

constexpr uint8_t kBell = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kReturn = 0x0D;
constexpr int16_t kStartFontHeight = 12;
constexpr uint16_t kRate9600 = 0xFF16;

char* Row(tagTTYINFO* info, int row) {
    return info->abScreen + row * kTTYColumns;
}

// Moves down one row and keeps the column. On the last row the text moves instead: rows 1 to 24,
// 1920 bytes, are copied over rows 0 to 23, row 24 is blanked and nRow stays 24.
void LineFeed(tagTTYINFO* info, TTYScreenChanges& changes) {
    if (info->nRow == kTTYRows - 1) {
        // Source and destination overlap, which memmove allows and memcpy does not.
        std::memmove(Row(info, 0), Row(info, 1), (kTTYRows - 1) * kTTYColumns);
        std::memset(Row(info, kTTYRows - 1), ' ', kTTYColumns);
        changes.ScreenScrolled();
    } else {
        ++info->nRow;
    }
    changes.CaretMoved();
}

}  // namespace

void InitTTYInfo(tagTTYINFO* info) {
    info->idComDev = 0;
    info->bPort = 1;
    // Blanks, not zeros, because painting draws every cell as a character.
    std::memset(info->abScreen, ' ', kTTYScreenSize);
    info->fConnected = 0;
    info->fLocalEcho = 0;
    info->fNewLine = 0;
    info->fAutoWrap = 1;
    info->fUseCNReceive = 1;
    info->fDisplayErrors = 1;
    info->bByteSize = 8;
    info->bFlowCtrl = kFlowXonXoff;
    info->bParity = 0;
    info->bStopBits = 0;
    info->wBaudRate = kRate9600;
    info->wCursorState = 0;
    // 0 tells ResetTTYScreen that there is no old font to delete.
    info->hTTYFont = 0;
    std::memset(&info->lfTTYFont, 0, sizeof info->lfTTYFont);
    info->lfTTYFont.lfHeight = kStartFontHeight;
    info->lfTTYFont.lfCharSet = kOemCharSet;
    info->lfTTYFont.lfPitchAndFamily = kFixedPitchModern;
    info->rgbFGColor = 0;
    info->xSize = info->ySize = info->xScroll = info->yScroll = 0;
    info->xOffset = info->yOffset = info->nColumn = info->nRow = 0;
    info->xChar = info->yChar = 0;
}

void WriteTTYBytes(tagTTYINFO* info, const char* bytes, int count, TTYScreenChanges& changes) {
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = uint8_t(bytes[i]);
        switch (byte) {
            case kBell:
                break;
            case kBackspace:
                // Only the position moves back; the character there stays until it is overwritten.
                // At column 0 nothing moves.
                if (info->nColumn > 0) --info->nColumn;
                changes.CaretMoved();
                break;
            case kReturn:
                info->nColumn = 0;
                changes.CaretMoved();
                // With fNewLine set a carriage return also feeds a line, so a received CR LF pair
                // moves down two rows.
                if (info->fNewLine) LineFeed(info, changes);
                break;
            case kLineFeed:
                LineFeed(info, changes);
                break;
            default:
                Row(info, info->nRow)[info->nColumn] = char(byte);
                // Reported before the column advances, so that it names the cell just stored.
                changes.CellChanged(info->nRow, info->nColumn);
                // Column 79 is the last stop: of 82 characters written from column 0, the last
                // three all land there and the final one remains.
                if (info->nColumn < kTTYColumns - 1) ++info->nColumn;
                break;
        }
    }
}
