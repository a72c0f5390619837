// SPDX-License-Identifier: GPL-3.0-or-later
// Laid-out rows of the terminal screen. A line feed on the last row moves every
// row up and repaints the whole window, so during a call the same row texts are
// drawn again and again, one row higher each time: laying each text out once
// (glyphs and their positions) and drawing the kept layout keeps the host's
// processor time low while text streams in.
#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>
#include <unordered_map>

class TTYRowCache {
  public:
    /// The layout of text in font, made on first use; kept while the font stays
    /// (a different font empties the cache), at most kMaxRows texts at a time.
    const QStaticText& Layout(const QString& text, const QFont& font);
    /// Whether every glyph of font is exactly xChar wide, measured once per font.
    bool FitsCell(const QFont& font, int xChar);

  private:
    void UseFont(const QFont& font);

    static constexpr size_t kMaxRows = 128;
    QString fontKey_;
    int fitsFor_ = -1;  // the xChar fits_ was measured for, -1: not yet
    bool fits_ = false;
    std::unordered_map<QString, QStaticText> rows_;
};
