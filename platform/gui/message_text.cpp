// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/message_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The space between two columns, in pixels.
constexpr int kColumnGap = 16;

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// One paragraph a line; an empty line keeps its height.
QString Paragraph(const QStringList& lines) {
    QString html;
    for (const QString& line : lines)
        html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") +
                (line.isEmpty() ? QStringLiteral("&nbsp;") : Escaped(line)) +
                QStringLiteral("</p>");
    return html;
}

QString Table(const QStringList& lines) {
    // A run of TABs separates once, so "a\t\tb" makes two cells. A leading TAB makes an empty
    // first cell, which keeps the indent as a column.
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString& line : lines) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : line.split(tabs))
            html += QStringLiteral("<td style=\"padding-right:%1px; white-space:pre\">")
                        .arg(kColumnGap) +
                    Escaped(cell) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

}  // namespace

// Gathers neighbouring lines of the same kind into runs and lays out each run as a whole, so the
// rows of one table share their columns. "Name\tSum\nA\t1\n\nTotal" gives a table of two rows,
// then two paragraphs.
QString TabbedTextHtml(const QString& text) {
    if (!text.contains(QLatin1Char('\t'))) return {};
    QString html = QStringLiteral("<html><body>");
    QStringList run;
    bool tabbed = false;
    auto flush = [&] {
        if (!run.isEmpty()) html += tabbed ? Table(run) : Paragraph(run);
        run.clear();
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const bool hasTab = line.contains(QLatin1Char('\t'));
        // The run must go out before tabbed changes, since flush reads it to choose the layout. If
        // the first line has a TAB, the run is still empty and nothing is added.
        if (hasTab != tabbed) flush();
        tabbed = hasTab;
        run << line;
    }
    // No change of kind follows the last run, so it is written here.
    flush();
    return html + QStringLiteral("</body></html>");
}
