// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/internet/rate_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace moneta {

namespace {

// Fetches one URL at a time and tells the outcome through the finished signal. start sends the
// request and arms the deadline; body_ then grows through takeBody, called as bytes arrive and
// once more at the end. cancel and the deadline only set a flag and abort the reply, and
// onFinished turns the flag into the message. An answer past the size limit leaves by
// giveUpTooLarge instead, which cuts the reply off first so that onFinished cannot report a second
// time. DownloadRatesFile wraps all this in an event loop for callers that wait.
constexpr int kDefaultTimeoutMs = 30000;
constexpr int kMaxRedirects = 8;

std::string Text(const QString& s) {
    return s.toStdString();
}

// Rounds up, so that a short time-out is never told as 0 seconds: 1500 ms gives 2, 30000 ms gives
// 30.
std::string Seconds(int ms) {
    return std::to_string((ms + 999) / 1000);
}

std::string TooLargeMessage(const QUrl& url) {
    return "The answer from " + Text(url.host()) + " is too large to be a rates file.";
}

// The sentence for a failed reply, from what Qt says went wrong.
std::string ReplyError(QNetworkReply& reply, const QUrl& url) {
    const std::string host = Text(url.host());
    // The status is 0 when no HTTP answer came at all, so such failures go on to the switch. It is
    // looked at first because Qt also sets an error code for answers of 400 and above, and the
    // server's own status and reason say more.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return "The rates server " + host + " answered HTTP " + std::to_string(status) +
               (reason.isEmpty() ? "" : " " + Text(reason)) + ".";
    }
    switch (reply.error()) {
        case QNetworkReply::HostNotFoundError:
            return "The rates server " + host +
                   " could not be found. Check the network connection and the address.";
        case QNetworkReply::ConnectionRefusedError:
            return "The rates server " + host + " refused the connection.";
        case QNetworkReply::TooManyRedirectsError:
            return "The rates address " + Text(url.toString()) + " redirects in a loop.";
        case QNetworkReply::InsecureRedirectError:
            return "The rates address redirects from a secure to an insecure address; not "
                   "followed.";
        case QNetworkReply::SslHandshakeFailedError:
            return "The secure connection to " + host + " failed: " + Text(reply.errorString());
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return "The proxy could not be used: " + Text(reply.errorString());
        default:
            break;
    }
    // Qt names an answer it cannot unpack without saying why: a damaged
    // stream, or one that unpacks to far more than it holds (its own check).
    if (reply.errorString().startsWith(QLatin1String("Decompression failed")))
        return "The answer from " + host +
               " is packed (compressed) and cannot be unpacked: it is damaged, or it unpacks "
               "to far more than any rates file (a compression bomb).";
    return "The rates could not be downloaded from " + host + ": " + Text(reply.errorString());
}

}  // namespace

RateDownload::RateDownload(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // This holds for the whole application, not only for this manager.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    deadline_.setSingleShot(true);
    // The flag is set before the abort because the abort makes the reply finish, and onFinished
    // reads the flag to tell a time-out from a network error.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (reply_) reply_->abort();
    });
}

RateDownload::~RateDownload() {
    // Disconnected first, so that the abort does not call back into an object being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void RateDownload::start(const QUrl& url, int timeoutMs, std::int64_t maxBytes) {
    url_ = url;
    maxBytes_ = maxBytes;
    timeoutMs_ = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
    cancelled_ = timedOut_ = false;
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) {
        // Reported from the event loop, not from within start: DownloadRatesFile enters its loop
        // only after start returns, and a quit sent before that would be lost and leave it
        // waiting.
        QTimer::singleShot(0, this, [this] {
            fail(url_.isValid()
                     ? "The rates address \"" + Text(url_.toString()) +
                           "\" is no http or https address."
                     : "The rates address is not usable: " + Text(url_.errorString()) + ".");
        });
        return;
    }
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Moneta"));
    body_.clear();
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &RateDownload::onReadyRead);
    // An announced total over the limit ends the download before the body has come in. An unknown
    // total is -1 and never trips this test; the bytes received are then what counts.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > maxBytes_ || total > maxBytes_) return giveUpTooLarge();
        emit progress(received, total);
    });
    connect(reply_, &QNetworkReply::finished, this, &RateDownload::onFinished);
    deadline_.start(timeoutMs_);
}

void RateDownload::cancel() {
    cancelled_ = true;
    if (reply_) reply_->abort();
}

void RateDownload::onReadyRead() {
    if (reply_ && !takeBody(*reply_)) giveUpTooLarge();
}

void RateDownload::giveUpTooLarge() {
    // Called from the reply's own signals: the reply is let go of here and
    // aborted once it has returned (an abort inside its unpacking of a
    // compressed answer never finishes), and the outcome is told at once.
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    reply->deleteLater();
    fail(TooLargeMessage(url_));
}

// Reads at most one byte past the limit, which is enough to notice the excess without storing
// more. With a limit of 1000 and 900 bytes held, up to 101 are read: 1000 in all still pass, 1001
// do not.
bool RateDownload::takeBody(QNetworkReply& reply) {
    // Counted as it arrives (unpacked, when the server packed it): the
    // progress signal comes too seldom to stop a fast, endless answer in time.
    body_ += reply.read(maxBytes_ + 1 - body_.size());
    if (body_.size() <= maxBytes_) return true;
    body_.clear();
    return false;
}

void RateDownload::onFinished() {
    deadline_.stop();
    // reply_ is emptied first, so that a slot of finished can already call start again. The reply
    // itself stays usable below, as deleteLater waits for the event loop.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // Both flags come before the reply's error: an aborted reply carries an error too, and would
    // otherwise be told as a failed download.
    if (cancelled_) return fail("The download was cancelled.");
    if (timedOut_)
        return fail("No complete answer from the rates server " + Text(url_.host()) + " within " +
                    Seconds(timeoutMs_) + " seconds.");
    if (reply->error() != QNetworkReply::NoError) return fail(ReplyError(*reply, url_));
    // Takes what arrived after the last readyRead; the limit holds for this rest as well.
    if (!takeBody(*reply)) return fail(TooLargeMessage(url_));
    DownloadResult result;
    result.ok = true;
    result.body = std::move(body_);
    body_.clear();
    emit finished(result);
}

void RateDownload::fail(const std::string& error) {
    DownloadResult result;
    result.error = error;
    emit finished(result);
}

DownloadResult DownloadRatesFile(const QUrl& url, int timeoutMs,
                                 const std::function<void(qint64, qint64)>& progress,
                                 std::int64_t maxBytes) {
    RateDownload download;
    DownloadResult result;
    QEventLoop loop;
    // Connected before start, with result outliving the loop it is filled in.
    QObject::connect(&download, &RateDownload::finished, &loop, [&](const DownloadResult& r) {
        result = r;
        loop.quit();
    });
    if (progress) QObject::connect(&download, &RateDownload::progress, &loop, progress);
    download.start(url, timeoutMs, maxBytes);
    loop.exec();
    return result;
}

}  // namespace moneta
