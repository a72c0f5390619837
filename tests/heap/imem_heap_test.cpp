// SPDX-License-Identifier: GPL-3.0-or-later
// The shared segment heap within one process: set-up, blocks, exhaustion, kill.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "heap/imem.h"
#include "include/tazu.h"
#include "platform/types.h"

namespace {

// Drives the segment heap through its set-up, allocate, lock, resolve, free and kill calls and
// checks results, contents and free space. Set-up hands out two values: wMem goes only to the kill
// call, while wHeap selects the heap in the other calls. The fixture gives each of its tests a
// fresh heap and kills it afterwards; the set-up and kill tests make their own, since they check
// those very steps. Allocation yields a 16-bit handle, which becomes an address only when joined
// with the selector and resolved.
constexpr uint16_t kHeapSize = 16384;

// Selector in the high 16 bits, handle in the low 16: selector 2 and handle 0x30 give 0x00020030.
uint32_t Ref(uint16_t selector, uint16_t handle) {
    return uint32_t(selector) << 16 | handle;
}

class HeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
        ASSERT_NE(wHeap, 0);
        ASSERT_NE(wMem, 0);
        emptyFree = IMemFreeSpace(wHeap);
    }
    void TearDown() override { IMEMKILLHEAP(wMem); }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failure
    // the test goes on with whatever handle came back.
    uint16_t Alloc(uint16_t bytes) {
        uint16_t handle = 0;
        EXPECT_EQ(IMEMALLOC(wHeap, &handle, bytes), 1) << bytes << " bytes";
        return handle;
    }
    // Null when the handle names no live block, so callers that write through it need a handle
    // that was really allocated.
    uint8_t* Bytes(uint16_t handle) {
        return static_cast<uint8_t*>(IMEMRESOLVE(Ref(wHeap, handle)));
    }
    IMemHeapInfo Info() {
        IMemHeapInfo info;
        EXPECT_TRUE(IMemInspect(wHeap, &info));
        return info;
    }

    uint16_t wMem = 0;
    uint16_t wHeap = 0;
    // Free space before the first block. Tests that free everything compare with it, so a block
    // lost or a header not given back shows up.
    uint32_t emptyFree = 0;
};

// The odd start values serve as markers: these refusals must leave both variables alone, unlike
// the too-small sizes in the next test, which set them to zero.
TEST(HeapSetUp, ZeroSizeOrMissingOutPointerWritesNothing) {
    uint16_t wMem = 0xBEEF, wHeap = 0xCAFE;
    EXPECT_EQ(IMEMINITHEAP(&wMem, &wHeap, 0), 0);
    EXPECT_EQ(IMEMINITHEAP(nullptr, &wHeap, kHeapSize), 0);
    EXPECT_EQ(IMEMINITHEAP(&wMem, nullptr, kHeapSize), 0);
    EXPECT_EQ(wMem, 0xBEEF);
    EXPECT_EQ(wHeap, 0xCAFE);
}

TEST(HeapSetUp, TooSmallForAHeapWritesZeroToBoth) {
    for (uint16_t size : {1, 31, 32, 47, 54}) {
        uint16_t wMem = 0xBEEF, wHeap = 0xCAFE;
        EXPECT_EQ(IMEMINITHEAP(&wMem, &wHeap, size), 0) << size;
        EXPECT_EQ(wMem, 0) << size;
        EXPECT_EQ(wHeap, 0) << size;
    }
}

// 55 bytes is one more than the largest size refused above. Once the 4-byte block is in, not even
// a single byte more fits.
TEST(HeapSetUp, SmallestHeapHoldsOneSmallBlock) {
    uint16_t wMem = 0, wHeap = 0, first = 0, second = 0;
    ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, 55), 1);
    EXPECT_EQ(IMEMALLOC(wHeap, &first, 4), 1);
    EXPECT_EQ(IMEMALLOC(wHeap, &second, 1), 0);
    EXPECT_EQ(IMEMKILLHEAP(wMem), 1);
}

TEST(HeapSetUp, HeapsLiveSideBySideUnderDistinctSelectors) {
    uint16_t mem1, heap1, mem2, heap2, block1, block2;
    ASSERT_EQ(IMEMINITHEAP(&mem1, &heap1, kHeapSize), 1);
    ASSERT_EQ(IMEMINITHEAP(&mem2, &heap2, kHeapSize), 1);
    EXPECT_NE(heap1, heap2);
    ASSERT_EQ(IMEMALLOC(heap1, &block1, 8), 1);
    ASSERT_EQ(IMEMALLOC(heap2, &block2, 8), 1);
    // Four bytes are three letters and the ending zero, which the string comparison below relies
    // on.
    std::memcpy(IMEMRESOLVE(Ref(heap1, block1)), "one", 4);
    std::memcpy(IMEMRESOLVE(Ref(heap2, block2)), "two", 4);
    IMEMKILLHEAP(mem1);
    EXPECT_EQ(IMEMRESOLVE(Ref(heap1, block1)), nullptr);
    EXPECT_STREQ(static_cast<char*>(IMEMRESOLVE(Ref(heap2, block2))), "two");
    IMEMKILLHEAP(mem2);
}

