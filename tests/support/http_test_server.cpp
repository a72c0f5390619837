// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/http_test_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace moneta_test {

// Listens on a loopback port picked by the system and answers requests from a table of routes
// keyed by path. Each accepted socket is read until its request headers are complete; answer then
// writes the response head and sends the body at once, in timed chunks or as topped-up filler, or
// leaves the request hanging. All of it runs in Qt slots, so nothing is served unless the owner's
// event loop is running.
HttpTestServer::HttpTestServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
}

HttpTestServer::~HttpTestServer() {
    // Silent requests still hold their connections open here. A QPointer is null once its socket
    // has been deleted after a disconnect, so those are skipped.
    for (const QPointer<QTcpSocket>& socket : silent_)
        if (socket) socket->abort();
}

void HttpTestServer::route(const QByteArray& path, const HttpRoute& route) {
    routes_[path] = route;
}

QByteArray HttpTestServer::url(const QByteArray& path) const {
    return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + path;
}

void HttpTestServer::onConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // A request can arrive in several pieces, so the buffer is shared with the slot and
        // outlives each readyRead.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            // "GET /a.xml HTTP/1.1" splits into three parts and part 1, "/a.xml", is the route
            // key. A query string stays in it and must be part of the route's path to match.
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            ++requests_;
            answer(socket, requestLine.size() > 1 ? requestLine[1] : QByteArray("/"));
        });
    }
}

void HttpTestServer::answer(QTcpSocket* socket, const QByteArray& path) {
    const HttpRoute route = routes_.value(path, HttpRoute{404, "not here", "text/plain"});
    if (route.silent) {
        silent_.append(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
    if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
    if (!route.contentEncoding.isEmpty())
        head += "Content-Encoding: " + route.contentEncoding + "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    // A streamed answer carries no length, so the client takes the closing of the connection as
    // its end.
    if (route.streamBytes <= 0)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.streamBytes > 0) return stream(socket, route.streamBytes);
    if (route.chunkDelayMs <= 0) {
        socket->write(route.body);
        socket->disconnectFromHost();
        return;
    }
    auto sent = std::make_shared<qsizetype>(0);
    auto* timer = new QTimer(socket);
    QPointer<QTcpSocket> guard(socket);
    // The first chunk goes out after one delay, not at once. A body of 150 bytes with chunkBytes
    // 64 goes out as 64, 64 and 22; sent then stands at 192, past the size, and the socket closes.
    QObject::connect(timer, &QTimer::timeout, socket, [guard, timer, sent, route] {
        if (!guard) return;
        guard->write(route.body.mid(*sent, route.chunkBytes));
        *sent += route.chunkBytes;
        if (*sent >= route.body.size()) {
            timer->stop();
            guard->disconnectFromHost();
        }
    });
    timer->start(route.chunkDelayMs);
}

void HttpTestServer::stream(QTcpSocket* socket, qint64 total) {
    // Topped up as the client takes it, so the server holds little of it and
    // what the client took is what it read (or what waits in its socket).
    static const QByteArray kFiller(64 * 1024, 'x');
    constexpr qint64 kQueued = 256 * 1024;
    auto left = std::make_shared<qint64>(total);
    QPointer<QTcpSocket> guard(socket);
    auto topUp = [guard, left] {
        if (!guard) return;
        // From an empty queue this writes up to four 64 KiB blocks, then waits for bytesWritten to
        // call it again.
        while (*left > 0 && guard->bytesToWrite() < kQueued) {
            const qint64 n = std::min<qint64>(*left, kFiller.size());
            guard->write(kFiller.constData(), n);
            *left -= n;
        }
        if (*left == 0 && guard->bytesToWrite() == 0) guard->disconnectFromHost();
    };
    auto streamed = streamed_;
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [streamed, topUp](qint64 n) {
        *streamed += n;
        topUp();
    });
    topUp();
}

}  // namespace moneta_test
