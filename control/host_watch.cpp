// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/host_watch.h"

#include <set>

#include "platform/window.h"

namespace tazuv {
namespace {

// Control windows whose watch runs; a running watch is not restarted by every post.
std::set<HWND>& Watching() {
    static auto* windows = new std::set<HWND>;
    return *windows;
}

}  // namespace

void WatchHost(tagTAZUCLI* cli) {
    if (!cli || !cli->hCtlWnd || !Watching().insert(cli->hCtlWnd).second) return;
    SetTimer(cli->hCtlWnd, kHostWatchTimer, kHostWatchPeriodMs);
}

void ForgetHost(tagTAZUCLI* cli) {
    if (cli) cli->hTTY = 0;
}

bool HostWatchFired(tagTAZUCLI* cli) {
    if (cli->hTTY != 0 && IsWindow(cli->hTTY)) return false;
    ForgetHost(cli);
    StopWatchingHost(cli);
    return true;
}

void StopWatchingHost(tagTAZUCLI* cli) {
    if (!cli || !cli->hCtlWnd) return;
    Watching().erase(cli->hCtlWnd);
    KillTimer(cli->hCtlWnd, kHostWatchTimer);
}

}  // namespace tazuv
