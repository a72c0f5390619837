// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the peer program (window_peer.cpp) as a second process of the test's session.
#pragma once

#include <QProcess>
#include <QStringList>

#include "platform/types.h"

class PeerProcess {
  public:
    /// Starts the peer and waits (bounded) for the handle of its window.
    explicit PeerProcess(const QStringList& arguments = {});
    /// Closes the peer's window and waits for it to end; kills it if it does not.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /// The peer's main window, 0 if it did not start.
    HWND hwnd() const { return hwnd_; }
    /// The peer's process id.
    qint64 pid() const { return process_.processId(); }
    /// Kills the peer (SIGKILL) and waits until it is gone.
    void Kill();
    /// Waits (bounded) for the peer to end by itself; TRUE if it did.
    bool WaitForExit();

  private:
    QProcess process_;
    HWND hwnd_ = 0;
};

/// The peer program's path.
QString PeerProgram();
