// SPDX-License-Identifier: GPL-3.0-or-later
#include "heap/local_heap.h"

#include <cstring>

#include "heap/segment_layout.h"

namespace imem {
namespace {

SegmentHeader* Head(uint8_t* base) {
    return reinterpret_cast<SegmentHeader*>(base);
}
BlockHeader* At(uint8_t* base, uint32_t offset) {
    return reinterpret_cast<BlockHeader*>(base + offset);
}

// Rounds the range down to whole granules: 100 bytes leave 100 - 15 - 32 = 53, so 52 are used and
// the end is 84. A segment too small gives an empty range instead of wrapping below zero.
uint32_t HeapEndFor(uint32_t segmentSize) {
    if (segmentSize < kReservedHead + kReservedTail) return kReservedHead;
    uint32_t span = (segmentSize - kReservedTail - kReservedHead) & ~(kGranule - 1);
    return kReservedHead + span;
}

// The heap range as recorded in the head, or false when it does not fit the mapping.
bool Bounds(uint8_t* base, uint32_t mapped, uint32_t* begin, uint32_t* end) {
    const SegmentHeader* head = Head(base);
    *begin = head->heapBegin;
    *end = head->heapEnd;
    return *begin == kReservedHead && *end <= mapped && *end >= *begin + kMinBlockSize &&
           (*end - *begin) % kGranule == 0;
}

// The minimum size also guarantees that a walk advances; a zero size would loop forever.
bool SaneBlock(const BlockHeader* block, uint32_t offset, uint32_t end) {
    return block->size >= kMinBlockSize && block->size % kGranule == 0 &&
           offset + block->size <= end && (block->tag == kFreeTag || block->tag == kUsedTag);
}

// Calls visit(offset, previousOffset) for each block until it answers true; returns
// the offset it stopped at, `end` after a clean full walk, 0 on a damaged header.
template <typename Visit>
uint32_t Walk(uint8_t* base, uint32_t begin, uint32_t end, Visit visit) {
    uint32_t previous = 0;
    for (uint32_t offset = begin; offset < end; offset += At(base, offset)->size) {
        if (!SaneBlock(At(base, offset), offset, end)) return 0;
        if (visit(offset, previous)) return offset;
        previous = offset;
    }
    return end;
}

// Offset of the header of the allocated block `handle` (and of the block before
// it through *previous), 0 when there is none.
uint32_t FindUsed(uint8_t* base, uint32_t begin, uint32_t end, uint16_t handle,
                  uint32_t* previous) {
    // Handle 36 means the header at 32, the first block. The walk stops at the first header at or
    // past the wanted offset, so a handle pointing inside a block ends on a later offset and is
    // refused.
    if (handle < begin + kBlockHeaderSize || handle % kGranule != 0) return 0;
    const uint32_t wanted = handle - kBlockHeaderSize;
    if (wanted >= end) return 0;
    uint32_t before = 0;
    uint32_t found = Walk(base, begin, end, [&](uint32_t offset, uint32_t prev) {
        before = prev;
        return offset >= wanted;
    });
    if (found != wanted || At(base, found)->tag != kUsedTag) return 0;
    if (previous) *previous = before;
    return found;
}

}  // namespace

// Offsets and sizes are stored in 16 bits, hence the upper limit. The smallest size that fits is
// 32 + 8 + 15 = 55.
bool LocalHeapFits(uint32_t segmentSize) {
    return segmentSize <= 0xFFFF && HeapEndFor(segmentSize) >= kReservedHead + kMinBlockSize;
}

bool InitLocalHeap(uint8_t* base, uint32_t segmentSize) {
    if (!LocalHeapFits(segmentSize)) return false;
    SegmentHeader* head = Head(base);
    head->heapBegin = static_cast<uint16_t>(kReservedHead);
    head->heapEnd = static_cast<uint16_t>(HeapEndFor(segmentSize));
    BlockHeader* all = At(base, kReservedHead);
    all->size = static_cast<uint16_t>(head->heapEnd - head->heapBegin);
    all->tag = kFreeTag;
    return true;
}

uint16_t AllocBlock(uint8_t* base, uint32_t mapped, uint32_t bytes) {
    uint32_t begin, end;
    if (!Bounds(base, mapped, &begin, &end) || bytes > end - begin) return 0;
    // Header included, rounded up: 5 bytes need 12. A request for 0 bytes gives 4 and is raised to
    // 8.
    uint32_t need = (bytes + kBlockHeaderSize + kGranule - 1) & ~(kGranule - 1);
    if (need < kMinBlockSize) need = kMinBlockSize;
    uint32_t found = Walk(base, begin, end, [&](uint32_t offset, uint32_t) {
        const BlockHeader* block = At(base, offset);
        return block->tag == kFreeTag && block->size >= need;
    });
    if (found == 0 || found == end) return 0;
    BlockHeader* block = At(base, found);
    // A remainder of 4 bytes could not form a block, so it stays with this one and the capacity
    // exceeds the request.
    if (block->size - need >= kMinBlockSize) {
        BlockHeader* rest = At(base, found + need);
        rest->size = static_cast<uint16_t>(block->size - need);
        rest->tag = kFreeTag;
        block->size = static_cast<uint16_t>(need);
    }
    block->tag = kUsedTag;
    // Clears data and old headers left by earlier, since merged blocks.
    std::memset(base + found + kBlockHeaderSize, 0, block->size - kBlockHeaderSize);
    return static_cast<uint16_t>(found + kBlockHeaderSize);
}

bool FreeBlock(uint8_t* base, uint32_t mapped, uint16_t handle) {
    uint32_t begin, end, previous = 0;
    if (!Bounds(base, mapped, &begin, &end)) return false;
    uint32_t offset = FindUsed(base, begin, end, handle, &previous);
    if (offset == 0) return false;
    BlockHeader* block = At(base, offset);
    block->tag = kFreeTag;
    uint32_t next = offset + block->size;
    // The walk stopped at this block, so the next header is still unchecked.
    if (next < end && SaneBlock(At(base, next), next, end) && At(base, next)->tag == kFreeTag)
        block->size = static_cast<uint16_t>(block->size + At(base, next)->size);
    // Must follow the merge with the next block: sizes 8, 12 and 16 become 8 and 28, then 36. Zero
    // means no previous block, as offsets start at 32.
    if (previous != 0 && At(base, previous)->tag == kFreeTag)
        At(base, previous)->size = static_cast<uint16_t>(At(base, previous)->size + block->size);
    return true;
}

uint32_t BlockCapacity(uint8_t* base, uint32_t mapped, uint16_t handle) {
    uint32_t begin, end;
    if (!Bounds(base, mapped, &begin, &end)) return 0;
    uint32_t offset = FindUsed(base, begin, end, handle, nullptr);
    return offset ? At(base, offset)->size - kBlockHeaderSize : 0;
}

HeapCensus TakeCensus(uint8_t* base, uint32_t mapped) {
    HeapCensus census;
    uint32_t begin, end;
    if (!Bounds(base, mapped, &begin, &end)) return census;
    bool adjacentFree = false;
    uint32_t stop = Walk(base, begin, end, [&](uint32_t offset, uint32_t previous) {
        const BlockHeader* block = At(base, offset);
        if (block->tag == kUsedTag) {
            ++census.usedBlocks;
            return false;
        }
        ++census.freeBlocks;
        census.freeBytes += block->size;
        if (block->size - kBlockHeaderSize > census.largestFree)
            census.largestFree = block->size - kBlockHeaderSize;
        if (previous != 0 && At(base, previous)->tag == kFreeTag) adjacentFree = true;
        return false;
    });
    // After a damaged header the counts cover only the blocks before it.
    census.consistent = stop == end && !adjacentFree;
    return census;
}

}  // namespace imem
