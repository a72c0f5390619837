// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_export.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/core/currency_book.h"
#include "app/core/dates.h"
#include "app/core/number_format.h"
#include "app/core/settings_file.h"
#include "app/core/whole_file.h"

namespace moneta {
namespace {

constexpr const char* kCrlf = "\r\n";
// The parentheses matter: with braces the string would hold two characters, the one with code 52
// and the underscore, instead of 52 underscores.
const std::string kRule(52, '_');
constexpr int kDottedWidth = 32;

}  // namespace

std::string ClipboardQuestion(const CurrencyBook& book) {
    return "You are about to copy all currency names\rand their exchange rates to the "
           "clipboard.\n\nThe format of the names and rates will be\r\narranged into 14 columns "
           "of 2 rows in the\r\nfollowing format:\r\n\r\n" +
           book[0].Name + "\t" + book[1].Name + kCrlf + Format(book[0].Rate, "#,##0.####") +
           "\t\t" + Format(book[1].Rate, "#,##0.####") + kCrlf + "Etc." + kCrlf + kCrlf +
           "Copy currency names and exchange rates to the clipboard now?";
}

std::string ClipboardText(const CurrencyBook& book, const std::string& today) {
    std::string names = "Date\t";
    std::string rates = today + "\t";
    // Both lines grow in the same pass, so a name and its rate always land in the same column,
    // after the one that "Date" and today occupy.
    for (const CurrencySlot& slot : book.currencies) {
        names += slot.Name + "\t";
        rates += Format(slot.Rate, "##,##0.0###") + "\t";
    }
    return names + kCrlf + rates + kCrlf;
}

std::string ReportPreview(const CurrencyBook& book, const std::string& relativeName) {
    std::string text = "Currency\tValue vs 1 " + relativeName + kCrlf + kCrlf;
    for (const CurrencySlot& slot : book.currencies)
        text += slot.Name + "\t\t" + Format(slot.Rate, "#,##0.0###") + kCrlf;
    return text + kCrlf + "   Print this report to paper now?";
}

std::string ReportRateText(double rate, std::string& lastFormat) {
    struct Band {
        double below;
        const char* format;
    };
    // The bounds are exclusive and must stay ascending, since the first match wins: 9.5 takes the
    // first row, 10 the second. Each format is eleven characters wide, which is what lines up the
    // decimal points.
    static constexpr Band kBands[] = {{10, "     0.0000"},
                                      {100, "    00.0000"},
                                      {1000, "   000.0000"},
                                      {10000, " 0,000.0000"},
                                      {100000, "00,000.0000"}};
    for (const Band& band : kBands) {
        if (rate < band.below) {
            lastFormat = band.format;
            break;
        }
    }
    // A rate of 100000 or more, or NaN, matches no band and inherits the format of the row before
    // it. The widest band steps in only while no row has set a format yet.
    if (lastFormat.empty()) lastFormat = kBands[4].format;
    return Format(rate, lastFormat);
}

std::vector<ReportLine> ReportLines(const CurrencyBook& book, const std::string& relativeName,
                                    const std::string& generatedOn, const std::string& ratesAsOf) {
    std::vector<ReportLine> lines = {
        {"", false},
        {"", false},
        {kRule, true},
        {"", true},
        {"Currency Exchange Rates Stored In Moneta", true},
        {"", false},
        {"Report Generated on : " + generatedOn, false},
        {"Rates current as of : " + ratesAsOf, false},
        {kRule, false},
        {"", false},
        {"Currency                 Value Vs. 1 " + relativeName, false},
        {kRule, false},
        {"", false}};
    // Shared by all rows of one report and empty at its start, so an oversized rate depends on the
    // slots before it but never on an earlier report.
    std::string format;
    for (const CurrencySlot& slot : book.currencies) {
        // A name of 10 characters gets 22 dots, so the rate column starts at the same place in
        // each row. The cast to int comes before the subtraction because an unsigned result would
        // wrap for names longer than 32; those get no dots and push their rate to the right.
        const int dots = kDottedWidth - static_cast<int>(slot.Name.size());
        lines.push_back({slot.Name + std::string(dots > 0 ? dots : 0, '.') + " " +
                             ReportRateText(slot.Rate, format),
                         false});
    }
    lines.push_back({kRule, false});
    for (int i = 0; i < 3; ++i) lines.push_back({"", false});
    return lines;
}

std::string ReplacePdfQuestion(const std::string& path) {
    return path + " already exists.\n\nDo you want to replace it?";
}

std::string ReportTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm, whereas localtime would return a buffer shared by the
    // whole process.
    localtime_r(&now, &local);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return DateText(Today()) + " " + clock;
}

std::vector<ReportLine> CurrentReport(const CurrencyBook& book) {
    // The rates come from the book but this date comes from the settings file, so unsaved edits
    // show in the figures and not in the date.
    return ReportLines(book, book.RelativeName(), ReportTimestamp(),
                       GetSetting(book.file, "Moneta", "Last Rate Change"));
}

std::string SaveReportPdf(const std::vector<ReportLine>& report, const std::string& path) {
    // TextPdf receives the indent here, so ReportLines must not put it into the text as well.
    return WriteWholeFile(path, TextPdf(report, kReportIndent));
}

}  // namespace moneta
