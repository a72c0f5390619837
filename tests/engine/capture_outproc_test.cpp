// SPDX-License-Identifier: GPL-3.0-or-later
// The appending step: what a received block does to the buffer, the running
// capture and the log file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/toolkit.h"
#include "tests/testhost/record.h"

namespace {

// Hands blocks to OutProc and examines its three effects: text appended to the capture buffer, a
// running capture ended by a match or a full buffer, and the raw block written to the log handle.
// The record is set up by hand, so no port or message loop takes part. Text, position and capture
// state carry over from one block to the next, which is what lets a string split between blocks be
// found.
struct MatchCase {
    const char* name;
    std::vector<std::string> expected;
    std::vector<std::string> blocks;
    uint16_t outcome;  // index found, or 0xFFFF for "still capturing"
};

class OutProcMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(OutProcMatch, EndsCaptureAtLowestIndexFound) {
    const MatchCase& c = GetParam();
    TestRecord r;
    std::vector<std::string> storage = c.expected;
    std::vector<char*> list;
    // The list points into the strings of storage, so storage must not be resized or destroyed
    // while the record still refers to it.
    for (auto& s : storage) list.push_back(s.data());
    r->bIsCapturing = 1;
    r->lpCatch = list.data();
    r->wNumCatch = static_cast<uint16_t>(list.size());
    for (const auto& b : c.blocks) OutProc(r.get(), b.data(), static_cast<int16_t>(b.size()));
    if (c.outcome == 0xFFFF) {
        EXPECT_EQ(r->bIsCapturing, 1);
        EXPECT_EQ(r->wCatchNum, 0);
    } else {
        EXPECT_EQ(r->bIsCapturing, 0);
        EXPECT_EQ(r->wCatchNum, c.outcome);
    }
}

const std::vector<std::string> kDial = {"CONNECT", "BUSY", "NO CARRIER"};

// In the first case BUSY (1) stands earlier in the text, yet CONNECT (0) wins: list order decides,
// not position. In the split case neither "CONN" nor "ECT 9600" matches alone, so the search has
// to cover the joined text. In the last but one, ":" completes "login:" and the later block
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutProcMatch,
    ::testing::Values(
        MatchCase{"LowestIndexWinsWherever", kDial, {"BUSY\r\n...CONNECT 2400\r\n"}, 0},
        MatchCase{"SecondString", kDial, {"\r\nNO CARRIER\r\n"}, 2},
        MatchCase{"SplitAcrossBlocks", kDial, {"\r\nCONN", "ECT 9600\r\n"}, 0},
        MatchCase{"CaseSensitive", {"OK"}, {"ok\r\n"}, 0xFFFF},
        MatchCase{"EmptyStringAtOnce", {""}, {"x"}, 0},
        MatchCase{"FoundInOlderText", {"login:"}, {"login", ":", " more"}, 0},
        MatchCase{"NothingMatches", kDial, {"RING\r\n", "RING\r\n"}, 0xFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutProc, AppendsAndTerminates) {
    TestRecord r;
    OutProc(r.get(), "abc", 3);
    OutProc(r.get(), "de", 2);
    EXPECT_EQ(r.text(), "abcde");
    EXPECT_EQ(*r->lpCur, '\0');
}

TEST(OutProc, NoMatchingWhileIdle) {
    TestRecord r;
    char ok[] = "OK";
    char* list[] = {ok};
    r->lpCatch = list;
    r->wNumCatch = 1;
    // A value that no match could give, as the only string has index 0; finding it unchanged shows
    // that the matching was skipped.
    r->wCatchNum = 7;
    OutProc(r.get(), "OK", 2);
    EXPECT_EQ(r->bIsCapturing, 0);
    EXPECT_EQ(r->wCatchNum, 7);
    EXPECT_EQ(r.text(), "OK");
}

TEST(OutProc, ZeroBytesBecomeBlanks) {
    TestRecord r;
    const char block[] = {'A', '\0', 'B', '\0'};
    OutProc(r.get(), block, 4);
    EXPECT_EQ(r.text(), "A B ");
    char* buffer = nullptr;
    CaptureBuffer(r.get(), &buffer);
    // A zero byte left in the text would end this comparison early, at "A".
    EXPECT_STREQ(buffer, "A B ");
}

TEST(OutProc, ZeroPlacedIntoOlderTextIsBlankedToo) {
    TestRecord r;
    OutProc(r.get(), "abcdef", 6);
    r->lpCapture[2] = '\0';  // a plug-in cut the text in place
    OutProc(r.get(), "g", 1);
    // The blanking reaches back over text stored earlier and not just the new block: the zero at
    // offset 2 turns into a blank before "g" is added.
    EXPECT_EQ(r.text(), "ab defg");
}

TEST(OutProc, EmptyNullAndNegativeBlocksStoreNothing) {
    TestRecord r;
    OutProc(r.get(), "x", 1);
    OutProc(r.get(), nullptr, 0);
    OutProc(r.get(), nullptr, 5);
    // A negative length must not move the position back or be taken as a huge unsigned size.
    OutProc(r.get(), "abc", -3);
    EXPECT_EQ(r.text(), "x");
    EXPECT_EQ(OutProc(nullptr, "x", 1), 0);
}

TEST(OutProc, WildPositionIsTakenBackToTheText) {
    TestRecord r;
    OutProc(r.get(), "abc", 3);
    r->lpCur = nullptr;
    OutProc(r.get(), "d", 1);
    // With the position lost, the end of the existing text is used instead, so "d" lands at offset
    // 3 and not at the start.
    EXPECT_EQ(r.text(), "abcd");
}

TEST(OutProcBufferFull, BlockThatDoesNotFitIsDroppedWholeAndEndsCapture) {
    TestRecord r;
    r.Fill(24500);
    r->bIsCapturing = 1;
    std::string block(80, 'y');
    OutProc(r.get(), block.data(), 80);
    // 24500 + 80 = 24580 is more than the 24575 characters the buffer can hold, and no part of the
    // block is stored to fill the remaining 75.
    EXPECT_EQ(r->lpCur - r->lpCapture, 24500);
    EXPECT_EQ(r->lpCapture[24500], '\0');
    EXPECT_EQ(r->bIsCapturing, 0);
    EXPECT_EQ(r->wCatchNum, TAZU_ERR_BUFFERFULL);
}

TEST(OutProcBufferFull, ExactlyFullIsAccepted) {
    TestRecord r;
    r.Fill(24500);
    std::string block(75, 'y');
    OutProc(r.get(), block.data(), 75);
    // One byte is reserved for the terminator, so 24500 + 75 = 24575 is the largest text. The
    // single "z" that follows is already too much.
    EXPECT_EQ(r->lpCur - r->lpCapture, TAZU_CAPTURE_SIZE - 1);
    EXPECT_NE(r->wCatchNum, TAZU_ERR_BUFFERFULL);
    OutProc(r.get(), "z", 1);
    EXPECT_EQ(r->lpCur - r->lpCapture, TAZU_CAPTURE_SIZE - 1);
    EXPECT_EQ(r->wCatchNum, TAZU_ERR_BUFFERFULL);
}

TEST(OutProcBufferFull, EmptyBlockStillFitsAFullBuffer) {
    TestRecord r;
    r.Fill(TAZU_CAPTURE_SIZE - 1);
    OutProc(r.get(), nullptr, 0);
    EXPECT_NE(r->wCatchNum, TAZU_ERR_BUFFERFULL);
}

class OutProcLog : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "outproc_log_" + std::to_string(getpid());
        int fd = ::open(path_.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        // Descriptor 0 will not do, because a handle of 0 in the record means that there is no log
        // file.
        ASSERT_GT(fd, 0);
        r->hLogFile = static_cast<uint16_t>(fd);
    }
    void TearDown() override {
        if (r->hLogFile) ::close(r->hLogFile);
        ::unlink(path_.c_str());
    }
    std::string Logged() {
        std::string got;
        // A second descriptor has its own offset and reads from the start, leaving the write
        // position of the log handle alone.
        int fd = ::open(path_.c_str(), O_RDONLY);
        char buf[256];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, n);
        ::close(fd);
        return got;
    }
    TestRecord r;
    std::string path_;
};

TEST_F(OutProcLog, LogsEveryBlockUnchangedAlsoWhenDropped) {
    const char withZero[] = {'a', '\0', 'b'};
    OutProc(r.get(), withZero, 3);
    r.Fill(24570);
    OutProc(r.get(), "0123456789", 10);  // does not fit
    // The log keeps the zero byte that the buffer turns into a blank, and it also gets the ten
    // bytes that were dropped because 24570 + 10 exceeds 24575.
    EXPECT_EQ(Logged(), std::string(withZero, 3) + "0123456789");
}

}  // namespace
