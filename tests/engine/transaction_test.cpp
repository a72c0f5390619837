// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's transaction and reply operations on blocks of a request and a
// reply heap, used directly.
#include "engine/transaction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/reply.h"
#include "heap/imem.h"

namespace {

// Builds request records, strings and replies as blocks in small heaps, then runs the lock,
// unlock, free and return functions on them. A block is named by a 32-bit reference with the
// heap's selector in the high word and the handle in the low word, and a record's lData can hold
// the reference of its string. Leaks show by comparing the free space with that of the untouched
// heap. The reply tests read back what was staged, and the last tests run the same lock and free
// calls inside a ServedRequest scope.
constexpr uint16_t kHeapSize = 16384;
// No window is created for it; the tests need only a value other than 0, which stands for no
// client.
constexpr HWND kClient = 0x1234;

// Selector 0x0012 and handle 0x0024 give 0x00120024; HIWORD and LOWORD take it apart again. The
// cast comes before the shift because a uint16_t would be promoted to a signed int.
uint32_t Ref(uint16_t selector, uint16_t handle) {
    return uint32_t(selector) << 16 | handle;
}

/// A request heap as a client fills it.
class TransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
        // Taken before the first allocation, so a test that frees all its blocks must get back to
        // exactly this figure.
        empty = IMemFreeSpace(wHeap);
    }
    void TearDown() override { IMEMKILLHEAP(wMem); }

    uint32_t Block(uint16_t bytes) {
        uint16_t handle = 0;
        // EXPECT and not ASSERT, since ASSERT returns without a value and works only in void
        // functions.
        EXPECT_EQ(IMEMALLOC(wHeap, &handle, bytes), 1);
        return Ref(wHeap, handle);
    }
    // Fills only wProp and lData, the latter either a plain number or a string's reference with
    // the same bits.
    uint32_t Record(uint16_t wProp, int32_t lData) {
        uint32_t ref = Block(sizeof(tagTAZUTX));
        auto* tx = static_cast<tagTAZUTX*>(IMEMRESOLVE(ref));
        tx->wProp = wProp;
        tx->lData = lData;
        return ref;
    }
    uint32_t String(const std::string& text) {
        uint32_t ref = Block(uint16_t(text.size() + 1));
        std::memcpy(IMEMRESOLVE(ref), text.c_str(), text.size() + 1);
        return ref;
    }
    bool Allocated(uint32_t ref) { return IMEMRESOLVE(ref) != nullptr; }

    uint16_t wMem = 0, wHeap = 0;
    uint32_t empty = 0;
};

TEST_F(TransactionTest, LockTxYieldsTheRecord) {
    uint32_t ref = Record(TAZU_PROP_STOPBITS, -7);
    tagTAZUTX* tx = nullptr;
    ASSERT_EQ(LockTx(ref, &tx), 1);
    ASSERT_EQ(tx, IMEMRESOLVE(ref));
    // Record() never writes wID, so the field has to be 0 without the client setting it.
    EXPECT_EQ(tx->wID, 0);
    EXPECT_EQ(tx->wProp, TAZU_PROP_STOPBITS);
    EXPECT_EQ(tx->lData, -7);
    EXPECT_EQ(UnlockTx(ref), 1);
}

TEST_F(TransactionTest, LockTxOfWhatIsNoRecordFailsWithANullRecord) {
    uint32_t freed = Record(TAZU_PROP_CONNECT, 0);
    FreeTx(freed);
    uint32_t tooSmall = Block(4);
    // Each reference breaks one condition. LOWORD drops the selector but keeps a handle that was
    // valid, and adding 4 changes the handle to one that names no block.
    const struct {
        const char* what;
        uint32_t ref;
    } cases[] = {{"selector 0", LOWORD(Record(TAZU_PROP_CONNECT, 0))},
                 {"freed record", freed},
                 {"4-byte block", tooSmall},
                 {"inside a block", Record(TAZU_PROP_CONNECT, 0) + 4},
                 {"dead heap", Ref(0xFFFF, 36)}};
    for (const auto& c : cases) {
        tagTAZUTX dummy;
        // Starts out non-null, so the null checked below must have been written by LockTx.
        tagTAZUTX* tx = &dummy;
        EXPECT_EQ(LockTx(c.ref, &tx), 0) << c.what;
        EXPECT_EQ(tx, nullptr) << c.what;
    }
}

