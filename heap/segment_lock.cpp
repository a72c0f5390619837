// SPDX-License-Identifier: GPL-3.0-or-later
#include "heap/segment_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

#include "platform/session.h"

namespace imem {
namespace {

constexpr uint32_t kWaiters = 0x80000000u;
constexpr long kRecheckNs = 20'000'000;  // how often a sleeper looks for a dead holder

// Shared (not process-private) futex calls: the word is in a MAP_SHARED file mapping.
void FutexWait(uint32_t* word, uint32_t expected) {
    timespec timeout{0, kRecheckNs};
    syscall(SYS_futex, word, FUTEX_WAIT, expected, &timeout, nullptr, 0);
}

void FutexWakeOne(uint32_t* word) {
    syscall(SYS_futex, word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

bool HolderGone(uint32_t value) {
    pid_t holder = static_cast<pid_t>(value & ~kWaiters);
    return holder > 0 && !IsSessionProcessAlive(holder);
}

}  // namespace

SegmentLock::SegmentLock(uint32_t* word) : word_(word) {
    std::atomic_ref<uint32_t> lock(*word_);
    const uint32_t self = static_cast<uint32_t>(CurrentProcess());
    uint32_t seen = 0;
    if (lock.compare_exchange_strong(seen, self, std::memory_order_acquire)) return;
    // Once we have waited we take the word with the waiters bit set, because
    // other sleepers may remain; the cost is one spare wake-up at release.
    for (;;) {
        if (seen == 0) {
            if (lock.compare_exchange_weak(seen, self | kWaiters, std::memory_order_acquire))
                return;
            continue;
        }
        if (!(seen & kWaiters) &&
            !lock.compare_exchange_weak(seen, seen | kWaiters, std::memory_order_relaxed))
            continue;
        FutexWait(word_, seen | kWaiters);
        seen = lock.load(std::memory_order_relaxed);
        if (seen != 0 && HolderGone(seen) &&
            lock.compare_exchange_strong(seen, self | kWaiters, std::memory_order_acquire))
            return;
    }
}

SegmentLock::~SegmentLock() {
    std::atomic_ref<uint32_t> lock(*word_);
    if (lock.exchange(0, std::memory_order_release) & kWaiters) FutexWakeOne(word_);
}

}  // namespace imem
