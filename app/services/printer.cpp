// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/printer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace moneta {
namespace {

// Report lines go to the installed service or are painted on the default printer, page by page.
// The two service functions are tested separately, so either can be replaced alone.
PrinterService& Service() {
    static PrinterService service;
    return service;
}

QFont ReportFont(bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    font.setBold(bold);
    return font;
}

}  // namespace

bool HasDefaultPrinter() {
    if (Service().installed) return Service().installed();
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool PrintOnDefaultPrinter(const std::vector<PdfLine>& lines, int indent) {
    if (Service().print) return Service().print(lines, indent);
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Exchange Rate Report"));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Measured for the printer and not the screen, so that the distances are in the units the
    // painter draws in.
    const QFontMetrics metrics(ReportFont(false), &printer);
    const int left = metrics.horizontalAdvance(QString(indent, QLatin1Char(' ')));
    const int pageBottom = painter.viewport().height();
    int y = metrics.ascent();
    for (const PdfLine& line : lines) {
        // y is the baseline. With a page height of 1000, ascent 80, descent 20 and spacing 110,
        // baselines run from 80 to 960; the next, 1070, starts a new page.
        if (y + metrics.descent() > pageBottom) {
            if (!printer.newPage()) return false;
            y = metrics.ascent();
        }
        painter.setFont(ReportFont(line.bold));
        painter.drawText(left, y, QString::fromStdString(line.text));
        y += metrics.lineSpacing();
    }
    // The painter is ended first, so the printer's state is read after the job has been finished.
    return painter.end() && printer.printerState() != QPrinter::Error &&
           printer.printerState() != QPrinter::Aborted;
}

void SetPrinterService(PrinterService service) {
    Service() = std::move(service);
}

}  // namespace moneta
