// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/line_pacer.h"

#include <gtest/gtest.h>

using namespace modemsim;

namespace {

// Drives LinePacer with made-up millisecond times, so no test sleeps: Push queues bytes at a given
// time, Take returns those due by then, and NextDue tells when to ask again. A byte costs ten bit
// times, and its due time is rounded up to a whole millisecond.
TEST(LinePacerTest, UnpacedLetsEverythingThrough) {
    LinePacer pacer(0);
    pacer.Push("hello", 0);
    EXPECT_EQ(pacer.Take(0), "hello");
    EXPECT_FALSE(pacer.NextDue());
}

TEST(LinePacerTest, ByteKLeavesAtKTenthsOfABitTime) {
    LinePacer pacer(2400);  // 240 bytes a second: byte k at ceil(k * 1000 / 240) ms
    pacer.Push(std::string(10, 'x'), 0);
    // Each pair is a time and the total taken by then. Byte 1 is due at 4.17 ms, so it is missing
    // at 4 and there at 5; byte 9 is due at 37.5, so it comes at 38.
    const std::pair<uint64_t, size_t> schedule[] = {{0, 1},  {4, 1},  {5, 2},   {8, 2},    {9, 3},
                                                    {20, 5}, {37, 9}, {38, 10}, {1000, 10}};
    size_t taken = 0;
    for (const auto& [ms, total] : schedule) {
        taken += pacer.Take(ms).size();
        EXPECT_EQ(taken, total) << "at " << ms << " ms";
    }
    EXPECT_TRUE(pacer.empty());
}

TEST(LinePacerTest, NextDueNamesTheNextByte) {
    LinePacer pacer(9600);  // 960 bytes a second
    pacer.Push("ab", 100);
    EXPECT_EQ(pacer.Take(100), "a");
    ASSERT_TRUE(pacer.NextDue());
    // 1000 / 960 is 1.04 ms, rounded up to 2.
    EXPECT_EQ(*pacer.NextDue(), 102u);
    EXPECT_EQ(pacer.Take(101), "");
    EXPECT_EQ(pacer.Take(102), "b");
    EXPECT_FALSE(pacer.NextDue());
}

TEST(LinePacerTest, ByteRightAfterABurstWaitsItsTurn) {
    LinePacer pacer(2400);
    pacer.Push("a", 0);
    EXPECT_EQ(pacer.Take(0), "a");
    pacer.Push("b", 1);  // the line is still busy with "a"
    EXPECT_EQ(pacer.Take(1), "");
    EXPECT_EQ(pacer.Take(5), "b");
}

TEST(LinePacerTest, IdleLineStartsAFreshBurst) {
    LinePacer pacer(2400);
    pacer.Push("ab", 0);
    // Both bytes are gone by 9 ms, so the line is idle well before 500.
    pacer.Take(100);
    pacer.Push("c", 500);
    EXPECT_EQ(pacer.Take(500), "c");
}

TEST(LinePacerTest, ClearForgetsQueuedBytes) {
    LinePacer pacer(300);
    pacer.Push("abc", 0);
    pacer.Clear();
    EXPECT_TRUE(pacer.empty());
    EXPECT_EQ(pacer.Take(10000), "");
}

}  // namespace
