// SPDX-License-Identifier: GPL-3.0-or-later
// Timers and the tick count.
//
// A timer does not post on its own schedule: when it falls due and none of its
// WM_TIMER waits in the queue it queues one, so a slow loop never finds a pile
// of them. Due times follow the platform's clock (platform/clock.h), whatever
// GetTickCount's source is, so a test's tick source cannot stop the timers.
#include "platform/window_timers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <map>

#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_queue.h"
#include "platform/window_registry.h"

namespace plat {
namespace {

constexpr UINT kMinimumElapseMs = 10;
constexpr UINT kFirstThreadTimerId = 0x7F00;

struct Timer {
    UINT elapseMs = 0;
    TIMERPROC proc = nullptr;
    int64_t dueMs = 0;
    bool pending = false;
};

using TimerKey = std::pair<HWND, UINT>;
std::map<TimerKey, Timer> timers;
UINT nextThreadTimerId = kFirstThreadTimerId;

QTimer* WakeTimer() {
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [] { QueueDueTimers(); });
    }
    return timer;
}

void ScheduleWake() {
    QTimer* timer = WakeTimer();
    if (!timer) return;
    int64_t wait = MillisecondsToNextTimer();
    if (wait < 0) {
        timer->stop();
    } else {
        timer->start(int(std::min<int64_t>(RealMsFor(wait), INT32_MAX)));
    }
}

UINT FreshThreadTimerId() {
    while (nextThreadTimerId == 0 || timers.count({0, nextThreadTimerId})) ++nextThreadTimerId;
    return nextThreadTimerId++;
}

}  // namespace

void QueueDueTimers() {
    int64_t now = MonotonicMs();
    for (auto& [key, timer] : timers) {
        if (timer.dueMs > now) continue;
        timer.dueMs = now + timer.elapseMs;
        if (timer.pending) continue;
        timer.pending = true;
        QueueMessage(key.first, WM_TIMER, WPARAM(key.second), reinterpret_cast<LPARAM>(timer.proc),
                     true);
    }
    ScheduleWake();
}

// A timer with one WM_TIMER waiting needs no wake-up until it is taken.
int64_t MillisecondsToNextTimer() {
    int64_t now = MonotonicMs();
    int64_t best = -1;
    for (const auto& [key, timer] : timers) {
        if (timer.pending) continue;
        int64_t wait = std::max<int64_t>(0, timer.dueMs - now);
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

void TimerMessageTaken(HWND hwnd, UINT id) {
    auto found = timers.find({hwnd, id});
    if (found == timers.end()) return;
    found->second.pending = false;
    ScheduleWake();
}

void KillWindowTimers(HWND hwnd) {
    for (auto at = timers.begin(); at != timers.end();) {
        if (at->first.first == hwnd) {
            DropTimerMessage(hwnd, at->first.second);
            at = timers.erase(at);
        } else {
            ++at;
        }
    }
    ScheduleWake();
}

bool IsTimerProcedure(HWND hwnd, UINT id, TIMERPROC proc) {
    auto found = timers.find({hwnd, id});
    return found != timers.end() && found->second.proc == proc;
}

int64_t MonotonicMs() {
    return ClockMs();
}

}  // namespace plat

using namespace plat;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC timerProc) {
    if (hwnd != 0 && !FindOwnWindow(hwnd)) return 0;
    if (hwnd == 0 && (id == 0 || !timers.count({0, id}))) id = FreshThreadTimerId();
    if (hwnd != 0 && id == 0) return 0;
    Timer& timer = timers[{hwnd, id}];
    timer.elapseMs = std::max(elapseMs, kMinimumElapseMs);
    timer.proc = timerProc;
    timer.dueMs = MonotonicMs() + timer.elapseMs;
    ScheduleWake();
    return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto found = timers.find({hwnd, id});
    if (found == timers.end()) return FALSE;
    timers.erase(found);
    DropTimerMessage(hwnd, id);
    ScheduleWake();
    return TRUE;
}

namespace {
std::function<DWORD()>& TickSource() {
    static std::function<DWORD()> source;
    return source;
}
}  // namespace

DWORD GetTickCount() {
    if (const auto& source = TickSource()) return source();
    return DWORD(uint64_t(MonotonicMs()) & 0xFFFFFFFFu);
}

void SetTickCountSource(std::function<DWORD()> source) {
    TickSource() = std::move(source);
}
