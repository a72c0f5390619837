// SPDX-License-Identifier: GPL-3.0-or-later
// The main window started on the default table, with scripted answers for the
// message boxes, the clipboard, the printer and the file dialog, for the tests
// of the rate editor and the relative-currency dialog.
#pragma once

#include <QProcess>
#include <QPushButton>
#include <deque>
#include <optional>

#include "app/core/dates.h"
#include "app/rates/frm_rates.h"
#include "app/rates/rate_box.h"
#include "app/services/clipboard.h"
#include "app/services/file_dialog.h"
#include "app/services/printer.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {

/// The day every editor test runs on.
inline moneta::Date TestToday() {
    using namespace std::chrono;
    return sys_days(year(2026) / March / 14);
}

class RateEditorTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetMessageBoxAnswerer([this](const std::string& text, const std::string& title, UINT f) {
            boxes.push_back({text, title, f});
            if (answers.empty()) return IDYES;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        moneta::SetTodaySource([] { return TestToday(); });
        moneta::SetClipboardService([this](const std::string& text) { clipboard = text; });
        moneta::SetPrinterService({[this] { return printerInstalled; },
                                   [this](const std::vector<moneta::PdfLine>& lines, int) {
                                       printed = lines;
                                       return printSucceeds;
                                   }});
        moneta::SetFileDialogService(
            [this](bool save, const std::string& title, const std::string&, const std::string&) {
                dialogs.push_back({save, title});
                return chosenFile;
            });
        start();
    }

    void TearDown() override {
        editor.reset();
        moneta::SetTodaySource({});
        moneta::SetClipboardService({});
        moneta::SetPrinterService({});
        moneta::SetFileDialogService({});
        MainWindowTest::TearDown();
    }

    /// Opens the editor (shown, not run modally, so the test can drive it).
    moneta::frmRates& openEditor() {
        editor = std::make_unique<moneta::frmRates>(window->Book(), window.get());
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        boxes.clear();
        return *editor;
    }

    /// Types text at the end of box i, key by key, as the user would.
    void typeRate(int i, const QString& text, bool replace = true) {
        moneta::RateBox* box = editor->txtRateInput(i);
        box->setFocus();
        if (replace)
            box->selectAll();
        else
            box->end(false);
        QTest::keyClicks(box, text);
    }

    struct AskedDialog {
        bool save;
        std::string title;
    };

    std::deque<int> answers;  // the message boxes' answers in turn; IDYES when none is left
    std::string clipboard;
    bool printerInstalled = false;
    bool printSucceeds = true;
    std::vector<moneta::PdfLine> printed;
    std::optional<std::string> chosenFile;
    std::vector<AskedDialog> dialogs;
    std::unique_ptr<moneta::frmRates> editor;
};

}  // namespace moneta_test

namespace moneta_test {

/// The text pdftotext reads from the PDF file at path, layout kept, one entry per line.
inline std::vector<std::string> PdfTextLines(const std::string& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    std::vector<std::string> lines;
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

}  // namespace moneta_test
