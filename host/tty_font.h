// SPDX-License-Identifier: GPL-3.0-or-later
// Font objects for the terminal screen, made from font descriptions.
//
// A description with an empty face name asks for the system's fixed-pitch font;
// the height is in pixels. Handles are small numbers, 0 meaning none.
#pragma once

#include <QColor>
#include <QFont>

#include "host/tty_info.h"

/// The Qt font a description asks for.
QFont FontFromLogFont(const tagLOGFONT& lf);
/// Writes what font into lf, keeping lf's character set (the chooser knows none).
void LogFontFromFont(const QFont& font, tagLOGFONT* lf);
/// Makes a font object; 0 when none could be made.
HFONT CreateTTYFont(const tagLOGFONT& lf);
/// Deletes a font object; nothing for 0 or an unknown handle.
void DeleteTTYFont(HFONT hFont);
/// The font of a handle, nullptr for 0 or an unknown handle.
QFont* TTYFontOf(HFONT hFont);
/// Character cell of a font: average character width, and height plus external
/// leading. A fixed-pitch font is also spaced so that every character advances
/// exactly one whole cell, so rows drawn as one run stay on the grid.
void MeasureTTYFont(QFont* font, int16_t* xChar, int16_t* yChar);
/// Whether every character of font advances exactly xChar pixels.
bool FontFitsCell(const QFont& font, int xChar);

/// Colours as the record keeps them (0x00BBGGRR).
QColor ColorFromRef(COLORREF rgb);
COLORREF RefFromColor(const QColor& color);
