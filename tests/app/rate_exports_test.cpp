// SPDX-License-Identifier: GPL-3.0-or-later
// The rate editor's clipboard export and printed report, and the command-line
// modes that make the same text and the same files.
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/core/rate_export.h"
#include "app/relative/frm_change_relative.h"
#include "tests/app/rate_editor_fixture.h"
#include "tests/support/temp_session.h"

namespace moneta_test {
namespace {

// Cuts the text at every separator and drops nothing but an empty last piece: "a\nb\n" gives two
// parts, not three, and an empty text gives none. Two separators in a row still give an empty part
// between them, so field numbers stay true.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// An exit code of -1 stands for a run without a usable code: the program did not start, did not
// finish in time or crashed. The tests compare with 0, 1 or 2, so such a run cannot pass for a
// result.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The built program, in this test's Windows directory, on the same day.
ProgramRun RunMoneta(const QStringList& args) {
    QProcess process;
    // The child inherits this process's environment as it is at this moment, so a test that wants
    // the program to work in another directory sets TAZU_WINDIR before calling.
    process.start(QString::fromStdString(BuiltBinary("moneta")), args);
    ProgramRun run;
    // Waits at most ten seconds. A program that could not be started also ends here, with the -1
    // and two empty texts. If it is still running, the QProcess destructor kills it on return.
    if (!process.waitForFinished(10000)) return run;
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into
    // -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::string FileText(const std::string& path) {
    // Binary mode keeps line ends as they are stored, so comparing two files compares their bytes.
    // A file that cannot be opened yields an empty text, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RateExportsTest : public RateEditorTest {
  protected:
    std::string pdfPath(const char* name) const { return winDir() + "/" + name; }
};

TEST_F(RateExportsTest, CopyAsksThenPutsTwoLinesOfFifteenFieldsOnTheClipboard) {
    openEditor();
    // Slot 8 is the yen. In the export the date takes field 0, so slot 8 turns up as field 9 of
    // the rates line.
    typeRate(8, "110.5");  // unsaved edits are exported too
    // Forgets whatever was shown so far, so that the indexes below count from the click on Copy.
    boxes.clear();
    editor->cmdCopy()->click();
    // The question comes first and the confirmation second. The later checks index both, hence the
    // ASSERT.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Copy Rates to Clipboard");
    EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_NE(boxes[0].text.find("following format:\r\n\r\nAustralian Dollars\tBritish "
                                 "Pounds\r\n1.28\t\t0.65\r\nEtc.\r\n\r\nCopy currency"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(boxes[1].text,
              "Names and rates have been successfully copied to the clipboard.\n\nYou can now "
              "paste them into your spreadsheet or database.");
    EXPECT_EQ(boxes[1].flags, MB_ICONINFORMATION);

    const std::vector<std::string> lines = Split(clipboard, '\n');
    // Each line ends in a line feed, and Split makes no part after the last one, so the whole text
    // is exactly two parts.
    ASSERT_EQ(lines.size(), 2u) << clipboard;
    for (const std::string& line : lines) {
        // With fewer than two characters, size() - 2 would wrap round to a huge number in the
        // substr calls below.
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.substr(line.size() - 2), "\t\r");  // a TAB before every CRLF
        // One date and fourteen currencies make fifteen. The closing TAB and carriage return are
        // cut off first, so that they do not end up in a field.
        EXPECT_EQ(Split(line.substr(0, line.size() - 2), '\t').size(), 15u) << line;
    }
    const std::vector<std::string> names = Split(lines[0], '\t');
    const std::vector<std::string> rates = Split(lines[1], '\t');
    EXPECT_EQ(names[0], "Date");
    EXPECT_EQ(names[14], "US Dollars");
    EXPECT_EQ(rates[0], "14 March 2026");
    EXPECT_EQ(rates[14], "1.0");
    // The exported rates carry a thousands comma and at least one decimal: 1558 becomes "1,558.0",
    // while the typed 110.5 stays as it is.
    EXPECT_EQ(rates[8], "1,558.0");
    EXPECT_EQ(rates[9], "110.5");
}

TEST_F(RateExportsTest, CopyAnsweredNoLeavesTheClipboard) {
    openEditor();
    answers = {IDNO};
    editor->cmdCopy()->click();
    // A single box means that only the question came up: after No there is no message of success.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(clipboard.empty());
}

TEST_F(RateExportsTest, PrintPreviewListsTheRatesThenThePrinterGetsTheReport) {
    printerInstalled = true;
    openEditor();
    typeRate(8, "110");
    boxes.clear();
    editor->cmdPrintReport()->click();
    // The preview is itself the Yes/No question, so a successful print shows no other box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Exchange Rate Report");
    EXPECT_EQ(boxes[0].flags, MB_YESNO);
    // The 37 characters are the 30 of the heading with its TAB, two CRLF pairs and the first three
    // letters of the first currency. This pins the blank line between heading and list.
    EXPECT_EQ(boxes[0].text.substr(0, 37), "Currency\tValue vs 1 US Dollars\r\n\r\nAus");
    // The typed "110" is shown with one decimal here but printed with four below: preview and
    // paper use different formats for the same rate.
    EXPECT_NE(boxes[0].text.find("Japanese Yen\t\t110.0\r\n"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("\r\n\r\n   Print this report to paper now?"), std::string::npos);
    ASSERT_EQ(printed.size(), 31u);
    EXPECT_EQ(printed[4].text, "Currency Exchange Rates Stored In Moneta");
    EXPECT_TRUE(printed[4].bold);
    // The name, dots to 32 characters, one blank, then the rate in its fixed format.
    EXPECT_EQ(printed[21].text, "Japanese Yen" + std::string(20, '.') + " " + "   110.0000");
    // The rate is set to the right in 11 characters: " 1,558.0000" fills ten and gets one blank, "
    // 0.6500" gets five. With 32 for the name and dots and one blank, each row is 44 characters
    // long and the decimal points stand under each other.
    EXPECT_EQ(printed[20].text, "Italian Lire" + std::string(20, '.') + " " + " 1,558.0000");
    EXPECT_EQ(printed[14].text, "British Pounds" + std::string(18, '.') + " " + "     0.6500");
    EXPECT_EQ(printed[18].text, "Greek Drachmas" + std::string(18, '.') + " " + "   240.4800");
}

TEST_F(RateExportsTest, PrinterFailureShowsTheOneMessage) {
    printerInstalled = true;
    printSucceeds = false;
    openEditor();
    editor->cmdPrintReport()->click();
    // The preview comes first, then the error. With a printer installed, a failed print does not
    // lead to the offer of a PDF.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "An error has occured or you have canceled printing.");
    EXPECT_EQ(boxes[1].title, "File I/O Error");
    EXPECT_EQ(boxes[1].flags, MB_OK);
}

TEST_F(RateExportsTest, WithoutAPrinterTheReportBecomesAPdfWhoseLinesReadBack) {
    // This is the scripted answer of the file dialog, so it has to be set before the print button
    // is clicked.
    chosenFile = pdfPath("window.pdf");
    openEditor();
    editor->cmdPrintReport()->click();
    // Box 0 is the preview, box 1 the offer of a PDF. A successful save adds no third box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "No printer is installed.\n\nSave the report as a PDF file instead?");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    const std::vector<std::string> lines = PdfTextLines(*chosenFile);
    // An empty result means that the text could not be read back. Stopping here tells that case
    // apart from a report with wrong rows.
    ASSERT_FALSE(lines.empty()) << "pdftotext could not read the report";
    std::string text;
    // The line feeds keep the rows apart: the patterns contain no line feed, so each has to match
    // within one line of the report.
    for (const std::string& line : lines) text += line + "\n";
    // The fixed formats: the blanks before the digits line the points up.
    // (pdftotext rebuilds the blanks from the glyphs' places and may join two; the
    // exact blanks of each row are checked on the printed lines.)
    for (const char* row :
         {"Italian Lire\\.{20} +1,558\\.0000", "British Pounds\\.{18} +0\\.6500",
          "Greek Drachmas\\.{18} +240\\.4800", "Currency Exchange Rates Stored In Moneta",
          "Report Generated on : 14 March 2026 \\d\\d:\\d\\d:\\d\\d",
          "Rates current as of : 4 April 96", "Currency {17}Value Vs\\. 1 US Dollars", "_{52}"}) {
        // regex_search finds the pattern anywhere in the text. The dots are still counted exactly,
        // because a currency's name must stand right before them and a blank right after.
        EXPECT_TRUE(std::regex_search(text, std::regex(row))) << row << "\n" << text;
    }
}

TEST_F(RateExportsTest, CancelledFileDialogWritesNothing) {
    // An empty optional is the dialog's Cancel.
    chosenFile = std::nullopt;
    openEditor();
    editor->cmdPrintReport()->click();
    // The preview and the offer of a PDF, and nothing more: cancelling the dialog is not reported
    // as an error.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(pdfPath("window.pdf")));
}

// The dialog asked about "old", not about the "old.pdf" the report goes to: a
// file of that name is replaced only when the user says so.
TEST_F(RateExportsTest, ANameWithoutPdfThatMeetsAFileAsksBeforeReplacingIt) {
    const std::string existing = pdfPath("old.pdf");
    // No comes first and must leave the file alone, Yes must replace it. The file is written anew
    // in each pass, so neither depends on the other.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        { std::ofstream(existing) << "keep me"; }
        // Cuts off the four characters of ".pdf", so the dialog returns a path ending in "old"
        // while the file on disk is "old.pdf".
        chosenFile = existing.substr(0, existing.size() - 4);
        // The answers are used up in order: print the report, save it as a PDF instead, replace
        // the file.
        answers = {IDYES, IDYES, answer};
        openEditor();
        editor->cmdPrintReport()->click();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[2].text, existing + " already exists.\n\nDo you want to replace it?");
        // MB_DEFBUTTON2 makes No the default button, so pressing Enter without reading keeps the
        // existing file.
        EXPECT_EQ(boxes[2].flags, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        if (answer == IDNO) {
            std::ifstream in(existing);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
        } else {
            // The old content was plain text, so lines that read back as a PDF show that the file
            // was replaced.
            EXPECT_FALSE(PdfTextLines(existing).empty()) << "the report was not written";
        }
        // After either answer nothing may lie under the bare name: the ending is added before the
        // file is looked up and written.
        EXPECT_FALSE(std::filesystem::exists(*chosenFile));
    }
}

TEST_F(RateExportsTest, UnwritablePdfIsReportedAndLeavesNoFile) {
    // The folder does not exist, so the file cannot be created. The failure comes only after the
    // dialog, which makes the error the third box.
    chosenFile = winDir() + "/no-such-folder/report.pdf";
    openEditor();
    editor->cmdPrintReport()->click();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].title, "File I/O Error");
    EXPECT_NE(boxes[2].text.find("An error has occured or you have canceled printing."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(*chosenFile));
}

// The command line against its window counterpart: the same text, the same files.

TEST_F(RateExportsTest, ExportPrintsWhatCopyPutsOnTheClipboard) {
    openEditor();
    editor->cmdCopy()->click();
    editor->cmdCancel()->click();
    ProgramRun run = RunMoneta({QStringLiteral("--export")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The program's day is the machine's, the window's the test's: the date field aside,
    // the texts are the same.
    const auto withoutDate = [](std::string text) {
        // The date is the first field of the second line, so it runs from just after the first
        // CRLF to the next TAB. Of "\r\n14 March 2026\t1.28" this leaves "\r\n\t1.28", with the
        // TAB kept so that the number of fields still counts.
        const size_t at = text.find("\r\n") + 2;
        return text.erase(at, text.find('\t', at) - at);
    };
    EXPECT_EQ(withoutDate(run.out), withoutDate(clipboard));
    const size_t dateAt = run.out.find("\r\n") + 2;
    // The date left out of the comparison must at least read as a date.
    EXPECT_TRUE(moneta::DateValue(run.out.substr(dateAt, run.out.find('\t', dateAt) - dateAt)));
}

TEST_F(RateExportsTest, ReportFileHasTheLinesOfThePrintedReport) {
    chosenFile = pdfPath("window.pdf");
    openEditor();
    editor->cmdPrintReport()->click();
    editor->cmdCancel()->click();
    ProgramRun run =
        RunMoneta({QStringLiteral("--report"), QString::fromStdString(pdfPath("cli.pdf"))});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> window = PdfTextLines(pdfPath("window.pdf"));
    std::vector<std::string> cli = PdfTextLines(pdfPath("cli.pdf"));
    // Equal lengths keep cli[i] within range in the loop below.
    ASSERT_EQ(window.size(), cli.size());
    // Two reports that could not be read would both be empty and so compare as equal; this check
    // rules that out.
    ASSERT_GT(window.size(), 20u);
    for (size_t i = 0; i < window.size(); ++i) {
        if (window[i].find("Report Generated on") != std::string::npos) continue;  // the clock
        EXPECT_EQ(cli[i], window[i]) << "line " << i;
    }
}

TEST_F(RateExportsTest, ReportToAnUnwritablePlaceIsRefused) {
    ProgramRun run = RunMoneta(
        {QStringLiteral("--report"), QString::fromStdString(winDir() + "/missing/r.pdf")});
    // A failed write ends with 1. A command line that makes no sense ends with 2, as the table of
    // refused cases further down shows.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write the report"), std::string::npos) << run.err;
}

TEST_F(RateExportsTest, RatesPrintsTheTableAsTheEditorShowsIt) {
    openEditor();
    ProgramRun run = RunMoneta({QStringLiteral("--rates")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    ASSERT_EQ(lines.size(), 14u);
    for (int i = 0; i < moneta::kCurrencyCount; ++i) {
        // Split drops an empty last field, so a currency without a ticker would give three fields
        // instead of four. The line feed put back here keeps the fourth field from being empty,
        // and the ticker below is compared with it attached.
        const std::vector<std::string> fields = Split(lines[i] + "\n", '\t');
        ASSERT_EQ(fields.size(), 4u) << lines[i];
        EXPECT_EQ(fields[0], std::to_string(i));
        EXPECT_EQ(fields[1], editor->lblCurrencyName(i)->text().toStdString());
        EXPECT_EQ(fields[2], editor->txtRateInput(i)->text().toStdString());
        EXPECT_EQ(fields[3], Book()[i].Ticker + "\n");
    }
}

TEST_F(RateExportsTest, SetRateSavesTheFileTheEditorsOkSaves) {
    const std::string cliDir = winDir() + "/cli";
    std::filesystem::create_directory(cliDir);
    // Copied before the window saves anything, so both sides start from the same bytes.
    std::filesystem::copy_file(iniPath(), cliDir + "/moneta.ini");
    // The window: 110.25 typed into the yen's box, OK, Yes, Yes.
    openEditor();
    typeRate(8, "110.25");
    editor->cmdOK()->click();
    // The command line on a copy of the same file, on the same day.
    qputenv("TAZU_WINDIR", QByteArray::fromStdString(cliDir));
    moneta::SetTodaySource({});
    ProgramRun run =
        RunMoneta({QStringLiteral("--set-rate"), QStringLiteral("8"), QStringLiteral("110.25")});
    // Set back before the first ASSERT, because a failing ASSERT leaves the test at once and the
    // variable would go on pointing at the copy.
    qputenv("TAZU_WINDIR", QByteArray::fromStdString(winDir()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string windowFile = FileText(iniPath());
    std::string cliFile = FileText(cliDir + "/moneta.ini");
    // Both saved today's date; the window's today is the test's.
    const std::string cliDate =
        moneta::GetSetting(cliDir + "/moneta.ini", "Moneta", "Last Rate Change");
    // "14 March 2026" is 13 characters long. Only the saved day is swapped for the program's;
    // everything else, order and line ends included, must match byte for byte.
    windowFile.replace(windowFile.find("14 March 2026"), 13, cliDate);
    EXPECT_EQ(cliFile, windowFile);
}

TEST_F(RateExportsTest, RelativeSavesTheFileTheDialogSaves) {
    const std::string cliDir = winDir() + "/cli";
    std::filesystem::create_directory(cliDir);
    std::filesystem::copy_file(iniPath(), cliDir + "/moneta.ini");
    // Changes the file in the test's own directory, so the copy for the command line has to be
    // made before this call.
    moneta::RebaseResult result =
        moneta::ApplyRelativeCurrency(Book(), 1);  // the dialog's OK after Yes
    ASSERT_EQ(result, moneta::RebaseResult::kDone);
    qputenv("TAZU_WINDIR", QByteArray::fromStdString(cliDir));
    ProgramRun run = RunMoneta({QStringLiteral("--relative"), QStringLiteral("1")});
    qputenv("TAZU_WINDIR", QByteArray::fromStdString(winDir()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // No date is swapped here, unlike in the test of the set rate: a day stored by either side
    // would make the files differ.
    EXPECT_EQ(FileText(cliDir + "/moneta.ini"), FileText(iniPath()));
    // Again: already the relative currency.
    qputenv("TAZU_WINDIR", QByteArray::fromStdString(cliDir));
    // Works on the copy that the first run has already changed, so slot 1 is now the relative
    // currency. That is no error: the code is 0, and the note goes to the error output.
    run = RunMoneta({QStringLiteral("--relative"), QStringLiteral("1")});
    qputenv("TAZU_WINDIR", QByteArray::fromStdString(winDir()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("No changes were made to relative currency."), std::string::npos);
}

TEST_F(RateExportsTest, SetRateRefusesWhatTheEditorRefuses) {
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Code 1 is for a command that reads well but breaks a rule of the rates, code 2 for one that
    // cannot be understood. 50000 itself is already refused. Slot 13 exists but is the relative
    // currency, while 14 lies just past the last slot.
    const Case cases[] = {
        {"AtTheLimit", {"--set-rate", "8", "50000"}, 1, "greater than 50,000 units per US Dollars"},
        {"RelativeCurrencysOwn", {"--set-rate", "13", "2"}, 1, "relative currency to itself"},
        {"Negative", {"--set-rate", "8", "-2"}, 2, "is no rate"},
        {"Exponent", {"--set-rate", "8", "1e3"}, 2, "is no rate"},
        {"TwoPoints", {"--set-rate", "8", "1.2.3"}, 2, "is no rate"},
        {"SlotOutside", {"--set-rate", "14", "2"}, 2, "slot number from 0 to 13"},
        {"ValueMissing", {"--set-rate", "8"}, 2, "needs a slot number N and a VALUE"},
        {"RelativeOutside", {"--relative", "14"}, 2, "slot number from 0 to 13"},
        {"TwoModes", {"--rates", "--export"}, 2, "choose one of the modes"},
    };
    const std::string before = FileText(iniPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = RunMoneta(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Refusals go to the error output only, so a script that reads the standard output gets
        // nothing it could take for a result.
        EXPECT_TRUE(run.out.empty());
    }
    // Compared once after all the cases: not one of the refused commands may have touched the
    // settings.
    EXPECT_EQ(FileText(iniPath()), before);
}

}  // namespace
}  // namespace moneta_test
