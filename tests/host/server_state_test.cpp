// SPDX-License-Identifier: GPL-3.0-or-later
// The server record's starting state as the host's InitTazu leaves it.
#include "host/server_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "heap/imem.h"

namespace {

// The fixture's tests hand a record to InitTazu and read its fields back, to see what a window
// handle, a zero handle, a failed heap or a null record leaves there. Where stale memory matters,
// the record is first filled with 0x5A bytes, and AllZero then scans the whole object so that one
// leftover byte is noticed. The fixture owns the record and ends the heap that a successful start
// put in it.
bool AllZero(const tagTAZU& t) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&t);
    for (size_t i = 0; i < sizeof t; ++i)
        if (bytes[i]) return false;
    return true;
}

class InitTazuTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The maker set by a test outlives its fixture, so it is cleared here to keep FailingHeap
        // from reaching the next test.
        SetReplyHeapMaker(nullptr);
        if (record.wMem) IMEMKILLHEAP(record.wMem);
    }
    tagTAZU record;
};

TEST_F(InitTazuTest, WithAWindowTheRecordHoldsTheDefaultsTheEngineStartsFrom) {
    std::memset(&record, 0x5A, sizeof record);  // whatever the memory held before
    ASSERT_EQ(InitTazu(&record, 77), &record);
    EXPECT_STREQ(record.szModemInit, "AT&F");
    EXPECT_STREQ(record.szModemTerm, "+++");
    EXPECT_STREQ(record.szModemHangUp, "ATH");
    EXPECT_STREQ(record.szPhoneNumber, "");
    EXPECT_EQ(record.dwMaxTime, 30u);
    // The unary plus yields a temporary, so EXPECT_EQ binds its reference to that and not to the
    // field itself.
    EXPECT_EQ(+record.lpCur, record.lpCapture);
    EXPECT_EQ(record.lpCapture[0], '\0');
    EXPECT_EQ(record.hTTY, 77);
    EXPECT_EQ(record.hCtlWnd, 77);
    EXPECT_EQ(+record.lpfnOutProc, &OUTPROC);
    EXPECT_EQ(record.hCli, 0);
    EXPECT_EQ(record.hSvcDLL, 0);
    EXPECT_EQ(record.bNoPeek, 0);
    EXPECT_EQ(record.iComm, 0);
    EXPECT_EQ(record.hLogFile, 0);
    EXPECT_EQ(record.bIsConnected, 0);
    EXPECT_EQ(+record.lpfnStockSymbol, nullptr);
    EXPECT_EQ(+record.lpfnTrendFetch, nullptr);
    EXPECT_GT(IMemFreeSpace(record.wHeap), 16000u);
    EXPECT_NE(record.wMem, 0);
}

TEST_F(InitTazuTest, TheFiveCaptureSlotsAreTheHostsOwnFortyByteAreasInOrder) {
    ASSERT_EQ(InitTazu(&record, 77), &record);
    char* const areas[] = {szCaptureStr1, szCaptureStr2, szCaptureStr3, szCaptureStr4,
                           szCaptureStr5};
    // Addresses are compared, not texts, so two swapped slots with equal contents would still
    // fail.
    for (int i = 0; i < TAZU_CAPTURE_SLOTS; ++i) EXPECT_EQ(+record.alpszCapture[i], areas[i]) << i;
    EXPECT_EQ(sizeof szCaptureStr1, 40u);
}

TEST_F(InitTazuTest, WithoutAWindowOnlyTheHeapTheBufferAndTheTimeoutAreSet) {
    ASSERT_EQ(InitTazu(&record, 0), &record);
    EXPECT_EQ(record.hTTY, 0);
    EXPECT_EQ(record.hCtlWnd, 0);
    EXPECT_EQ(+record.lpfnOutProc, nullptr);
    EXPECT_STREQ(record.szModemInit, "");
    EXPECT_STREQ(record.szModemTerm, "");
    EXPECT_STREQ(record.szModemHangUp, "");
    EXPECT_EQ(record.dwMaxTime, 30u);
    EXPECT_EQ(+record.lpCur, record.lpCapture);
    EXPECT_NE(record.wHeap, 0);
}

// Fills both outputs and still answers 0, so the caller has to go by the return value and not by a
// nonzero handle.
uint16_t FailingHeap(uint16_t* pwMem, uint16_t* pwHeap, uint16_t) {
    *pwMem = 0x1234;  // a failed attempt may leave anything behind
    *pwHeap = 0x5678;
    return 0;
}

TEST_F(InitTazuTest, WhenTheReplyHeapCannotBeMadeTheRecordStaysAllZero) {
    SetReplyHeapMaker(&FailingHeap);
    std::memset(&record, 0x5A, sizeof record);
    EXPECT_EQ(InitTazu(&record, 77), nullptr);
    // Neither the 0x5A fill nor the two values from FailingHeap may remain; a zero wMem also keeps
    // TearDown from killing a heap that was never made.
    EXPECT_TRUE(AllZero(record));
}

TEST_F(InitTazuTest, ANullRecordIsRefused) {
    EXPECT_EQ(InitTazu(nullptr, 77), nullptr);
}

TEST(HostRecord, TheHostsRecordIsTheOneItsPointerNames) {
    EXPECT_EQ(lpTazuGbl, &TazuGbl);
}

}  // namespace
