// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard text, the report's lines and the PDF file they are written into.
#include "app/core/rate_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/whole_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Covers the ways the rate table leaves the program: as tab-separated clipboard text, as the lines
// of a report, and as a PDF written to disk. The fixture fills a default table, the line tests
// check the layout by position, and the PDF tests check escaping, encoding and page count. The
// last tests check that a failed save leaves no partial file and that a successful one replaces
// the old content.
struct BandCase {
    const char* name;
    double rate;
    const char* text;
};

// Joins the common fixture with a parameter, so that both the table of bands and a plain TEST_F
// can use it. The plain test has no parameter and must not ask for one.
class ReportRateTest : public moneta_test::CoreTest,
                       public ::testing::WithParamInterface<BandCase> {};

TEST_P(ReportRateTest, FixedFormatByTheRatesSize) {
    // The format is passed by reference and carried from row to row. Starting empty makes each
    // case depend on its own rate alone.
    std::string format;
    EXPECT_EQ(ReportRateText(GetParam().rate, format), GetParam().text);
}

// The blanks are chosen by the size of the rate before rounding, which makes the texts 11
// characters wide. 9.99999 still counts as below ten, gets five blanks and then rounds to 10.0000,
// so its text is 12 wide.
const BandCase kBands[] = {
    {"ItalianLireAfterOneBlank", 1558, " 1,558.0000"},
    {"BritishPoundsAfterFiveBlanks", 0.65, "     0.6500"},
    {"GreekDrachmasAfterThreeBlanks", 240.48, "   240.4800"},
    {"BelowOneHundred", 12.5, "    12.5000"},
    {"BelowOneHundredThousand", 24048, "24,048.0000"},
    {"NineDotNinesRoundsUpInItsBand", 9.99999, "     10.0000"},
};
INSTANTIATE_TEST_SUITE_P(Bands, ReportRateTest, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportRateTest, AHugeRateKeepsTheFormatOfTheRowBefore) {
    std::string format;
    ReportRateText(240.48, format);
    // 123456 fits no band and reuses the format left by 240.48: three blanks and no thousands
    // comma.
    EXPECT_EQ(ReportRateText(123456, format), "   123456.0000");
    std::string first;
    EXPECT_EQ(ReportRateText(123456, first), "123,456.0000");  // the first row: the widest
}

class ExportTest : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        CreateDefaultSettings(book);
        book.relative = 13;
    }
};

