// SPDX-License-Identifier: GPL-3.0-or-later
// The shared segment heap: the exported operations.
//
// A heap's memory handle and its selector are the same 16-bit name; a block's
// handle is its offset in the segment, so selector << 16 | handle names a block in
// every process of the session. Each operation holds the segment's inter-process
// lock for its whole length.
#include "heap/imem.h"

#include "heap/local_heap.h"
#include "heap/segment_lock.h"
#include "heap/segment_map.h"
#include "include/tazu.h"
#include "platform/types.h"

using imem::Mapping;

namespace {

// Runs `use` on the live heap `wHeap` with its lock held; false when there is none.
template <typename Use>
bool WithHeap(uint16_t wHeap, Use use) {
    Mapping heap = imem::AttachSegment(wHeap);
    if (!heap.base) return false;
    imem::SegmentLock lock(imem::LockWordOf(heap));
    if (!imem::SegmentAlive(heap)) return false;
    use(heap);
    return true;
}

}  // namespace

extern "C" uint16_t IMEMINITHEAP(uint16_t* pwMem, uint16_t* pwHeap, uint16_t wSize) {
    if (wSize == 0 || !pwMem || !pwHeap) return 0;
    if (!imem::LocalHeapFits(wSize)) {
        *pwMem = 0;
        *pwHeap = 0;
        return 0;
    }
    Mapping heap = imem::CreateSegment(wSize);
    *pwMem = heap.selector;
    if (heap.selector == 0) return 0;
    *pwHeap = heap.selector;
    return 1;
}

extern "C" uint16_t IMEMALLOC(uint16_t wHeap, uint16_t* hMem, uint16_t wSize) {
    if (!hMem) return 0;
    uint16_t handle = 0;
    WithHeap(wHeap,
             [&](const Mapping& heap) { handle = imem::AllocBlock(heap.base, heap.size, wSize); });
    *hMem = handle;
    return handle != 0;
}

extern "C" uint16_t IMEMLOCK(uint16_t wHeap, uint16_t hMem, void** plpMem) {
    if (!plpMem) return 0;
    void* address = nullptr;
    WithHeap(wHeap, [&](const Mapping& heap) {
        if (imem::BlockCapacity(heap.base, heap.size, hMem)) address = heap.base + hMem;
    });
    if (!address) return 0;
    *plpMem = address;
    return 1;
}

extern "C" uint16_t IMEMUNLOCK(uint16_t wHeap, uint16_t) {
    // Blocks are fixed: a lock pins nothing, so there is nothing to release.
    return wHeap != 0;
}

extern "C" uint16_t IMEMFREE(uint16_t wHeap, uint16_t hMem) {
    if (wHeap == 0) return 0;
    WithHeap(wHeap, [&](const Mapping& heap) { imem::FreeBlock(heap.base, heap.size, hMem); });
    return 1;
}

extern "C" uint16_t IMEMKILLHEAP(uint16_t wMem) {
    imem::DestroySegment(wMem);
    return 1;
}

extern "C" void* IMEMRESOLVE(uint32_t lpRef) {
    void* address = nullptr;
    IMEMLOCK(uint16_t(lpRef >> 16), uint16_t(lpRef & 0xFFFF), &address);
    return address;
}

bool IMemInspect(uint16_t wHeap, IMemHeapInfo* info) {
    return WithHeap(wHeap, [&](const Mapping& heap) {
        imem::HeapCensus census = imem::TakeCensus(heap.base, heap.size);
        if (!info) return;
        info->freeBytes = census.freeBytes;
        info->largestFree = census.largestFree;
        info->usedBlocks = census.usedBlocks;
        info->freeBlocks = census.freeBlocks;
        info->consistent = census.consistent;
    });
}

uint32_t IMemFreeSpace(uint16_t wHeap) {
    IMemHeapInfo info;
    return IMemInspect(wHeap, &info) ? info.freeBytes : 0;
}

uint32_t IMemBlockSize(uint16_t wHeap, uint16_t hMem) {
    uint32_t bytes = 0;
    WithHeap(wHeap,
             [&](const Mapping& heap) { bytes = imem::BlockCapacity(heap.base, heap.size, hMem); });
    return bytes;
}

void* IMemResolveBlock(uint32_t lpRef, uint32_t* capacity) {
    const uint16_t wHeap = uint16_t(lpRef >> 16), hMem = uint16_t(lpRef & 0xFFFF);
    void* address = nullptr;
    uint32_t bytes = 0;
    WithHeap(wHeap, [&](const Mapping& heap) {
        bytes = imem::BlockCapacity(heap.base, heap.size, hMem);
        if (bytes) address = heap.base + hMem;
    });
    if (capacity) *capacity = bytes;
    return address;
}

void IMemFreeBlocks(uint16_t wHeap, uint16_t hFirst, uint16_t hSecond) {
    if (wHeap == 0) return;
    WithHeap(wHeap, [&](const Mapping& heap) {
        if (hFirst) imem::FreeBlock(heap.base, heap.size, hFirst);
        if (hSecond) imem::FreeBlock(heap.base, heap.size, hSecond);
    });
}
