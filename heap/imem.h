// SPDX-License-Identifier: GPL-3.0-or-later
// Queries of the heap module beyond its exported operations: for the engine's own
// checks of blocks it receives from another process, and for tests.
#pragma once

#include <cstdint>

/// What a walk over one heap found.
struct IMemHeapInfo {
    uint32_t freeBytes = 0;    ///< bytes in free blocks, block headers included
    uint32_t largestFree = 0;  ///< largest block that could be allocated now
    uint32_t usedBlocks = 0;
    uint32_t freeBlocks = 0;
    bool consistent = false;  ///< the bookkeeping is intact
};

/// Walks the heap `wHeap` (mapping it on first use). False when it names no live heap.
bool IMemInspect(uint16_t wHeap, IMemHeapInfo* info);

/// Bytes in free blocks of heap `wHeap`, 0 when it names no live heap.
uint32_t IMemFreeSpace(uint16_t wHeap);

/// Usable bytes of the allocated block `hMem` of heap `wHeap` (at least what was
/// asked for), 0 when the pair names no allocated block.
uint32_t IMemBlockSize(uint16_t wHeap, uint16_t hMem);

/// The address in this process and the usable bytes of the allocated block the
/// reference names, in one pass through its heap; null (capacity 0) when it names
/// no allocated block of a live heap.
void* IMemResolveBlock(uint32_t lpRef, uint32_t* capacity);

/// Frees the blocks hFirst and hSecond (0: none) of heap wHeap in one pass; a
/// handle that names no allocated block changes nothing.
void IMemFreeBlocks(uint16_t wHeap, uint16_t hFirst, uint16_t hSecond);
