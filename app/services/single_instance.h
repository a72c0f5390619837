// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy of the program per desktop session.
//
// The first copy listens on a local socket in the session directory (mode 0700,
// so only this user reaches it). A later copy finds it listening, asks it to
// come to the front and ends. A lock file around the check keeps two copies
// started at the same moment from both becoming the first. A socket left by a
// copy that crashed is taken over.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace moneta {

/// The single-instance guard of one program.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    /// serverName: the socket path; DefaultServerName() for moneta.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    /// The socket path of moneta in this session ("<session directory>/moneta.instance").
    static QString DefaultServerName();

    /// Becomes the running copy and returns true; when another copy runs, asks it
    /// to come to the front and returns false. When the socket cannot be made
    /// at all the program still runs (true), only without the guard.
    bool Claim();

    /// True once Claim made this the listening copy.
    bool IsListening() const { return server_.isListening(); }

  signals:
    /// A later copy asked this one to come to the front.
    void activationRequested();

  private:
    bool AskRunningCopy();
    void Listen();
    void OnNewConnection();

    QString name_;
    QLocalServer server_;
};

}  // namespace moneta