TEST_F(TransactionTest, UnlockAnswersZeroOnlyForSelectorZero) {
    uint32_t ref = Record(TAZU_PROP_CONNECT, 0);
    // LOWORD keeps the handle and leaves selector 0.
    EXPECT_EQ(UnlockTx(LOWORD(ref)), 0);
    EXPECT_EQ(UnlockTx(ref), 1);
    EXPECT_EQ(UnlockTxString(LOWORD(ref), nullptr), 0);
    EXPECT_EQ(UnlockTxString(ref, nullptr), 1);
    tagTAZUTX* tx = nullptr;
    char* text = nullptr;
    uint32_t withText = Record(TAZU_PROP_CONNECT, int32_t(String("x")));
    ASSERT_EQ(LockTxString(withText, &tx, &text), 1);
    EXPECT_EQ(UnlockTxString(withText, tx), 1);
    EXPECT_TRUE(Allocated(withText));  // unlocking frees nothing
    EXPECT_TRUE(Allocated(uint32_t(tx->lData)));
}

TEST_F(TransactionTest, LockTxStringYieldsRecordAndText) {
    uint32_t text = String("XRBP");
    uint32_t ref = Record(TAZU_PROP_MODEMCOMMAND, int32_t(text));
    tagTAZUTX* tx = nullptr;
    char* string = nullptr;
    ASSERT_EQ(LockTxString(ref, &tx, &string), 1);
    EXPECT_EQ(tx, IMEMRESOLVE(ref));
    EXPECT_STREQ(string, "XRBP");
    EXPECT_EQ(UnlockTxString(ref, tx), 1);
}

TEST_F(TransactionTest, LockTxStringFailsAndUnlocksWhenTheStringCannotBeLocked) {
    uint16_t otherMem, otherHeap, otherHandle;
    // A second, live heap: its block resolves on its own, so the case fails only because the
    // string lies outside the record's heap.
    ASSERT_EQ(IMEMINITHEAP(&otherMem, &otherHeap, kHeapSize), 1);
    ASSERT_EQ(IMEMALLOC(otherHeap, &otherHandle, 8), 1);
    uint32_t freed = String("gone");
    IMEMFREE(HIWORD(freed), LOWORD(freed));
    uint32_t unterminated = Block(8);
    // Fills the block's real size, not the 8 bytes asked for, so no zero byte in rounded-up space
    // can end the string.
    std::memset(IMEMRESOLVE(unterminated), 'A', IMemBlockSize(wHeap, LOWORD(unterminated)));
    const struct {
        const char* what;
        int32_t lData;
    } cases[] = {{"no string", 0},
                 {"selector 0", int32_t(LOWORD(String("x")))},
                 {"freed string", int32_t(freed)},
                 {"no terminating zero", int32_t(unterminated)},
                 {"another heap", int32_t(Ref(otherHeap, otherHandle))}};
    for (const auto& c : cases) {
        uint32_t ref = Record(TAZU_PROP_MODEMCOMMAND, c.lData);
        tagTAZUTX dummy;
        tagTAZUTX* tx = &dummy;
        char* text = reinterpret_cast<char*>(&dummy);
        EXPECT_EQ(LockTxString(ref, &tx, &text), 0) << c.what;
        EXPECT_EQ(tx, nullptr) << c.what;
        EXPECT_EQ(text, nullptr) << c.what;
        EXPECT_TRUE(Allocated(ref)) << c.what << ": a record that failed is not freed";
    }
    IMEMKILLHEAP(otherMem);
}

TEST_F(TransactionTest, FreeTxStringFreesStringAndRecord) {
    // Runs with the locked record and with null, where FreeTxString has to find the string from
    // the reference alone. The first pass must leave the heap empty for the second to measure
    // correctly.
    for (bool passRecord : {true, false}) {
        uint32_t text = String("a user name");
        uint32_t ref = Record(TAZU_PROP_CAPTURESTRING, int32_t(text));
        tagTAZUTX* tx = nullptr;
        char* string = nullptr;
        ASSERT_EQ(LockTxString(ref, &tx, &string), 1);
        EXPECT_EQ(FreeTxString(ref, passRecord ? tx : nullptr), 1);
        EXPECT_FALSE(Allocated(ref)) << passRecord;
        EXPECT_FALSE(Allocated(text)) << passRecord;
        EXPECT_EQ(IMemFreeSpace(wHeap), empty) << passRecord;
    }
}

TEST_F(TransactionTest, FreeTxStringLeavesBlocksOfOtherHeapsAlone) {
    uint16_t otherMem, otherHeap, otherHandle;
    ASSERT_EQ(IMEMINITHEAP(&otherMem, &otherHeap, kHeapSize), 1);
    ASSERT_EQ(IMEMALLOC(otherHeap, &otherHandle, 8), 1);
    uint32_t ref = Record(TAZU_PROP_CAPTURESTRING, int32_t(Ref(otherHeap, otherHandle)));
    // Still answers 1: the record is freed, while the string stays because its selector is not the
    // record's.
    EXPECT_EQ(FreeTxString(ref, nullptr), 1);
    EXPECT_FALSE(Allocated(ref));
    EXPECT_TRUE(Allocated(Ref(otherHeap, otherHandle)));
    IMEMKILLHEAP(otherMem);
}

