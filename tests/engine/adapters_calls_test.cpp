// SPDX-License-Identifier: GPL-3.0-or-later
// The call adapters on their own: what they hand the entry, what they free, what
// they answer; and the two text operations SendStr and LogFile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/reply.h"
#include "platform/windir.h"
#include "tests/testplugin/server_fixture.h"

namespace {

// What the entries below were called with.
struct Seen {
    // Entries get no context of their own besides the arguments, so they report through this one
    // object. The count builds up over a test, which lets a later check show that no further call
    // was made.
    int calls = 0;
    tagTAZU* tazu = nullptr;
    std::string text;
    // Wide enough to keep a signed 32-bit value and an unsigned 16-bit one apart: -70000 stays
    // negative, while the word 0xFF16 is stored as 65302.
    int64_t value = 0;
    std::vector<void*> addresses;
} seen;

// The answer 7 is neither 0 nor 1, so an adapter that passed the entry's own result through would
// fail the checks that expect 1.
uint16_t TextEntry(tagTAZU* t, const char* s) {
    ++seen.calls;
    seen.tazu = t;
    // Copies the characters, because the adapter frees the string block before the test gets to
    // compare the text.
    seen.text = s;
    return 7;
}
uint16_t LongEntry(tagTAZU* t, int32_t v) {
    ++seen.calls;
    seen.tazu = t;
    seen.value = v;
    return 7;
}
uint16_t WordEntry(tagTAZU* t, uint16_t v) {
    ++seen.calls;
    seen.tazu = t;
    seen.value = v;
    return 7;
}
uint16_t VoidEntry(tagTAZU* t) {
    ++seen.calls;
    seen.tazu = t;
    return 7;
}
uint16_t StockEntry(tagTAZU* t, const char* s, float* a, float* b, float* c, float* d, float* e,
                    float* f, float* g, int32_t* h) {
    ++seen.calls;
    seen.tazu = t;
    seen.text = s;
    // Keeps the addresses in argument order without reading or writing through them.
    seen.addresses = {a, b, c, d, e, f, g, h};
    return 7;
}
// GetTextEntry is passed as a plain function pointer and can't carry state, so a test chooses its
// text and its answer through these two variables.
const char* givenText = nullptr;
uint16_t givenAnswer = 1;
uint16_t GetTextEntry(tagTAZU* t, const char** p) {
    ++seen.calls;
    seen.tazu = t;
    *p = givenText;
    return givenAnswer;
}

class Adapters : public ::testing::Test {
  protected:
    // These variables outlive the fixture object that is made afresh for each test, so without the
    // reset a count or text from one test would leak into the next.
    void SetUp() override {
        seen = Seen{};
        givenText = nullptr;
        givenAnswer = 1;
    }
    ServerFixture server;
    // Must stay below server: members are initialised in declaration order, and this one calls
    // into it.
    tagTAZU* t = server.tazu();
};

TEST_F(Adapters, FnStringHandsTheRequestTextAndFreesStringAndRecord) {
    EXPECT_EQ(FNSTRING(t, server.MakeTextRecord(TAZU_PROP_USERNAME, "76543,210"), &TextEntry), 1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.tazu, t);
    EXPECT_EQ(seen.text, "76543,210");
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    // No entry: nothing called, both blocks freed all the same.
    EXPECT_EQ(FNSTRING(t, server.MakeTextRecord(TAZU_PROP_USERNAME, "x"), nullptr), 1);
    // Still 1 from the first call, which shows that the null entry was skipped.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST_F(Adapters, FnStringRefusesARecordWhoseStringCannotBeLockedButStillFreesTheRecord) {
    // lData names no block, a block of another heap, or nothing at all.
    for (int32_t lData : {0, static_cast<int32_t>(MAKELONG(0x7FF0, server.requestHeap())),
                          static_cast<int32_t>(MAKELONG(0x10, t->wHeap))}) {
        SCOPED_TRACE(lData);
        // The record itself is good here and only its lData is bad, so the adapter gets as far as
        // the string, answers 0 without calling the entry, and has just the record to free.
        EXPECT_EQ(FNSTRING(t, server.MakeRecord(TAZU_PROP_USERNAME, lData), &TextEntry), 0);
        EXPECT_EQ(seen.calls, 0);
        EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    }
}

TEST_F(Adapters, NumberAdaptersHandTheValueOrItsLowWordAndFreeTheRecord) {
    // -70000 doesn't fit in 16 bits, so a value cut to its low word on the way would arrive as
    // 61072 and be noticed.
    EXPECT_EQ(FNLONG(t, server.MakeRecord(TAZU_PROP_PRICEPERIOD, -70000), &LongEntry), 1);
    EXPECT_EQ(seen.value, -70000);
    // 0x1FF16 has a bit above the low word; FNWORD drops it and the entry sees 0xFF16.
    EXPECT_EQ(FNWORD(t, server.MakeRecord(TAZU_PROP_BAUDRATE, 0x1FF16), &WordEntry), 1);
    EXPECT_EQ(seen.value, 0xFF16);
    EXPECT_EQ(FNVOID(t, server.MakeRecord(TAZU_PROP_LOGIN, -1), &VoidEntry), 1);
    EXPECT_EQ(seen.calls, 3);
    EXPECT_EQ(seen.tazu, t);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST_F(Adapters, NumberAdaptersWithoutAnEntryFreeTheRecordAndAnswerZero) {
    // Unlike FNSTRING, which answers 1 when there is no entry, these three answer 0, yet the
    // record is freed in both cases.
    EXPECT_EQ(FNLONG(t, server.MakeRecord(TAZU_PROP_PRICEPERIOD, 1), nullptr), 0);
    EXPECT_EQ(FNWORD(t, server.MakeRecord(TAZU_PROP_BAUDRATE, 1), nullptr), 0);
    EXPECT_EQ(FNVOID(t, server.MakeRecord(TAZU_PROP_LOGIN, 1), nullptr), 0);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST_F(Adapters, ARecordThatCannotBeLockedIsNeitherCalledNorFreed) {
    // This record stays allocated throughout, so the final count of 1 shows that no failed call
    // freed it by mistake.
    const uint32_t kept = server.MakeRecord(TAZU_PROP_LOGIN, 1);
    // Three ways to miss a block: zero, the right handle with a zero heap in the high word, and
    // the right heap with a handle that names no block.
    const uint32_t unlockable[] = {0, LOWORD(kept), MAKELONG(0x7FF0, server.requestHeap())};
    for (uint32_t lp : unlockable) {
        EXPECT_EQ(FNLONG(t, lp, &LongEntry), 0);
        EXPECT_EQ(FNWORD(t, lp, &WordEntry), 0);
        EXPECT_EQ(FNVOID(t, lp, &VoidEntry), 0);
        EXPECT_EQ(FNSTRING(t, lp, &TextEntry), 0);
    }
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(server.RequestBlocksInUse(), 1u);
}

TEST_F(Adapters, ABlockTooSmallForARecordIsNotFreedEvenWithoutAnEntry) {
    uint16_t handle = 0;
    // A real block in the request heap, but only 2 bytes long. It separates the size check from
    // the handle check of the test above.
    ASSERT_EQ(IMEMALLOC(server.requestHeap(), &handle, 2), 1);
    const uint32_t small = MAKELONG(handle, server.requestHeap());
    EXPECT_EQ(FNLONG(t, small, nullptr), 0);
    EXPECT_EQ(FNWORD(t, small, nullptr), 0);
    EXPECT_EQ(FNVOID(t, small, nullptr), 0);
    EXPECT_EQ(FNSTRING(t, small, nullptr), 0);
    // The same block goes through four adapters with a null entry and is still counted, so the
    // size must be checked before the path that frees a record when there is no entry.
    EXPECT_EQ(server.RequestBlocksInUse(), 1u);
}

TEST_F(Adapters, FnStockHandsTheSymbolAndTheEightAddressesInOrder) {
    // Left unset on purpose: StockEntry only records the addresses, and the test compares those,
    // not the values.
    float f[7];
    int32_t vol;
    EXPECT_EQ(FNSTOCK(t, server.MakeTextRecord(TAZU_PROP_STOCKSYMBOL, "XRBP"), &StockEntry, &f[0],
                      &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &vol),
              1);
    EXPECT_EQ(seen.text, "XRBP");
    EXPECT_EQ(seen.addresses,
              (std::vector<void*>{&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &vol}));
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    // Without an entry FNSTOCK answers 0, as the number adapters do, but it still has both the
    // string and the record to free.
    EXPECT_EQ(FNSTOCK(t, server.MakeTextRecord(TAZU_PROP_STOCKSYMBOL, "XRBP"), nullptr, &f[0],
                      &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &vol),
              0);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST_F(Adapters, TextProcCopiesTheEntrysTextIntoAReplyString) {
    givenText = "headline";
    const int32_t reply = TEXTPROC(t, t->hCli, 32, &GetTextEntry);
    ASSERT_NE(reply, 0);
    EXPECT_EQ(server.TakeReplyText(reply), "headline");
}

TEST_F(Adapters, TextProcAnswersZeroWhenThereIsNoTextToGive) {
    // Each case below spoils one condition and puts the earlier one back, so a zero can be traced
    // to a single cause: no entry, an entry answering 0, a null text, no client, no reply heap.
    EXPECT_EQ(TEXTPROC(t, t->hCli, 32, nullptr), 0);
    givenText = "headline";
    givenAnswer = 0;
    EXPECT_EQ(TEXTPROC(t, t->hCli, 32, &GetTextEntry), 0);
    givenAnswer = 1;
    givenText = nullptr;
    EXPECT_EQ(TEXTPROC(t, t->hCli, 32, &GetTextEntry), 0);
    givenText = "headline";
    EXPECT_EQ(TEXTPROC(t, 0, 32, &GetTextEntry), 0);  // no client
    const uint16_t heap = t->wHeap;
    t->wHeap = 0;  // no reply heap
    EXPECT_EQ(TEXTPROC(t, t->hCli, 32, &GetTextEntry), 0);
    t->wHeap = heap;
}

TEST_F(Adapters, SendStrWritesExactlyTheTextsBytes) {
    server.Connect();
    EXPECT_EQ(SENDSTR(t, "ATZ"), 0);
    EXPECT_EQ(server.written, "ATZ");
    // An empty text adds nothing to what was written, and the answer is 0 just as for a text that
    // was sent.
    EXPECT_EQ(SENDSTR(t, ""), 0);
    EXPECT_EQ(server.written, "ATZ");
    // 40000 is above 32767, so a length held in a signed 16-bit number would turn negative. The
    // total expected is 3 + 40000 = 40003 bytes.
    const std::string longText(40000, 'a');
    SENDSTR(t, longText.c_str());
    EXPECT_EQ(server.written.size(), 3 + longText.size());
}

// ---- LogFile ----

std::string ReadFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    // A marker instead of an empty string, so that tests can tell a file that was never created
    // from one that is empty.
    if (fd < 0) return "(missing)";
    std::string text;
    char block[256];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) text.append(block, n);
    ::close(fd);
    return text;
}

TEST_F(Adapters, LogFileCreatesOrEmptiesTheNamedFileInTheStateDirectory) {
    const std::string path = StateDirectory() + "/connect.log";
    // Leaves 11 bytes behind from an earlier log, so that a LOGFILE which appended would show them
    // in the comparison below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(::write(fd, "old session", 11), 11);
    ::close(fd);

    EXPECT_EQ(LOGFILE(t, "connect.log"), 0);
    // LOGFILE answers 0 whether it opens or refuses, so hLogFile is what tells the two apart.
    ASSERT_NE(t->hLogFile, 0);
    OUTPROC(t, "ATDT 555\r\n", 10);
    OUTPROC(t, "CONNECT", 7);
    // Read while the log is still open: the 10 and 7 bytes must already have reached the file
    // without a close.
    EXPECT_EQ(ReadFile(path), "ATDT 555\r\nCONNECT");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
}

TEST_F(Adapters, LogFileTakesAnAbsolutePathOnlyInsideTheStateDirectory) {
    EXPECT_EQ(LOGFILE(t, (StateDirectory() + "/abs.log").c_str()), 0);
    EXPECT_NE(t->hLogFile, 0);
    EXPECT_EQ(ReadFile(StateDirectory() + "/abs.log"), "");
}

TEST_F(Adapters, LogFileRefusesNamesThatLeaveTheStateDirectory) {
    // TAZU_WINDIR must be set when this runs, since a std::string can't be built from a null
    // pointer.
    const std::string elsewhere = std::getenv("TAZU_WINDIR");
    // Some of these begin with the state directory and are refused all the same: one climbs out
    // through "..", one names a subdirectory, and one ends in a slash with no file name. Comparing
    // the prefix alone would let them pass.
    const std::string names[] = {"",
                                 ".",
                                 "..",
                                 "../escape.log",
                                 "sub/dir.log",
                                 "C:\\moneta\\connect.log",
                                 elsewhere + "/connect.log",
                                 StateDirectory() + "/../escape.log",
                                 StateDirectory() + "/missing/dir.log",
                                 StateDirectory() + "/"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LOGFILE(t, name.c_str()), 0);
        EXPECT_EQ(t->hLogFile, 0);
    }
    // Shows that the refusal came before anything was created, not after.
    EXPECT_EQ(ReadFile(elsewhere + "/connect.log"), "(missing)");
    EXPECT_EQ(LOGFILE(t, nullptr), 0);
    EXPECT_EQ(t->hLogFile, 0);
}

TEST_F(Adapters, LogFileDoesNotFollowALinkOrOpenAPipePlantedAtTheName) {
    const std::string target = std::string(getenv("TAZU_WINDIR")) + "/precious.txt";
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(::write(fd, "keep", 4), 4);
    ::close(fd);
    const std::string link = StateDirectory() + "/linked.log";
    ::unlink(link.c_str());
    // symlink fails if the name exists, hence the unlink before it, which clears what an earlier
    // run may have left.
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    LOGFILE(t, "linked.log");
    EXPECT_EQ(t->hLogFile, 0);
    // Opening through the link with truncation would have emptied the target even if the handle
    // were dropped afterwards, so the contents are checked as well as hLogFile.
    EXPECT_EQ(ReadFile(target), "keep");

    const std::string pipe = StateDirectory() + "/pipe.log";
    ::unlink(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    LOGFILE(t, "pipe.log");  // returns at once instead of waiting for a reader
    EXPECT_EQ(t->hLogFile, 0);
}

TEST_F(Adapters, ASecondLogFileClosesTheFirst) {
    LOGFILE(t, "first.log");
    const int first = t->hLogFile;
    ASSERT_NE(first, 0);
    LOGFILE(t, "second.log");
    ASSERT_NE(t->hLogFile, 0);
    OUTPROC(t, "text", 4);
    // Empty rather than missing: the first log was created, but the text written after the switch
    // went to the second.
    EXPECT_EQ(ReadFile(StateDirectory() + "/first.log"), "");
    EXPECT_EQ(ReadFile(StateDirectory() + "/second.log"), "text");
    // The system hands out the lowest free descriptor, so the second log may get the number the
    // first one gave up. Only when the numbers differ does F_GETFD failing with -1 show that the
    // first was closed.
    if (first != t->hLogFile) {
        EXPECT_EQ(fcntl(first, F_GETFD), -1);
    }
}

}  // namespace
