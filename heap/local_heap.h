// SPDX-License-Identifier: GPL-3.0-or-later
// The allocator inside one segment.
//
// Every function works on a mapped segment whose lock the caller holds. The
// bounds recorded in the segment's head are checked against the mapped size
// before use, and every walk checks each header, so a damaged segment makes the
// calls fail rather than touch memory outside the mapping.
#pragma once

#include <cstdint>

namespace imem {

/// Whether a segment of this many bytes can hold a heap with at least one block.
bool LocalHeapFits(uint32_t segmentSize);

/// Sets up the head and one free block over the heap range of a zero-filled
/// segment. False (segment unchanged) when the segment is too small.
bool InitLocalHeap(uint8_t* base, uint32_t segmentSize);

/// Allocates a zero-filled block of at least `bytes` bytes; returns its handle
/// (payload offset), 0 when no free block is large enough or the heap is damaged.
uint16_t AllocBlock(uint8_t* base, uint32_t mapped, uint32_t bytes);

/// Frees the block whose handle is `handle`, merging it with free neighbours.
/// False (nothing changed) when `handle` names no allocated block.
bool FreeBlock(uint8_t* base, uint32_t mapped, uint16_t handle);

/// Payload bytes of the allocated block `handle`, 0 when it names none.
uint32_t BlockCapacity(uint8_t* base, uint32_t mapped, uint16_t handle);

/// What a walk over the heap found.
struct HeapCensus {
    uint32_t freeBytes = 0;    ///< bytes in free blocks, headers included
    uint32_t largestFree = 0;  ///< payload bytes of the largest free block
    uint32_t usedBlocks = 0;
    uint32_t freeBlocks = 0;
    bool consistent = false;  ///< headers tile the range, no two free blocks adjacent
};

/// Walks the whole heap and reports it.
HeapCensus TakeCensus(uint8_t* base, uint32_t mapped);

}  // namespace imem
