// SPDX-License-Identifier: GPL-3.0-or-later
// The download of a rates file over Qt Network, in a library of its own: the
// program loads it only when the update's source is a web address.
#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <memory>

#include "app/download_entry.h"
#include "app/internet/rate_download.h"

extern "C" __attribute__((visibility("default"))) bool MonetaDownloadRates(
    const char* url, int timeoutMs, std::int64_t maxBytes, std::string* body, std::string* error) {
    // The download waits in a local event loop, which needs an application.
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "moneta";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    moneta::DownloadResult result =
        moneta::DownloadRatesFile(QUrl(QString::fromUtf8(url)), timeoutMs, {}, maxBytes);
    if (!result.ok) {
        *error = result.error;
        return false;
    }
    *body = result.body.toStdString();
    return true;
}
