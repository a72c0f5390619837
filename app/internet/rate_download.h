// SPDX-License-Identifier: GPL-3.0-or-later
// Downloading the reference-rate file over HTTP(S).
//
// Uses the system's proxy settings, follows redirects that are no less safe
// than the request (never https to http), and gives up after its own time-out
// or when the answer grows beyond any plausible rates file. Every failure
// comes back as one sentence for the user; nothing is retried behind their back.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <string>

#include "app/core/internet_update.h"  // kMaxRatesFileBytes

class QNetworkAccessManager;
class QNetworkReply;

namespace moneta {

/// The outcome of one download: the body, or a message saying why there is none.
struct DownloadResult {
    bool ok = false;
    QByteArray body;
    std::string error;
};

/// One download at a time; start() again only after finished.
class RateDownload : public QObject {
    Q_OBJECT

  public:
    explicit RateDownload(QObject* parent = nullptr);
    ~RateDownload() override;

    /// Starts fetching url; finished() comes exactly once, after at most
    /// timeoutMs of waiting (0 or less: 30 s). An answer beyond maxBytes is
    /// given up as too large.
    void start(const QUrl& url, int timeoutMs, std::int64_t maxBytes = kMaxRatesFileBytes);
    /// Ends a running download; finished() reports it as cancelled.
    void cancel();

  signals:
    /// Bytes received so far and the total the server announced (-1: unknown).
    void progress(qint64 received, qint64 total);
    void finished(const moneta::DownloadResult& result);

  private:
    void onReadyRead();
    /// Moves what reply holds into body_; false past the size limit.
    bool takeBody(QNetworkReply& reply);
    /// Ends the download as too large: finished() at once, the reply let go of.
    void giveUpTooLarge();
    void onFinished();
    void fail(const std::string& error);

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;  // what has been read of the answer so far
    QTimer deadline_;
    QUrl url_;
    int timeoutMs_ = 0;
    std::int64_t maxBytes_ = kMaxRatesFileBytes;
    bool cancelled_ = false;
    bool timedOut_ = false;
};

/// Downloads url and waits for it in a local event loop (for the command line;
/// needs a QCoreApplication). progress, when given, is told as bytes arrive.
DownloadResult DownloadRatesFile(const QUrl& url, int timeoutMs,
                                 const std::function<void(qint64, qint64)>& progress = {},
                                 std::int64_t maxBytes = kMaxRatesFileBytes);

}  // namespace moneta
