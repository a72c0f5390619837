// SPDX-License-Identifier: GPL-3.0-or-later
// The message queue of this process and the loops that empty it.
//
// The loops run on Qt's event loop: Qt delivers socket frames, timers and GUI
// events, and they become queued (or directly sent) messages. A loop that finds
// nothing waits in a QEventLoop that the next queued message quits, so an idle
// loop sleeps in the kernel. When no platform loop runs (a Qt program in
// QApplication::exec, a modal dialog), Qt's loop dispatches messages queued for
// windows itself, so such a program's windows still get their messages.
#include "platform/window_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_registry.h"
#include "platform/window_timers.h"
#include "platform/window_transport.h"

namespace plat {
namespace {

struct QueuedMessage {
    MSG msg;
    bool fromTimer = false;
};

std::deque<QueuedMessage> queue;
bool quitPending = false;
int quitCode = 0;
int loopDepth = 0;
struct WaitingLoop {
    QEventLoop* loop;
    bool endsOnServedSend;
};
std::vector<WaitingLoop> waitingLoops;

bool Matches(const MSG& msg, HWND hwnd, UINT msgMin, UINT msgMax) {
    if (hwnd != 0 && msg.hwnd != hwnd) return false;
    if (msgMin == 0 && msgMax == 0) return true;
    return msg.message >= msgMin && msg.message <= msgMax;
}

// Qt's loop may dispatch these itself: they have a procedure to go to.
bool IsSelfDispatchable(const QueuedMessage& entry) {
    if (entry.msg.hwnd != 0) return true;
    return entry.msg.message == WM_TIMER && entry.msg.lParam != 0;
}

void TakeAt(std::deque<QueuedMessage>::iterator at) {
    QueuedMessage entry = *at;
    queue.erase(at);
    if (entry.fromTimer) TimerMessageTaken(entry.msg.hwnd, UINT(entry.msg.wParam));
}

void DispatchQueuedMessagesFromQt();

QTimer* SelfDispatchTimer() {
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, DispatchQueuedMessagesFromQt);
    }
    return timer;
}

void ArmSelfDispatch() {
    if (loopDepth != 0) return;
    for (const QueuedMessage& entry : queue) {
        if (!IsSelfDispatchable(entry)) continue;
        if (QTimer* timer = SelfDispatchTimer(); timer && !timer->isActive()) timer->start();
        return;
    }
}

// Only what was queued when it started: a procedure that posts to itself must
// not keep Qt's loop from everything else.
void DispatchQueuedMessagesFromQt() {
    if (loopDepth != 0) return;
    for (size_t budget = queue.size(); budget > 0 && loopDepth == 0; --budget) {
        auto at = std::find_if(queue.begin(), queue.end(), IsSelfDispatchable);
        if (at == queue.end()) break;
        MSG msg = at->msg;
        TakeAt(at);
        DispatchMessage(&msg);
    }
    ArmSelfDispatch();
}

// Delivers what Qt and the sockets have waiting, then the timers that fell due.
void PumpPending() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    ServePending();
    QueueDueTimers();
}

bool HasMessage(HWND hwnd, UINT msgMin, UINT msgMax) {
    if (quitPending) return true;
    for (const QueuedMessage& entry : queue)
        if (Matches(entry.msg, hwnd, msgMin, msgMax)) return true;
    return false;
}

// Without a Qt application only the sockets and timers can wake us.
void WaitWithoutQt(int timeoutMs) {
    int64_t timerMs = MillisecondsToNextTimer();
    int limit = timeoutMs;
    if (timerMs >= 0 && (limit < 0 || timerMs < limit)) limit = int(timerMs);
    size_t before = queue.size();
    bool quitBefore = quitPending;
    uint64_t servedBefore = IncomingSendsServed();
    ServeUntil(
        [&] {
            return queue.size() != before || quitPending != quitBefore ||
                   IncomingSendsServed() != servedBefore;
        },
        limit);
}

