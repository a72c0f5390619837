// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the timers of this process.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace plat {

/// Queues WM_TIMER for every timer that fell due and has none waiting.
void QueueDueTimers();
/// Milliseconds until the next timer falls due (0 if one is due), -1 without timers.
int64_t MillisecondsToNextTimer();
/// The timer-made WM_TIMER of (hwnd, id) left the queue.
void TimerMessageTaken(HWND hwnd, UINT id);
/// Stops every timer of hwnd.
void KillWindowTimers(HWND hwnd);
/// TRUE if (hwnd, id) is a live timer with this procedure.
bool IsTimerProcedure(HWND hwnd, UINT id, TIMERPROC proc);
/// Milliseconds of the platform's clock (platform/clock.h), for due times and
/// deadlines: unlike GetTickCount it never wraps and SetTickCountSource leaves it alone.
int64_t MonotonicMs();

}  // namespace plat
