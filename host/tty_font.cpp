// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

// The map owns the fonts through pointers, so a QFont* from TTYFontOf stays valid while other
// fonts come and go, until its own handle is deleted.
std::map<HFONT, std::unique_ptr<QFont>>& Fonts() {
    static auto* fonts = new std::map<HFONT, std::unique_ptr<QFont>>;
    return *fonts;
}

// Finds the lowest unused handle, relying on the map's ascending order: with 1, 2 and 4 in use the
// loop stops at 4 and returns 3. Handles of deleted fonts are therefore reused. Nothing is
// reserved until CreateTTYFont stores the font.
HFONT FreeHandle() {
    HFONT handle = 1;
    for (const auto& [used, font] : Fonts()) {
        if (used != handle) break;
        ++handle;
    }
    return handle;  // 65535 live fonts never happen: one per window
}

}  // namespace

QFont FontFromLogFont(const tagLOGFONT& lf) {
    // One byte longer than the field and zeroed, so a name that fills all 32 bytes without a
    // terminator still ends.
    char face[kTTYFaceNameSize + 1] = {};
    std::memcpy(face, lf.lfFaceName, kTTYFaceNameSize);
    QFont font = face[0] ? QFont(QString::fromLatin1(face))
                         : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The sign is dropped, so 16 and -16 both give 16 pixels; 0 leaves the size at Qt's default.
    if (lf.lfHeight != 0) font.setPixelSize(std::abs(int(lf.lfHeight)));
    if (lf.lfWeight != 0) font.setWeight(QFont::Weight(std::clamp<int>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

void LogFontFromFont(const QFont& font, tagLOGFONT* lf) {
    // Saved across the memset, which also zeroes the tail of the face name. The copy below takes
    // at most 31 bytes, so a terminator always remains.
    uint8_t charSet = lf->lfCharSet;
    std::memset(lf, 0, sizeof *lf);
    lf->lfCharSet = charSet;
    lf->lfPitchAndFamily = kFixedPitchModern;
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    lf->lfHeight = int16_t(std::clamp(pixels, 1, 1000));
    lf->lfWeight = int16_t(font.weight());
    lf->lfItalic = font.italic();
    lf->lfUnderline = font.underline();
    lf->lfStrikeOut = font.strikeOut();
    QByteArray family = font.family().toLatin1();
    std::memcpy(lf->lfFaceName, family.constData(),
                std::min<size_t>(family.size(), kTTYFaceNameSize - 1));
}

HFONT CreateTTYFont(const tagLOGFONT& lf) {
    HFONT handle = FreeHandle();
    Fonts()[handle] = std::make_unique<QFont>(FontFromLogFont(lf));
    return handle;
}

void DeleteTTYFont(HFONT hFont) {
    Fonts().erase(hFont);
}

QFont* TTYFontOf(HFONT hFont) {
    auto it = Fonts().find(hFont);
    return it == Fonts().end() ? nullptr : it->second.get();
}

void MeasureTTYFont(QFont* font, int16_t* xChar, int16_t* yChar) {
    // Spacing left from an earlier measurement would distort the widths, so it is cleared first.
    font->setLetterSpacing(QFont::AbsoluteSpacing, 0);
    QFontMetrics metrics(*font);
    int width = metrics.averageCharWidth();
    if (width <= 0) width = metrics.horizontalAdvance(QLatin1Char('0'));
    *xChar = int16_t(std::max(width, 1));
    *yChar = int16_t(std::max(metrics.height() + std::max(metrics.leading(), 0), 1));
    QFontMetricsF exact(*font);
    // Equal advances for M and i mark a fixed-pitch font. With an advance of 8.4 and a cell of 8
    // the spacing becomes -0.4; proportional fonts stay unspaced.
    const qreal advance = exact.horizontalAdvance(QLatin1Char('M'));
    if (advance == exact.horizontalAdvance(QLatin1Char('i')))
        font->setLetterSpacing(QFont::AbsoluteSpacing, *xChar - advance);
}

bool FontFitsCell(const QFont& font, int xChar) {
    // Measured over runs: spacing lies between characters, not in one alone.
    QFontMetricsF exact(font);
    // Three sample letters stand for the font. Ten characters of 8.01 pixels miss a cell of 8 by
    // 0.1 and fail.
    auto fits = [&](char c) {
        QString run(10, QLatin1Char(c));
        return std::abs(exact.horizontalAdvance(run) - 10.0 * xChar) < 0.05;
    };
    return fits('M') && fits('i') && fits('W');
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor ColorFromRef(COLORREF rgb) {
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

COLORREF RefFromColor(const QColor& color) {
    return COLORREF(color.red()) | (COLORREF(color.green()) << 8) | (COLORREF(color.blue()) << 16);
}
