// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTP server on 127.0.0.1 for tests of downloads: each path answers
// as its route says (a file, an error status, a redirect, silence, a slow
// trickle). It runs on the test's own event loop, so a test waiting for a
// download (or for a child process) keeps it serving.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <memory>
#include <utility>

class QTcpSocket;

namespace moneta_test {

/// How one path answers.
struct HttpRoute {
    HttpRoute(int status = 200, QByteArray body = {}, QByteArray contentType = "text/xml",
              QByteArray location = {}, bool silent = false, int chunkDelayMs = 0,
              int chunkBytes = 64)
        : status(status),
          body(std::move(body)),
          contentType(std::move(contentType)),
          location(std::move(location)),
          silent(silent),
          chunkDelayMs(chunkDelayMs),
          chunkBytes(chunkBytes) {}

    int status;
    QByteArray body;
    QByteArray contentType;
    QByteArray location;  ///< set: answers with this Location header (use status 301/302)
    bool silent;          ///< accepts the request and never answers
    int chunkDelayMs;     ///< > 0: the body goes out in chunks of chunkBytes, this far apart
    int chunkBytes;
    QByteArray contentEncoding;  ///< set: sent as the Content-Encoding header (body as given)
    /// > 0: instead of body, this many bytes of filler as fast as the client
    /// takes them, with no Content-Length (the answer ends when the socket closes)
    qint64 streamBytes = 0;
};

class HttpTestServer : public QObject {
  public:
    HttpTestServer();
    ~HttpTestServer() override;

    /// Serves path (with its leading slash) as route says.
    void route(const QByteArray& path, const HttpRoute& route);
    /// "http://127.0.0.1:PORT" + path.
    QByteArray url(const QByteArray& path) const;
    /// Requests served so far (each counted when its request line arrived).
    int requests() const { return requests_; }
    /// Bytes of body the client took so far on paths with streamBytes.
    qint64 streamedBytes() const { return *streamed_; }

  private:
    void onConnection();
    void answer(QTcpSocket* socket, const QByteArray& path);
    void stream(QTcpSocket* socket, qint64 total);

    QTcpServer server_;
    QMap<QByteArray, HttpRoute> routes_;
    QList<QPointer<QTcpSocket>> silent_;
    int requests_ = 0;
    std::shared_ptr<qint64> streamed_ = std::make_shared<qint64>(0);
};

}  // namespace moneta_test
