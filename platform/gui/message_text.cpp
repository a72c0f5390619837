#include "platform/gui/message_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The space between two columns, in pixels of the box's font size.
constexpr int kColumnGap = 16;

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString Paragraph(const QStringList& lines) {
    return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") +
           Escaped(lines.join(QLatin1Char('\n'))) + QStringLiteral("</p>");
}

QString Table(const QStringList& lines) {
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
        if (hasTab != tabbed) flush();
        tabbed = hasTab;
        run << line;
    }
    flush();
    return html + QStringLiteral("</body></html>");
}