// Blocks until a message is queued, timeoutMs passed (-1: no limit) or some
// other activity wakes the loop (with endsOnServedSend, also a sent message
// served meanwhile); the caller looks again.
void WaitForActivity(int timeoutMs, bool endsOnServedSend) {
    if (!QCoreApplication::instance()) return WaitWithoutQt(timeoutMs);
    QEventLoop loop;
    QTimer deadline;
    if (timeoutMs >= 0) {
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(int(std::min<int64_t>(RealMsFor(timeoutMs), INT32_MAX)));
    }
    waitingLoops.push_back({&loop, endsOnServedSend});
    int result = loop.exec();
    waitingLoops.pop_back();
    // exec refuses to run while the application is quitting; wait one round of events instead.
    if (result == -1)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        timeoutMs >= 0 ? int(RealMsFor(timeoutMs)) : 100);
}

}  // namespace

LoopScope::LoopScope() {
    ++loopDepth;
}

LoopScope::~LoopScope() {
    if (--loopDepth == 0) ArmSelfDispatch();
}

void QueueMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool fromTimer) {
    queue.push_back(QueuedMessage{MSG{hwnd, msg, wParam, lParam, GetTickCount()}, fromTimer});
    WakeWaitingLoops();
    ArmSelfDispatch();
}

void DropQueuedMessages(HWND hwnd) {
    for (auto at = queue.begin(); at != queue.end();) {
        if (at->msg.hwnd == hwnd) {
            at = queue.erase(at);
        } else {
            ++at;
        }
    }
}

void DropTimerMessage(HWND hwnd, UINT id) {
    for (auto at = queue.begin(); at != queue.end(); ++at) {
        if (at->fromTimer && at->msg.hwnd == hwnd && at->msg.wParam == id) {
            queue.erase(at);
            return;
        }
    }
}

void WakeWaitingLoops() {
    for (const WaitingLoop& waiting : waitingLoops) waiting.loop->quit();
}

void WakeWaitsAfterServedSend() {
    for (const WaitingLoop& waiting : waitingLoops)
        if (waiting.endsOnServedSend) waiting.loop->quit();
}

}  // namespace plat

using namespace plat;

void PostQuitMessage(int exitCode) {
    quitPending = true;
    quitCode = exitCode;
    WakeWaitingLoops();
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeMsg) {
    LoopScope scope;
    PumpPending();
    for (auto at = queue.begin(); at != queue.end(); ++at) {
        if (!Matches(at->msg, hwnd, msgMin, msgMax)) continue;
        if (msg) *msg = at->msg;
        if (removeMsg & PM_REMOVE) TakeAt(at);
        return TRUE;
    }
    if (!quitPending) return FALSE;
    // The quit comes only when nothing else matches, and whatever the filter is.
    if (msg) *msg = MSG{0, WM_QUIT, WPARAM(quitCode), 0, GetTickCount()};
    if (removeMsg & PM_REMOVE) quitPending = false;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax) {
    LoopScope scope;
    MSG found;
    while (!PeekMessage(&found, hwnd, msgMin, msgMax, PM_REMOVE)) {
        if (!HasMessage(hwnd, msgMin, msgMax)) WaitForActivity(-1, false);
    }
    if (msg) *msg = found;
    return found.message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a procedure of one of our own live timers is ever called: a WM_TIMER
        // posted from elsewhere must not name an address to jump to.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (!IsTimerProcedure(msg->hwnd, msg->wParam, proc)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WaitMessageTimeout(DWORD timeoutMs) {
    LoopScope scope;
    uint64_t servedBefore = IncomingSendsServed();
    PumpPending();
    if (HasMessage(0, 0, 0)) return TRUE;
    if (timeoutMs == 0) return FALSE;
    int64_t deadline = MonotonicMs() + int64_t(timeoutMs);
    // A send served meanwhile ends the wait too: it may have changed what the caller waits for.
    while (IncomingSendsServed() == servedBefore) {
        int64_t left = deadline - MonotonicMs();
        if (left <= 0) break;
        WaitForActivity(int(std::min<int64_t>(left, INT32_MAX)), true);
        PumpPending();
        if (HasMessage(0, 0, 0)) return TRUE;
    }
    return FALSE;
}
