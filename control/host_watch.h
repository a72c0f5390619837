// SPDX-License-Identifier: GPL-3.0-or-later
// Watching the server host: an application that posts its writes (Block false)
// waits for Complete, so a host that dies must not leave it waiting for ever.
// After a posted write the control window checks once a second whether the host
// still exists; when it has gone, the control forgets it and raises Complete
// (if it is not blocking), after which LastError reads kHostGoneError.
#pragma once

#include "include/tazuv.h"
#include "platform/types.h"

namespace tazuv {

/// The timer of the control window that watches the host.
constexpr UINT kHostWatchTimer = 0x7A01;
constexpr UINT kHostWatchPeriodMs = 1000;

/// Starts watching the host of the instance (needs its control window); a running
/// watch goes on as it is.
void WatchHost(tagTAZUCLI* lpTazuCli);
/// Forgets the host: no message goes to its window handle again.
void ForgetHost(tagTAZUCLI* lpTazuCli);
/// The watch timer fired: true when the host is gone (it has then been
/// forgotten and the watch stopped), so the caller raises Complete.
bool HostWatchFired(tagTAZUCLI* lpTazuCli);
/// Stops watching (the control window goes).
void StopWatchingHost(tagTAZUCLI* lpTazuCli);

}  // namespace tazuv
