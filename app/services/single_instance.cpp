// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/single_instance.h"

#include <QLocalSocket>
#include <QLockFile>
#include <memory>

#include "platform/session.h"

namespace moneta {
namespace {

// Decides at start whether this process becomes the running copy or hands over to one already
// listening. Claim probes the socket by connecting to it and listens only when nobody answers. The
// listening copy then reads one line per connection and emits activationRequested when it is the
// restore request.
constexpr int kHandshakeMs = 2000;
constexpr char kRestoreRequest[] = "restore\n";

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
}

QString SingleInstance::DefaultServerName() {
    return QString::fromStdString(SessionDirectory()) + QStringLiteral("/moneta.instance");
}

bool SingleInstance::Claim() {
    // The lock lasts until Claim returns and so covers Listen too: a second starter waiting for it
    // then finds the socket already listening.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    // Held only for the moment of the check; a copy that hangs here does not stop the start.
    lock.tryLock(kHandshakeMs);
    if (AskRunningCopy()) return false;
    Listen();
    return true;
}

bool SingleInstance::AskRunningCopy() {
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (!probe.waitForConnected(kHandshakeMs)) return false;
    probe.write(kRestoreRequest);
    // The caller may end the process once Claim returns false, so the request is pushed out here
    // by blocking waits, without an event loop.
    probe.waitForBytesWritten(kHandshakeMs);
    probe.disconnectFromServer();
    if (probe.state() != QLocalSocket::UnconnectedState) probe.waitForDisconnected(kHandshakeMs);
    return true;
}

void SingleInstance::Listen() {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name_)) return;
    // Nobody answered on it, so the socket is left over from a copy that ended badly.
    QLocalServer::removeServer(name_);
    if (!server_.listen(name_))
        qWarning("moneta: cannot guard against a second copy: %s",
                 qPrintable(server_.errorString()));
}

void SingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Shared by both connected copies of the lambda and the direct call below, so one
        // connection raises at most one request.
        auto handled = std::make_shared<bool>(false);
        auto readRequest = [this, socket, handled] {
            if (*handled || !socket->canReadLine()) return;
            *handled = true;
            if (socket->readLine() == kRestoreRequest) emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The line may have arrived before readyRead was connected.
        readRequest();
    }
}

}  // namespace moneta
