// SPDX-License-Identifier: GPL-3.0-or-later
// The host's terminal record and the numbers of its window, menu and strings.
//
// One record per host window, zero-filled when made, its address in the window's
// first extra slot. It holds the screen (25 rows of 80 characters), the write
// position, the scroll state, the screen font and every port setting the host
// opens the port with. idComDev must stay first: the engine's hang-up reads the
// port identifier through the window's first extra slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

constexpr int kTTYColumns = 80;
constexpr int kTTYRows = 25;
constexpr int kTTYScreenSize = kTTYColumns * kTTYRows;
constexpr int kTTYFaceNameSize = 32;

/// A font description, as the font chooser and the font objects take it.
struct tagLOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[kTTYFaceNameSize];
};

constexpr uint8_t kOemCharSet = 255;
constexpr uint8_t kFixedPitchModern = 0x31;  // fixed pitch, modern family

/// Flow-control bits of bFlowCtrl.
constexpr uint8_t kFlowDtrDsr = 0x01;
constexpr uint8_t kFlowRtsCts = 0x02;
constexpr uint8_t kFlowXonXoff = 0x04;

using HFONT = uint16_t;
using COLORREF = uint32_t;

// Laid out naturally: only the host and its own tests use the record, and the
// engine reads nothing but the first field.
struct tagTTYINFO {
    int16_t idComDev;
    uint8_t bPort;
    char abScreen[kTTYScreenSize];
    int16_t fConnected;
    int16_t fLocalEcho;
    int16_t fNewLine;
    int16_t fAutoWrap;
    int16_t fUseCNReceive;
    int16_t fDisplayErrors;
    uint8_t bByteSize;
    uint8_t bFlowCtrl;
    uint8_t bParity;
    uint8_t bStopBits;
    uint16_t wBaudRate;
    int16_t wCursorState;
    HFONT hTTYFont;
    tagLOGFONT lfTTYFont;
    COLORREF rgbFGColor;
    int16_t xSize, ySize;
    int16_t xScroll, yScroll;
    int16_t xOffset, yOffset;
    int16_t nColumn, nRow;
    int16_t xChar, yChar;
};

static_assert(offsetof(tagTTYINFO, idComDev) == 0, "the engine reads idComDev first");

// Menu and keyboard commands of the host window.
constexpr WPARAM IDM_CONNECT = TAZU_CMD_CONNECT;
constexpr WPARAM IDM_DISCONNECT = TAZU_CMD_DISCONNECT;
constexpr WPARAM IDM_EXIT = 258;
constexpr WPARAM IDM_SETTINGS = 259;
constexpr WPARAM IDM_ABOUT = 260;

constexpr UINT kPollTimerId = 22;
constexpr UINT kTTYPollPeriodMs = 50;

// Other messages of the host window.
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr WPARAM SC_CLOSE = 0xF060;

/// The record of a host window (its first extra slot), nullptr when it has none.
tagTTYINFO* GetTTYInfo(HWND hWnd);
