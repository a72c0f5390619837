// SPDX-License-Identifier: GPL-3.0-or-later
// The update from reference rates:
//   - `moneta --update --source FILE` with the sample file, as a whole process,
//     each run starting from the default rates so it really saves;
//   - in this process, from a loopback HTTP server: request, download, check,
//     plan and saved rates.
//
//   bench_reference_update [RUNS]     (default 30; medians are printed)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <variant>
#include <vector>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/internet_update.h"
#include "app/core/update_save.h"
#include "app/internet/rate_download.h"
#include "tests/support/http_test_server.h"

namespace {

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper
// middle value: 30 samples give index 15, the 16th smallest.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A file that cannot be opened and an empty one both give an empty array, which main takes as a
// sign that no settings file was made.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so nothing of a longer earlier text remains. The file is
// closed on return, before a caller goes on to start a process that reads it.
void WriteAll(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number counts as 0 and is raised to 1, so both loops take at least one
    // sample.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir dir;
    // Set before the first child starts and before StartUp runs here, as child processes inherit
    // this environment.
    qputenv("TAZU_WINDIR", dir.path().toUtf8());
    // With a proxy set in the environment, the loopback request could be sent there instead of
    // straight to the local server.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        qunsetenv(proxy);
    const QString program = QCoreApplication::applicationDirPath() + "/moneta";
    const QString sample = MONETA_SAMPLE_RATES;
    const QString ini = dir.path() + "/moneta.ini";

    // An untimed run makes the settings file; its bytes are kept as the starting state that every
    // timed run is reset to.
    QProcess first;
    first.start(program, {"--convert", "1"});
    first.waitForFinished();
    const QByteArray defaults = ReadAll(ini);
    if (defaults.isEmpty()) {
        std::fprintf(stderr, "bench_reference_update: %s made no settings file\n",
                     qPrintable(program));
        return 1;
    }

    std::vector<double> processMs;
    for (int i = 0; i < runs; ++i) {
        // Restored before the clock starts: otherwise the second run would begin with the rates
        // the first one saved.
        WriteAll(ini, defaults);
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(program, {"--update", "--source", sample});
        process.waitForFinished();
        // Read before the exit code is checked, so only start to finish counts; 2,500,000 ns
        // become 2.5 ms.
        processMs.push_back(clock.nsecsElapsed() / 1e6);
        if (process.exitCode() != 0) {
            std::fprintf(stderr, "bench_reference_update: moneta exited %d: %s\n",
                         process.exitCode(), process.readAllStandardError().constData());
            return 1;
        }
    }
    std::printf("update from file (whole process): %.1f ms median of %d\n", Median(processMs),
                runs);

    moneta_test::HttpTestServer server;
    server.route("/daily.xml", moneta_test::HttpRoute{200, ReadAll(sample)});
    const QUrl url(QString::fromLatin1(server.url("/daily.xml")));
    std::vector<double> serverMs;
    for (int i = 0; i < runs; ++i) {
        WriteAll(ini, defaults);
        moneta::CurrencyBook book;
        // The book is loaded anew from the restored file, outside the measured time.
        moneta::StartUp(book);
        QElapsedTimer clock;
        clock.start();
        moneta::DownloadResult result = moneta::DownloadRatesFile(url, 5000);
        auto plan = moneta::PlanReferenceUpdate(moneta::DefaultRateSource(), book,
                                                result.body.toStdString());
        // Checking the variant here keeps the std::get calls below from throwing.
        if (!result.ok || !std::holds_alternative<moneta::ReferencePlan>(plan)) {
            std::fprintf(stderr, "bench_reference_update: the download failed: %s\n",
                         result.error.c_str());
            return 1;
        }
        // The plan goes into the book first, because SaveUpdatedRates is given only the book.
        moneta::ApplyReferencePlan(book, std::get<moneta::ReferencePlan>(plan));
        moneta::SaveUpdatedRates(book);
        moneta::SaveUpdateDate(book.file, std::get<moneta::ReferencePlan>(plan).date);
        serverMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("update from a local server (request to saved rates): %.1f ms median of %d\n",
                Median(serverMs), runs);
    return 0;
}
