// SPDX-License-Identifier: GPL-3.0-or-later
// Layout of a shared segment: the reserved head, the heap range and the block headers.
//
// A segment starts with 32 reserved bytes that hold no blocks; they carry the
// segment's liveness mark, the inter-process lock word and the bounds of the heap.
// The heap range [heapBegin, heapEnd) is tiled by blocks, each a 4-byte header
// followed by its payload; a block's handle is the offset of its payload. Every
// header is 4-aligned, so walking the tiling from heapBegin finds every block.
#pragma once

#include <cstdint>

namespace imem {

constexpr uint32_t kSegmentMagic = 0x4D454D49;  // "IMEM": the heap lives
constexpr uint32_t kReservedHead = 32;          // bytes before the heap range
constexpr uint32_t kReservedTail = 15;          // bytes after it
constexpr uint32_t kBlockHeaderSize = 4;
constexpr uint32_t kGranule = 4;       // block sizes and offsets are multiples
constexpr uint32_t kMinBlockSize = 8;  // header plus a 4-byte payload
constexpr uint16_t kFreeTag = 0xF3EE;
constexpr uint16_t kUsedTag = 0xB10C;

/// The reserved head of a segment; shared by every process that maps it.
struct SegmentHeader {
    uint32_t magic;  ///< kSegmentMagic while the heap lives, 0 once it is killed
    uint32_t lock;   ///< inter-process lock word (see segment_lock.h)
    uint32_t size;   ///< bytes of the segment
    uint16_t heapBegin;
    uint16_t heapEnd;
    uint8_t unused[16];
};
static_assert(sizeof(SegmentHeader) == kReservedHead);

/// The header in front of every block's payload.
struct BlockHeader {
    uint16_t size;  ///< bytes of the block, header included
    uint16_t tag;   ///< kFreeTag or kUsedTag
};
static_assert(sizeof(BlockHeader) == kBlockHeaderSize);

}  // namespace imem
