// SPDX-License-Identifier: GPL-3.0-or-later
// The two exports of the rate editor: the clipboard text for a spreadsheet
// and the one-page rate report. Both read the book as the editor holds it,
// unsaved edits included.
#pragma once

#include <string>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/text_pdf.h"

namespace moneta {

/// Title of the clipboard question.
inline constexpr const char* kCopyTitle = "Copy Rates to Clipboard";
/// Shown (information icon) once the clipboard holds the text.
inline constexpr const char* kCopyDoneMessage =
    "Names and rates have been successfully copied to the clipboard.\n\nYou can now paste them "
    "into your spreadsheet or database.";
/// Title of the report's preview question.
inline constexpr const char* kReportTitle = "Exchange Rate Report";
/// Shown (no icon) when printing fails or is cancelled.
inline constexpr const char* kPrintErrorMessage =
    "An error has occured or you have canceled printing.";
/// Asked (question icon) when no printer is installed, before the report is saved as PDF.
inline constexpr const char* kNoPrinterQuestion =
    "No printer is installed.\n\nSave the report as a PDF file instead?";
/// Asked (exclamation icon) when the name the user typed, once ".pdf" is added,
/// names a file that is there already: the file dialog never asked about that name.
std::string ReplacePdfQuestion(const std::string& path);
/// Title of the print error.
inline constexpr const char* kPrintErrorTitle = "File I/O Error";
/// How many characters a report line is indented (it starts at column 10).
constexpr int kReportIndent = 9;

/// The question asked before copying, with the first two slots as the example.
std::string ClipboardQuestion(const CurrencyBook& book);
/// The two lines for the clipboard: "Date" TAB and the fourteen names, each
/// followed by TAB; then today TAB and the fourteen rates ("##,##0.0###"),
/// each followed by TAB; both lines end in CRLF.
std::string ClipboardText(const CurrencyBook& book, const std::string& today);

/// The preview question of the report for the relative currency's name.
std::string ReportPreview(const CurrencyBook& book, const std::string& relativeName);

/// One line of the printed report.
using ReportLine = PdfLine;
/// The rate column of a report row: one of five fixed formats by the rate's
/// size, so the points line up; a rate of 100000 or more keeps lastFormat (the
/// widest when it is the first such row). lastFormat is updated.
std::string ReportRateText(double rate, std::string& lastFormat);
/// The report's lines, top to bottom, without the indent: generatedOn is the
/// date and time of printing, ratesAsOf the "Last Rate Change" text.
std::vector<ReportLine> ReportLines(const CurrencyBook& book, const std::string& relativeName,
                                    const std::string& generatedOn, const std::string& ratesAsOf);
/// The current date and time as the report shows them ("4 April 1996 14:05:09").
std::string ReportTimestamp();
/// The report of book as it is now, against its relative currency, with
/// "Last Rate Change" of its file.
std::vector<ReportLine> CurrentReport(const CurrencyBook& book);
/// Writes report as a PDF file at path, whole or not at all; "" when done, else the reason.
std::string SaveReportPdf(const std::vector<ReportLine>& report, const std::string& path);

}  // namespace moneta