TEST_F(HeapTest, BlocksComeZeroFilledEvenWhenReused) {
    uint16_t first = Alloc(64);
    std::memset(Bytes(first), 0xA5, 64);
    IMEMFREE(wHeap, first);
    uint16_t again = Alloc(64);
    // Without the same handle the zero check would say nothing about reused bytes.
    ASSERT_EQ(again, first);  // first fit hands the same bytes out again
    EXPECT_EQ(std::vector<uint8_t>(Bytes(again), Bytes(again) + 64), std::vector<uint8_t>(64, 0));
}

TEST_F(HeapTest, LockAddressIsTheResolvedReference) {
    uint16_t handle = Alloc(8);
    void* address = nullptr;
    ASSERT_EQ(IMEMLOCK(wHeap, handle, &address), 1);
    EXPECT_NE(address, nullptr);
    EXPECT_EQ(address, IMEMRESOLVE(Ref(wHeap, handle)));
    EXPECT_EQ(IMEMUNLOCK(wHeap, handle), 1);
    // At least 8, not exactly: a block may be larger than was asked for.
    EXPECT_GE(IMemBlockSize(wHeap, handle), 8u);
}

TEST_F(HeapTest, LockOfWhatNamesNoBlockFailsAndLeavesTheOutValue) {
    uint16_t handle = Alloc(16);
    uint16_t freed = Alloc(16);
    IMEMFREE(wHeap, freed);
    // A marker that is only compared, never read through.
    void* const untouched = reinterpret_cast<void*>(0x1234);
    for (uint16_t bad : {uint16_t(0), uint16_t(1), uint16_t(handle + 4), uint16_t(handle + 1),
                         freed, uint16_t(kHeapSize), uint16_t(0xFFFF)}) {
        void* address = untouched;
        EXPECT_EQ(IMEMLOCK(wHeap, bad, &address), 0) << bad;
        EXPECT_EQ(address, untouched) << bad;
        EXPECT_EQ(IMEMRESOLVE(Ref(wHeap, bad)), nullptr) << bad;
    }
    // A live handle is not enough: with selector 0 it must not resolve.
    EXPECT_EQ(IMEMRESOLVE(Ref(0, handle)), nullptr);
    EXPECT_EQ(IMEMRESOLVE(0), nullptr);
}

TEST_F(HeapTest, FreeAndUnlockWithSelectorZeroChangeNothing) {
    uint16_t handle = Alloc(32);
    uint32_t before = IMemFreeSpace(wHeap);
    EXPECT_EQ(IMEMFREE(0, handle), 0);
    EXPECT_EQ(IMEMUNLOCK(0, handle), 0);
    EXPECT_EQ(IMemFreeSpace(wHeap), before);
    EXPECT_NE(IMEMRESOLVE(Ref(wHeap, handle)), nullptr);
}

// With a live selector the free call answers 1 even for a bad handle, so its result cannot show
// whether a block was freed. The heap's figures before and after are compared instead; the list
// includes a handle already freed once.
TEST_F(HeapTest, FreeOfAnInvalidHandleLeavesTheHeapIntact) {
    uint16_t kept = Alloc(40);
    uint16_t twice = Alloc(40);
    std::memcpy(Bytes(kept), "kept", 5);
    EXPECT_EQ(IMEMFREE(wHeap, twice), 1);
    IMemHeapInfo before = Info();
    for (uint16_t bad : {uint16_t(0), uint16_t(2), uint16_t(32), uint16_t(kept + 4),
                         uint16_t(kept - 4), twice, uint16_t(kHeapSize - 4), uint16_t(0xFFFC)}) {
        EXPECT_EQ(IMEMFREE(wHeap, bad), 1) << bad;
        IMemHeapInfo after = Info();
        EXPECT_TRUE(after.consistent) << bad;
        EXPECT_EQ(after.freeBytes, before.freeBytes) << bad;
        EXPECT_EQ(after.usedBlocks, before.usedBlocks) << bad;
    }
    EXPECT_STREQ(reinterpret_cast<char*>(Bytes(kept)), "kept");
}

TEST_F(HeapTest, ExhaustionFailsWithHandleZeroAndKeepsEarlierBlocks) {
    std::vector<uint16_t> blocks;
    // Starts non-zero so that the zero after the failing call is known to have been written by it.
    uint16_t handle = 0xFFFF;
    while (IMEMALLOC(wHeap, &handle, 100) == 1) {
        ASSERT_NE(handle, 0);
        // The limit below keeps the count under 16384 / 100 = 163, so the fill byte never wraps
        // and differs for each block.
        std::memset(Bytes(handle), uint8_t(blocks.size()), 100);
        blocks.push_back(handle);
        ASSERT_LT(blocks.size(), kHeapSize / 100u) << "the heap never filled up";
    }
    EXPECT_EQ(handle, 0);
    EXPECT_GT(blocks.size(), 100u);  // 16 KB holds well over a hundred 100-byte blocks
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(std::vector<uint8_t>(Bytes(blocks[i]), Bytes(blocks[i]) + 100),
                  std::vector<uint8_t>(100, uint8_t(i)))
            << "block " << i;

    // Freeing every other block leaves holes that take blocks of that size again.
    for (size_t i = 0; i < blocks.size(); i += 2) IMEMFREE(wHeap, blocks[i]);
    // The new handles replace the freed ones, so the list again names only live blocks when all
    // are freed below.
    for (size_t i = 0; i < blocks.size(); i += 2) blocks[i] = Alloc(100);
    EXPECT_EQ(IMEMALLOC(wHeap, &handle, 100), 0);

    for (uint16_t block : blocks) IMEMFREE(wHeap, block);
    IMemHeapInfo info = Info();
    EXPECT_TRUE(info.consistent);
    EXPECT_EQ(info.freeBytes, emptyFree);
    EXPECT_EQ(info.freeBlocks, 1u);
    // The largest free size reported must be one that can really be allocated in full.
    EXPECT_NE(Alloc(uint16_t(info.largestFree)), 0);
}