TEST_F(ExportTest, ClipboardTextHasTwoLinesOfFifteenFields) {
    const std::string text = ClipboardText(book, "14 March 2026");
    EXPECT_EQ(text.substr(0, 34), "Date\tAustralian Dollars\tBritish Po");
    EXPECT_NE(text.find("\tUS Dollars\t\r\n14 March 2026\t1.28\t0.65\t"), std::string::npos);
    EXPECT_NE(text.find("\t1,558.0\t107.01\t"), std::string::npos);
    // The last field also ends in a tab, before the line end. That gives 15 tabs for the date and
    // 14 currencies on each line, 30 in all.
    EXPECT_EQ(text.substr(text.size() - 7), "\t1.0\t\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 30);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(ExportTest, ReportLinesTopToBottom) {
    const std::vector<ReportLine> lines =
        ReportLines(book, "US Dollars", "14 March 2026 10:00:00", "4 April 96");
    // Thirteen heading lines, one line for each of the 14 currencies at indexes 13 to 26, and four
    // closing lines make 31.
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(lines[2].text, std::string(52, '_'));
    EXPECT_TRUE(lines[2].bold);
    EXPECT_TRUE(lines[4].bold);
    EXPECT_FALSE(lines[6].bold);
    EXPECT_EQ(lines[6].text, "Report Generated on : 14 March 2026 10:00:00");
    EXPECT_EQ(lines[7].text, "Rates current as of : 4 April 96");
    EXPECT_EQ(lines[10].text, "Currency                 Value Vs. 1 US Dollars");
    EXPECT_EQ(lines[13].text,
              "Australian Dollars.............. "
              "     1.2800");
    EXPECT_EQ(lines[26].text,
              "US Dollars...................... "
              "     1.0000");
    EXPECT_EQ(lines[27].text, std::string(52, '_'));
    EXPECT_EQ(lines[30].text, "");
}

TEST_F(ExportTest, NameLongerThanTheDotsGetsNone) {
    // At 40 characters the name is neither cut nor dotted; one blank still parts it from the rate,
    // which moves to the right.
    book[0].Name = std::string(40, 'N');
    const std::vector<ReportLine> lines = ReportLines(book, "US Dollars", "", "");
    EXPECT_EQ(lines[13].text, std::string(40, 'N') + " " + "     1.2800");
}

TEST_F(ExportTest, PdfHoldsEveryLineAsText) {
    std::vector<ReportLine> lines = {{"plain (with) back\\slash", false},
                                     {"bold", true},
                                     {"Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD", false}};
    const std::string pdf = TextPdf(lines, kReportIndent);
    EXPECT_EQ(pdf.substr(0, 8), "%PDF-1.4");
    // Parentheses and backslashes have a meaning inside a PDF string, so each needs a backslash
    // before it.
    EXPECT_NE(pdf.find("(plain \\(with\\) back\\\\slash) Tj"), std::string::npos);
    EXPECT_NE(pdf.find("/F2 10.00 Tf"), std::string::npos);
    // The two UTF-8 bytes of the accented letter become the single byte E9 and the three of the
    // euro sign become 80.
    EXPECT_NE(pdf.find("(Caf\xE9 \x80 ?) Tj"), std::string::npos);  // WinAnsi; none for CJK
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    std::vector<ReportLine> many(130, ReportLine{"x", false});
    // 130 lines on three pages means that a page takes between 44 and 64 of them.
    EXPECT_NE(TextPdf(many, 0).find("/Count 3"), std::string::npos);
}

TEST_F(ExportTest, ReportFileIsWrittenWholeOrNotAtAll) {
    const std::string path = winDir() + "/report.pdf";
    EXPECT_EQ(SaveReportPdf(CurrentReport(book), path), "");
    EXPECT_EQ(moneta_test::ReadFileText(path).substr(0, 8), "%PDF-1.4");
    // Kept to show at the end that the failed saves did not touch the good report.
    const std::string before = moneta_test::ReadFileText(path);

    EXPECT_NE(SaveReportPdf(CurrentReport(book), winDir() + "/none/report.pdf"), "");
    EXPECT_NE(SaveReportPdf(CurrentReport(book), winDir()), "");  // a folder
    EXPECT_NE(SaveReportPdf(CurrentReport(book), ""), "");
    std::filesystem::create_directory(winDir() + "/locked");
    chmod((winDir() + "/locked").c_str(), 0500);
    // Root may write into a folder without write permission, so the refusal can be expected only
    // from other users.
    if (geteuid() != 0) {
        EXPECT_NE(SaveReportPdf(CurrentReport(book), winDir() + "/locked/r.pdf"), "");
    }
    chmod((winDir() + "/locked").c_str(), 0700);
    // Nothing half-written is left beside the files.
    for (const auto& entry : std::filesystem::directory_iterator(winDir()))
        EXPECT_EQ(entry.path().filename().string().find(".report.pdf."), std::string::npos);
    EXPECT_EQ(moneta_test::ReadFileText(path), before);
}

TEST_F(ExportTest, WholeFileReplacesTheOldOneAndKeepsTheUsualRights) {
    const std::string path = winDir() + "/out.txt";
    moneta_test::WriteFileText(path, "old");
    EXPECT_EQ(WriteWholeFile(path, "new text"), "");
    EXPECT_EQ(moneta_test::ReadFileText(path), "new text");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // 0044 holds the read bits of group and others; either one is enough, since the umask may
    // clear the other.
    EXPECT_NE(info.st_mode & 0044, 0u);  // not mkstemp's owner-only rights
}

}  // namespace
