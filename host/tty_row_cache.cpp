// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_row_cache.h"

#include <QTransform>

#include "host/tty_font.h"

// Layout and FitsCell both pass through here, so the kept rows and the measurement belong to the
// same font.
void TTYRowCache::UseFont(const QFont& font) {
    const QString key = font.key();
    if (key == fontKey_) return;
    fontKey_ = key;
    fitsFor_ = -1;
    rows_.clear();
}

// The returned reference lasts until the cache is next emptied, by a font change or by a new text
// arriving when 128 are kept, so draw with it before calling again.
const QStaticText& TTYRowCache::Layout(const QString& text, const QFont& font) {
    UseFont(font);
    if (auto found = rows_.find(text); found != rows_.end()) return found->second;
    if (rows_.size() >= kMaxRows) rows_.clear();  // rows scrolled away are not drawn again
    QStaticText layout(text);
    layout.setTextFormat(Qt::PlainText);
    layout.setPerformanceHint(QStaticText::AggressiveCaching);
    layout.prepare(QTransform(), font);
    return rows_.emplace(text, std::move(layout)).first->second;
}

bool TTYRowCache::FitsCell(const QFont& font, int xChar) {
    UseFont(font);
    if (fitsFor_ != xChar) {
        fits_ = FontFitsCell(font, xChar);
        fitsFor_ = xChar;
    }
    return fits_;
}