TEST_F(HeapTest, BlockSizesBeyondTheHeapFail) {
    // 16384 - 40 = 16344 is smaller than the segment and must still fail; with 0xFFFF, adding
    // anything in 16 bits would wrap to a small size.
    for (uint16_t size : {uint16_t(kHeapSize), uint16_t(kHeapSize - 40), uint16_t(0xFFFF)}) {
        uint16_t handle = 0xFFFF;
        EXPECT_EQ(IMEMALLOC(wHeap, &handle, size), 0) << size;
        EXPECT_EQ(handle, 0) << size;
    }
    EXPECT_NE(Alloc(0), 0);  // an empty block is still a block with its own handle
}

TEST_F(HeapTest, FreedNeighboursMergeIntoOneBlock) {
    // The middle block goes first, then the one before it, then the one after, so merging is
    // needed in both directions to end with one free block.
    uint16_t a = Alloc(24), b = Alloc(24), c = Alloc(24);
    IMEMFREE(wHeap, b);
    IMEMFREE(wHeap, a);
    IMEMFREE(wHeap, c);
    IMemHeapInfo info = Info();
    EXPECT_EQ(info.freeBlocks, 1u);
    EXPECT_EQ(info.usedBlocks, 0u);
    EXPECT_EQ(info.freeBytes, emptyFree);
}

TEST_F(HeapTest, RandomTrafficKeepsEveryBlockItsOwnBytes) {
    // The fixed seed repeats the same traffic on every run.
    std::mt19937 random(7);
    std::map<uint16_t, std::pair<uint16_t, uint8_t>> live;  // handle -> size, fill byte
    for (int step = 0; step < 4000; ++step) {
        // About two steps in three allocate, so the heap tends to fill up. An empty map forces an
        // allocation, which also keeps the modulo below from dividing by zero.
        bool allocate = live.empty() || random() % 3 != 0;
        if (allocate) {
            uint16_t size = uint16_t(random() % 300), handle = 0;
            // A full heap is expected here and just skips the step.
            if (IMEMALLOC(wHeap, &handle, size) != 1) continue;
            // A handle still in the map would mean two live blocks share one place.
            ASSERT_EQ(live.count(handle), 0u);
            uint8_t fill = uint8_t(random());
            std::memset(Bytes(handle), fill, size);
            live[handle] = {size, fill};
        } else {
            auto victim = std::next(live.begin(), random() % live.size());
            IMEMFREE(wHeap, victim->first);
            live.erase(victim);
        }
    }
    // Contents are checked only now, so a write that strayed into a surviving block at any step
    // still shows.
    for (auto& [handle, block] : live) {
        uint8_t* bytes = Bytes(handle);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + block.first),
                  std::vector<uint8_t>(block.first, block.second));
        IMEMFREE(wHeap, handle);
    }
    EXPECT_TRUE(Info().consistent);
    EXPECT_EQ(Info().freeBytes, emptyFree);
}

TEST(HeapKill, MakesEveryBlockOfTheHeapInvalidAtOnce) {
    uint16_t wMem, wHeap, a, b;
    ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
    ASSERT_EQ(IMEMALLOC(wHeap, &a, 10), 1);
    ASSERT_EQ(IMEMALLOC(wHeap, &b, 10), 1);
    EXPECT_EQ(IMEMKILLHEAP(wMem), 1);
    EXPECT_EQ(IMEMRESOLVE(Ref(wHeap, a)), nullptr);
    EXPECT_EQ(IMEMRESOLVE(Ref(wHeap, b)), nullptr);
    void* address = nullptr;
    EXPECT_EQ(IMEMLOCK(wHeap, a, &address), 0);
    uint16_t handle = 0xFFFF;
    EXPECT_EQ(IMEMALLOC(wHeap, &handle, 10), 0);
    EXPECT_EQ(handle, 0);
    // The null out pointer is fine here because only the answer matters: the selector no longer
    // names a heap.
    EXPECT_FALSE(IMemInspect(wHeap, nullptr));
    EXPECT_EQ(IMEMKILLHEAP(wMem), 1);  // a second kill finds nothing and still answers 1
}

}  // namespace
