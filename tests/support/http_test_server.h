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

class QTcpSocket;

namespace moneta_test {

/// How one path answers.
struct HttpRoute {
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "text/xml";
    QByteArray location{};  ///< set: answers with this Location header (use status 301/302)
    bool silent = false;   ///< accepts the request and never answers
    int chunkDelayMs = 0;  ///< > 0: the body goes out in chunks of chunkBytes, this far apart
    int chunkBytes = 64;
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

  private:
    void onConnection();
    void answer(QTcpSocket* socket, const QByteArray& path);

    QTcpServer server_;
    QMap<QByteArray, HttpRoute> routes_;
    QList<QPointer<QTcpSocket>> silent_;
    int requests_ = 0;
};

}  // namespace moneta_test
