// SPDX-License-Identifier: GPL-3.0-or-later
// A small PDF writer for pages of monospaced text lines.
//
// The report is made as PDF where no printer is installed, and by the
// command-line mode, which must not need the GUI libraries to do it. The
// pages use the standard Courier faces (no fonts are embedded), 10 points on
// a 12-point line, on A4; text is written in the WinAnsi encoding, and a
// character that has no place there is shown as '?'.
#pragma once

#include <string>
#include <vector>

namespace moneta {

/// One line of a text page.
struct PdfLine {
    std::string text;  ///< UTF-8
    bool bold = false;
};

/// The whole PDF file for lines, indent characters from the left margin,
/// starting a new page whenever one is full.
std::string TextPdf(const std::vector<PdfLine>& lines, int indent);

}  // namespace moneta
