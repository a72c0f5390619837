// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: this process's message queue and the waits of its loops.
#pragma once

#include "platform/types.h"

namespace plat {

/// Appends a posted message (time stamped now) and wakes waiting loops.
/// fromTimer marks a WM_TIMER made by a timer, so the timer knows when it left the queue.
void QueueMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool fromTimer = false);
/// Drops every queued message for hwnd.
void DropQueuedMessages(HWND hwnd);
/// Drops the timer-made WM_TIMER of (hwnd, id), if one waits.
void DropTimerMessage(HWND hwnd, UINT id);
/// Wakes loops waiting for activity (a message arrived, a timer fell due).
void WakeWaitingLoops();
/// A message sent from another process was served: wakes the bounded waits,
/// whose callers look again at what they wait for. GetMessage sleeps on: a sent
/// message is never its result, and what the procedure posted wakes it anyway.
void WakeWaitsAfterServedSend();

/// Marks a running platform loop call; while one runs, Qt's loop does not
/// dispatch queued messages on its own.
class LoopScope {
  public:
    LoopScope();
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};

}  // namespace plat
