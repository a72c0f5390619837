// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/text_pdf.h"

#include <algorithm>
#include <cstdio>

namespace moneta {
namespace {

// Lays text lines out on A4 pages and returns a complete PDF file as one string. TextPdf splits
// the lines into pages, PageContent writes the drawing operators of one page, and Literal turns a
// line's UTF-8 into an escaped WinAnsi string. The objects are collected first and joined
// afterwards, since the table at the end needs the byte offset of each. Lengths are in points, and
// y counts up from the bottom of the page.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 56.7;  // 2 cm
constexpr double kFontSize = 10;
constexpr double kLeading = 12;
constexpr double kCharWidth = 6;  // Courier: 600 units of 1000 at 10 points

// Decodes one UTF-8 character at text[i] (advancing i); malformed bytes give U+FFFD.
unsigned NextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c > 0xF4) return 0xFFFD;
    // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes. For E2 82 AC the code goes 0x2, 0x82, 0x20AC.
    unsigned code = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so C3 followed by "A" gives U+FFFD and
        // then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

// The WinAnsi byte of a code point, '?' when it has none. Latin-1 maps to
// itself; the few other WinAnsi characters a name may hold are listed.
unsigned char WinAnsi(unsigned code) {
    // Tabs and line breaks become spaces too, since a control character has no glyph to draw.
    if (code < 0x20) return ' ';
    if (code < 0x7F || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
    struct Pair {
        unsigned code;
        unsigned char byte;
    };
    static constexpr Pair kExtra[] = {{0x20AC, 0x80}, {0x2018, 0x91}, {0x2019, 0x92},
                                      {0x201C, 0x93}, {0x201D, 0x94}, {0x2013, 0x96},
                                      {0x2014, 0x97}, {0x0152, 0x8C}, {0x0153, 0x9C}};
    for (const Pair& p : kExtra)
        if (p.code == code) return p.byte;
    // U+FFFD also ends here, so malformed input prints as '?'.
    return '?';
}

// A PDF string literal of the line's text.
std::string Literal(const std::string& text) {
    std::string out = "(";
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = WinAnsi(NextCodePoint(text, i));
        // A bare parenthesis or backslash could end or change the literal; "a(b" is written as
        // (a\(b).
        if (b == '(' || b == ')' || b == '\\') out += '\\';
        out += static_cast<char>(b);
    }
    return out + ")";
}

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string PageContent(const std::vector<PdfLine>& lines, size_t from, size_t to, int indent) {
    std::string content = "BT\n";
    const double x = kMargin + indent * kCharWidth;
    // The first baseline is at 841.89 - 56.7 - 10 = 775.19, and each line goes 12 lower.
    double y = kPageHeight - kMargin - kFontSize;
    bool bold = false;
    content += "/F1 " + Number(kFontSize) + " Tf\n";
    for (size_t i = from; i < to; ++i, y -= kLeading) {
        // Nothing is drawn, but the loop still lowers y, so the blank line keeps its height.
        if (lines[i].text.empty()) continue;
        // The font is named only when it changes. Font state does not carry over between pages, so
        // each page starts with /F1 and bold false together.
        if (lines[i].bold != bold) {
            bold = lines[i].bold;
            content += std::string(bold ? "/F2 " : "/F1 ") + Number(kFontSize) + " Tf\n";
        }
        content +=
            "1 0 0 1 " + Number(x) + " " + Number(y) + " Tm " + Literal(lines[i].text) + " Tj\n";
    }
    return content + "ET\n";
}

}  // namespace

std::string TextPdf(const std::vector<PdfLine>& lines, int indent) {
    // 728.49 / 12 is cut to 60 lines, the last with its baseline at 67.19, above the bottom
    // margin.
    const size_t perPage = static_cast<size_t>((kPageHeight - 2 * kMargin) / kLeading);
    // Rounds up, so 61 lines take 2 pages; no lines still give one blank page.
    const size_t pages = lines.empty() ? 1 : (lines.size() + perPage - 1) / perPage;

    // Objects: 1 catalog, 2 page tree, 3 and 4 the fonts, then a page and its content each.
    std::vector<std::string> objects;
    std::string kids;
    // Page p is object 5 + 2p and its content 6 + 2p, so the order of the push_back calls below
    // must match these numbers.
    for (size_t p = 0; p < pages; ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                      " >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >>");
    for (size_t p = 0; p < pages; ++p) {
        const size_t from = p * perPage;
        const size_t to = std::min(lines.size(), from + perPage);
        const std::string content = PageContent(lines, from, to, indent);
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidth) +
                          " " + Number(kPageHeight) +
                          "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(6 + 2 * p) + " 0 R >>");
        // The length counts the content alone, without the line end after "stream".
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                          content + "endstream");
    }

    // The bytes above 127 in the second line mark the file as binary for programs that transfer
    // it.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 heads the list of free objects, hence the count of one more than the objects.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        // A table entry must be exactly 20 bytes, which the space before the line feed completes.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace moneta