TEST_F(TransactionTest, FreeTxFreesTheRecordOnly) {
    uint32_t text = String("kept");
    uint32_t ref = Record(TAZU_PROP_NEWSFIRST, int32_t(text));
    // FreeTx does not follow lData, so a string the record refers to stays allocated and is the
    // caller's to free.
    EXPECT_EQ(FreeTx(ref), 1);
    EXPECT_FALSE(Allocated(ref));
    EXPECT_TRUE(Allocated(text));
    // Measured while the string is still allocated, so the comparison is with this figure and not
    // with the empty heap.
    const uint32_t before = IMemFreeSpace(wHeap);
    EXPECT_EQ(FreeTx(LOWORD(text)), 1);  // selector 0: nothing
    EXPECT_EQ(FreeTx(ref), 1);           // already freed: nothing
    EXPECT_EQ(IMemFreeSpace(wHeap), before);
}

/// A server record whose reply heap exists, and a cleared reply.
class ReplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The staged reply is kept outside the tagTAZU record, so a new record alone would not
        // remove what an earlier test left.
        ClearReply();
        ASSERT_EQ(IMEMINITHEAP(&tazu->wMem, &tazu->wHeap, kHeapSize), 1);
        empty = IMemFreeSpace(tazu->wHeap);
    }
    void TearDown() override {
        IMEMKILLHEAP(tazu->wMem);
        ClearReply();
    }

    std::unique_ptr<tagTAZU> tazu = std::make_unique<tagTAZU>();
    uint32_t empty = 0;
};

TEST_F(ReplyTest, ReturnLongStagesTheValueOnlyForAClient) {
    EXPECT_EQ(ReturnLong(0, 5), 0);
    EXPECT_EQ(StagedReply(), 0u);
    EXPECT_EQ(ReturnLong(kClient, -1), 1);
    // -1 is staged as all one bits and is still a valid value; refusal is told by ReplyRefused,
    // not by a special number.
    EXPECT_EQ(StagedReply(), 0xFFFFFFFFu);
    EXPECT_FALSE(ReplyRefused());
    ClearReply();
    EXPECT_EQ(StagedReply(), 0u);
}

TEST_F(ReplyTest, ReturnErrRefusesWhateverWasStaged) {
    ReturnLong(kClient, 77);
    // ReturnErr answers 0 with and without a client, so only the staged reply shows the
    // difference: without one, the 77 stays.
    EXPECT_EQ(ReturnErr(0), 0);
    EXPECT_EQ(StagedReply(), 77u);
    EXPECT_EQ(ReturnErr(kClient), 0);
    EXPECT_TRUE(ReplyRefused());
    EXPECT_EQ(StagedReply(), 0u);
    ClearReply();
    EXPECT_FALSE(ReplyRefused());
}

TEST_F(ReplyTest, ReturnStringStagesACopyInTheReplyHeap) {
    ASSERT_EQ(ReturnString(tazu.get(), kClient, 40, "NEWS HEADLINE"), 1);
    // For a string the staged value is a block reference, and the block stays allocated until the
    // receiver frees it.
    const uint32_t ref = StagedReply();
    EXPECT_EQ(HIWORD(ref), tazu->wHeap);
    ASSERT_NE(IMEMRESOLVE(ref), nullptr);
    EXPECT_STREQ(static_cast<char*>(IMEMRESOLVE(ref)), "NEWS HEADLINE");
    EXPECT_LT(IMemFreeSpace(tazu->wHeap), empty);
    IMEMFREE(HIWORD(ref), LOWORD(ref));  // as the client does after copying
    EXPECT_EQ(IMemFreeSpace(tazu->wHeap), empty);
}

TEST_F(ReplyTest, ReturnStringOfAnEmptyTextIsStillAString) {
    ASSERT_EQ(ReturnString(tazu.get(), kClient, 40, ""), 1);
    // An empty text still gets a block holding its terminating zero, so the reference resolves.
    EXPECT_STREQ(static_cast<char*>(IMEMRESOLVE(StagedReply())), "");
}

