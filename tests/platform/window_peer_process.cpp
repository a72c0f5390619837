// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/platform/window_peer_process.h"

#include "platform/window.h"
#include "tests/support/temp_session.h"

namespace {
// Bounds for a failing start or stop; a working peer needs a small part of them.
constexpr int kStartMs = 5000;
constexpr int kStopMs = 5000;
}  // namespace

QString PeerProgram() {
    return QString::fromStdString(BuiltBinary("platform_window_peer"));
}

PeerProcess::PeerProcess(const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(PeerProgram(), arguments);
    if (!process_.waitForStarted(kStartMs)) return;
    // Output may come in pieces, so this waits for a whole line. The bound applies to each wait; a
    // peer that ends or stays silent stops the loop.
    while (!process_.canReadLine() && process_.waitForReadyRead(kStartMs)) {
    }
    QByteArray line = process_.readLine().trimmed();
    // Any other output leaves hwnd_ at 0, which callers read as a failed start.
    if (line.startsWith("hwnd ")) hwnd_ = HWND(line.mid(5).toUInt());
}

PeerProcess::~PeerProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    if (hwnd_) PostMessage(hwnd_, WM_CLOSE, 0, 0);
    if (!process_.waitForFinished(kStopMs)) Kill();
}

void PeerProcess::Kill() {
    process_.kill();
    process_.waitForFinished(kStopMs);
}

bool PeerProcess::WaitForExit() {
    // waitForFinished returns false for a process that has already ended, so the state is checked
    // first.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(kStopMs);
}
