// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's clock: the milliseconds behind GetTickCount, the timers and
// every bounded wait of the message loops and the transport.
//
// It follows the real monotonic clock unless a test makes it run faster
// (SetClockSpeed): then time-outs, timers and waits all pass that many times
// sooner in real time, together, so code under test sees consistent time and a
// test of a 30-second time-out takes a fraction of that.
#pragma once

#include <cstdint>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// Makes the platform's clock run `factor` times as fast as real time from now
/// on (1 restores real speed; 0 counts as 1). The clock never goes back.
void SetClockSpeed(uint32_t factor);
/// How many times as fast as real time the clock runs now.
uint32_t ClockSpeed();

namespace plat {

/// Milliseconds of the platform's clock; never wraps, never goes back.
int64_t ClockMs();
/// The real milliseconds that `clockMs` of the platform's clock take now, rounded
/// up so a wait never ends before its time; negative values stay as they are.
int64_t RealMsFor(int64_t clockMs);

}  // namespace plat

#pragma GCC visibility pop
