// SPDX-License-Identifier: GPL-3.0-or-later
// The inter-process lock of a segment.
//
// The lock word lives in the segment itself, so every process that maps the
// segment serialises on the same word. It holds 0 when free, else the holder's
// process id, with the top bit set while someone may be waiting. Waiters sleep
// on the word (a futex) and, when they wake without the lock, check whether the
// holder still exists: a process that died while holding the lock must not block
// everybody else forever.
#pragma once

#include <cstdint>

namespace imem {

/// Holds a segment's lock word for its own lifetime.
class SegmentLock {
  public:
    /// Blocks until the lock word is ours (taking it over from a dead holder).
    explicit SegmentLock(uint32_t* word);
    /// Releases the word and wakes one waiter.
    ~SegmentLock();
    SegmentLock(const SegmentLock&) = delete;
    SegmentLock& operator=(const SegmentLock&) = delete;

  private:
    uint32_t* word_;
};

}  // namespace imem
