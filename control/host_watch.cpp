#include "control/host_watch.h"

#include "platform/window.h"

namespace tazuv {

void WatchHost(tagTAZUCLI* cli) {
    if (cli && cli->hCtlWnd) SetTimer(cli->hCtlWnd, kHostWatchTimer, kHostWatchPeriodMs);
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
    if (cli && cli->hCtlWnd) KillTimer(cli->hCtlWnd, kHostWatchTimer);
}

}  // namespace tazuv
