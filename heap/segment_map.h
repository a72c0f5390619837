// SPDX-License-Identifier: GPL-3.0-or-later
// The segments this process has mapped.
//
// A segment is a file in the session directory named after its 16-bit selector,
// mapped shared by every process that uses it. Each process keeps its own small
// table of mappings and maps a segment the first time one of its references is
// used. A killed segment, like every segment of a process that ends, is marked
// dead in its head, so other processes drop it from their tables at their next
// use; its memory stays mapped (retired, never resolvable again) so that an
// address handed out earlier cannot fault.
#pragma once

#include <cstdint>

namespace imem {

/// One segment as mapped in this process; selector 0 means none.
struct Mapping {
    uint16_t selector = 0;
    uint8_t* base = nullptr;
    uint32_t size = 0;
};

/// Claims a selector in the session, creates and maps a zero-filled segment of
/// `size` bytes and sets up its heap. Returns the mapping, selector 0 on failure
/// (nothing left behind).
Mapping CreateSegment(uint32_t size);

/// The mapping of a live segment, mapped on first use; selector 0 when `selector`
/// names no live segment.
Mapping AttachSegment(uint16_t selector);

/// Marks the live segment `selector` dead for every process, removes its file and
/// gives its name back (if this process holds it). Nothing when there is none.
void DestroySegment(uint16_t selector);

/// The segment's inter-process lock word.
uint32_t* LockWordOf(const Mapping& mapping);

/// Whether the segment has not been killed; reliable while its lock is held.
bool SegmentAlive(const Mapping& mapping);

}  // namespace imem
