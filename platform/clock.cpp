// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <chrono>
#include <mutex>

namespace {

// Computes a clock that can run faster than the steady clock, extrapolating from a pair of anchors
// that each speed change moves, all under one mutex.
int64_t RealMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The clock runs `factor` times as fast as real time since the anchor.
struct Speed {
    std::mutex mutex;
    int64_t realAnchor = 0;
    int64_t clockAnchor = 0;
    uint32_t factor = 1;
};

Speed& TheSpeed() {
    static Speed speed;
    return speed;
}

int64_t ClockAt(const Speed& speed, int64_t real) {
    if (speed.factor == 1) return real + (speed.clockAnchor - speed.realAnchor);
    return speed.clockAnchor + (real - speed.realAnchor) * int64_t(speed.factor);
}

}  // namespace

void SetClockSpeed(uint32_t factor) {
    Speed& speed = TheSpeed();
    std::lock_guard lock(speed.mutex);
    int64_t real = RealMs();
    // Uses the old anchors and factor, so it must come before they change: 50 ms past anchors 0
    // and 0 at factor 10, the clock resumes from 500.
    speed.clockAnchor = ClockAt(speed, real);
    speed.realAnchor = real;
    speed.factor = factor == 0 ? 1 : factor;
}

uint32_t ClockSpeed() {
    Speed& speed = TheSpeed();
    std::lock_guard lock(speed.mutex);
    return speed.factor;
}

namespace plat {

int64_t ClockMs() {
    Speed& speed = TheSpeed();
    std::lock_guard lock(speed.mutex);
    // Real time is read under the lock, so it cannot predate an anchor another thread just set.
    return ClockAt(speed, RealMs());
}

int64_t RealMsFor(int64_t clockMs) {
    uint32_t factor = ClockSpeed();
    if (clockMs <= 0 || factor == 1) return clockMs;
    // At factor 10, 25 gives 34 / 10 = 3.
    return (clockMs + factor - 1) / factor;
}

}  // namespace plat
