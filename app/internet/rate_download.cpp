#include "app/internet/rate_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace moneta {

namespace {

constexpr int kDefaultTimeoutMs = 30000;
constexpr int kMaxRedirects = 8;

std::string Text(const QString& s) {
    return s.toStdString();
}

std::string Seconds(int ms) {
    return std::to_string((ms + 999) / 1000);
}

// The sentence for a failed reply, from what Qt says went wrong.
std::string ReplyError(QNetworkReply& reply, const QUrl& url) {
    const std::string host = Text(url.host());
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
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
            return "The rates address redirects from a secure to an insecure address; not followed.";
        case QNetworkReply::SslHandshakeFailedError:
            return "The secure connection to " + host + " failed: " + Text(reply.errorString());
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return "The proxy could not be used: " + Text(reply.errorString());
        default:
            return "The rates could not be downloaded from " + host + ": " + Text(reply.errorString());
    }
}

}  // namespace

RateDownload::RateDownload(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (reply_) reply_->abort();
    });
}

RateDownload::~RateDownload() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void RateDownload::start(const QUrl& url, int timeoutMs, std::int64_t maxBytes) {
    url_ = url;
    maxBytes_ = maxBytes;
    timeoutMs_ = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
    cancelled_ = timedOut_ = tooLarge_ = false;
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) {
        QTimer::singleShot(0, this, [this] {
            fail("The rates address \"" + Text(url_.toString()) + "\" is no http or https address.");
        });
        return;
    }
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Moneta"));
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > maxBytes_ || total > maxBytes_) {
            tooLarge_ = true;
            reply_->abort();
            return;
        }
        emit progress(received, total);
    });
    connect(reply_, &QNetworkReply::finished, this, &RateDownload::onFinished);
    deadline_.start(timeoutMs_);
}

void RateDownload::cancel() {
    cancelled_ = true;
    if (reply_) reply_->abort();
}

void RateDownload::onFinished() {
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    if (cancelled_) return fail("The download was cancelled.");
    if (timedOut_)
        return fail("No complete answer from the rates server " + Text(url_.host()) + " within " +
                    Seconds(timeoutMs_) + " seconds.");
    if (tooLarge_) return fail("The answer from " + Text(url_.host()) + " is too large to be a rates file.");
    if (reply->error() != QNetworkReply::NoError) return fail(ReplyError(*reply, url_));
    DownloadResult result;
    result.ok = true;
    result.body = reply->readAll();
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
    QObject::connect(&download, &RateDownload::finished, &loop,
                     [&](const DownloadResult& r) {
                         result = r;
                         loop.quit();
                     });
    if (progress) QObject::connect(&download, &RateDownload::progress, &loop, progress);
    download.start(url, timeoutMs, maxBytes);
    loop.exec();
    return result;
}

}  // namespace moneta
