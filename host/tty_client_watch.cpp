// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_client_watch.h"

#include "host/server_state.h"
#include "include/tazu.h"
#include "platform/session.h"
#include "platform/window.h"
#include "platform/winexec.h"

namespace {

// Ends a host whose client has gone, driven by a window timer. StartClientWatch arms it and
// CheckClient judges each tick; once the shutdown flag is set, ticks do nothing.
bool shutdownRequested = false;

}  // namespace

void NoteShutdownRequested() {
    shutdownRequested = true;
}

void StartClientWatch(HWND hWnd) {
    SetTimer(hWnd, kClientWatchTimer, kClientWatchPeriodMs);
}

bool IsClientGone(HWND hCli, pid_t starter) {
    // With a client window registered, the starter no longer counts.
    if (hCli != 0) return !IsWindow(hCli);
    return starter > 0 && !IsSessionProcessAlive(starter);
}

bool CheckClient(HWND hWnd) {
    if (shutdownRequested) return false;
    if (!IsClientGone(lpTazuGbl->hCli, GetStartingProcess())) return false;
    // Stopped first, so the timer raises no new ticks during the hang-up.
    KillTimer(hWnd, kClientWatchTimer);
    // As the client's own shutdown does: the call is ended before the port goes.
    if (lpTazuGbl->bIsConnected == 1) HANGUP(lpTazuGbl);
    PostMessage(hWnd, WM_CLOSE, 0, 0);
    return true;
}