TEST_F(ReplyTest, ReturnStringFailsWithoutClientHeapOrRoom) {
    // 16384 characters and the terminating zero exceed the whole heap of 16384 bytes. The string
    // must outlive the table, which keeps only its pointer.
    const std::string huge(kHeapSize, 'x');
    struct Case {
        const char* what;
        HWND hCli;
        uint16_t wMem, wHeap;
        const char* text;
    };
    const Case cases[] = {{"no client", 0, tazu->wMem, tazu->wHeap, "t"},
                          {"no memory handle", kClient, 0, tazu->wHeap, "t"},
                          {"no selector", kClient, tazu->wMem, 0, "t"},
                          {"no text", kClient, tazu->wMem, tazu->wHeap, nullptr},
                          {"heap too small", kClient, tazu->wMem, tazu->wHeap, huge.c_str()}};
    // The loop overwrites both fields of the record, and TearDown needs the real wMem to release
    // the heap.
    const uint16_t wMem = tazu->wMem, wHeap = tazu->wHeap;
    for (const Case& c : cases) {
        ClearReply();
        // Stages 99 first, so a 0 found afterwards proves that the failed call replaced it.
        ReturnLong(kClient, 99);
        tazu->wMem = c.wMem;
        tazu->wHeap = c.wHeap;
        EXPECT_EQ(ReturnString(tazu.get(), c.hCli, 40, c.text), 0) << c.what;
        tazu->wMem = wMem;
        tazu->wHeap = wHeap;
        EXPECT_EQ(IMemFreeSpace(wHeap), empty) << c.what;
        // Without a client there is no one to refuse, so the staged value is not checked in that
        // case.
        if (c.hCli) {
            EXPECT_EQ(StagedReply(), 0u) << c.what << ": counts as refused";
        }
    }
}

}  // namespace

namespace {

TEST_F(TransactionTest, AServedRequestIsLookedUpOnceAndFreedWithItsStringInOnePass) {
    uint32_t text = String("XRBP");
    uint32_t ref = Record(TAZU_PROP_STOCKSYMBOL, int32_t(text));
    {
        // The inner block ends this scope before the heap is checked, so the figures also cover
        // what its destructor does.
        ServedRequest request(ref);
        ASSERT_EQ(request.record(), IMEMRESOLVE(ref));
        tagTAZUTX* tx = nullptr;
        char* str = nullptr;
        ASSERT_EQ(LockTxString(ref, &tx, &str), 1);
        EXPECT_EQ(tx, request.record());
        EXPECT_STREQ(str, "XRBP");
        // Asking again hands out the same lookup.
        char* again = nullptr;
        ASSERT_EQ(LockTxString(ref, &tx, &again), 1);
        EXPECT_EQ(again, str);
        EXPECT_EQ(FreeTxString(ref, tx), 1);
        // Freed: the scope no longer answers for it.
        EXPECT_EQ(LockTx(ref, &tx), 0);
    }
    EXPECT_FALSE(Allocated(ref));
    EXPECT_FALSE(Allocated(text));
    EXPECT_EQ(IMemFreeSpace(wHeap), empty);
}

TEST_F(TransactionTest, ServedRequestsNestAndEachAnswersForItsOwnRecord) {
    uint32_t outer = Record(TAZU_PROP_LOGIN, -1);
    uint32_t inner = Record(TAZU_PROP_USERNAME, 0);
    ServedRequest outerRequest(outer);
    {
        ServedRequest innerRequest(inner);
        tagTAZUTX* tx = nullptr;
        ASSERT_EQ(LockTx(inner, &tx), 1);
        EXPECT_EQ(tx->wProp, TAZU_PROP_USERNAME);
        // The outer record must stay reachable while the inner scope is the current one.
        ASSERT_EQ(LockTx(outer, &tx), 1);
        EXPECT_EQ(tx->wProp, TAZU_PROP_LOGIN);
        FreeTx(inner);
    }
    tagTAZUTX* tx = nullptr;
    ASSERT_EQ(LockTx(outer, &tx), 1);
    // Same pointer as before nesting: the end of the inner scope must leave the outer lookup in
    // force.
    EXPECT_EQ(tx, outerRequest.record());
    FreeTx(outer);
    EXPECT_EQ(IMemFreeSpace(wHeap), empty);
}

TEST_F(TransactionTest, AServedRequestTooSmallForARecordHasNone) {
    uint32_t tiny = Block(4);
    ServedRequest request(tiny);
    EXPECT_EQ(request.record(), nullptr);
    tagTAZUTX* tx = nullptr;
    EXPECT_EQ(LockTx(tiny, &tx), 0);
    // With no record found, neither the failed lock nor the scope may free the block; TearDown
    // releases it with the heap.
    EXPECT_TRUE(Allocated(tiny));  // not the engine's to free
}

}  // namespace
