// SPDX-License-Identifier: GPL-3.0-or-later
// The records plug-ins are built against: every field at the offset its place and
// width give it, with no padding anywhere. The public header comes first, so it
// is also shown to compile on its own.
#include <gtest/gtest.h>

#include <cstddef>

#include "include/tazu.h"
#include "platform/types.h"

namespace {

// Checks the memory layout of three records against tables that list each field with the width it
// must have. The FIELD macro takes the real offset and size from the compiler, and ExpectPacked
// adds up the widths to get the offset each field should have. The sum it returns is the size the
// whole record must have, so padding at the end shows too. Pointer fields use the native width, so
// the expected offsets in tagTAZU differ between 32-bit and 64-bit builds.
constexpr size_t kPtr = sizeof(void*);  // pointers are native

// offset and size are measured while width is stated by hand; comparing the two sides is the whole
// test, so width must not be derived from the record.
struct Field {
    const char* name;
    size_t offset;  // where the compiler put it
    size_t width;   // how wide it must be
    size_t size;    // how wide the compiler made it
};

// The field's name is also turned into text, which lets a failure name the field. Both offsetof
// and sizeof work on the type alone, so no record is created.
#define FIELD(record, name, width) \
    { #name, offsetof(record, name), width, sizeof(record::name) }

// tagTAZU in its binding order.
const Field kServerFields[] = {
    FIELD(tagTAZU, szModemInit, 20),
    FIELD(tagTAZU, szModemTerm, 20),
    FIELD(tagTAZU, szModemHangUp, 20),
    FIELD(tagTAZU, szPhoneNumber, 20),
    FIELD(tagTAZU, lpCapture, 24576),
    FIELD(tagTAZU, lpCur, kPtr),
    FIELD(tagTAZU, lpCatch, kPtr),
    FIELD(tagTAZU, lpCatchProc, kPtr),
    FIELD(tagTAZU, bIsCapturing, 2),
    FIELD(tagTAZU, bIsConnected, 2),
    FIELD(tagTAZU, wNumCatch, 2),
    FIELD(tagTAZU, wCatchNum, 2),
    FIELD(tagTAZU, bNoPeek, 2),
    FIELD(tagTAZU, wCaptureIndex, 2),
    FIELD(tagTAZU, alpszCapture, 5 * kPtr),
    FIELD(tagTAZU, dwMaxTime, 4),
    FIELD(tagTAZU, dwCurTime, 4),
    FIELD(tagTAZU, dwTimer, 4),
    FIELD(tagTAZU, hCtlWnd, 2),
    FIELD(tagTAZU, wState, 2),
    FIELD(tagTAZU, lUserError, 2),
    FIELD(tagTAZU, wMem, 2),
    FIELD(tagTAZU, wHeap, 2),
    FIELD(tagTAZU, hTTYGbl, 2),
    FIELD(tagTAZU, hSvcDLL, 2),
    FIELD(tagTAZU, lpfnStockSymbol, kPtr),
    FIELD(tagTAZU, lpfnUsername, kPtr),
    FIELD(tagTAZU, lpfnPassword, kPtr),
    FIELD(tagTAZU, lpfnPhoneNumber, kPtr),
    FIELD(tagTAZU, lpfnLogin, kPtr),
    FIELD(tagTAZU, lpfnLogout, kPtr),
    FIELD(tagTAZU, lpfnModemInit, kPtr),
    FIELD(tagTAZU, lpfnModemTerm, kPtr),
    FIELD(tagTAZU, lpfnModemHangUp, kPtr),
    FIELD(tagTAZU, lpfnInitSvc, kPtr),
    FIELD(tagTAZU, lpfnTermSvc, kPtr),
    FIELD(tagTAZU, lpfnStock, kPtr),
    FIELD(tagTAZU, lpfnNewsIntl, kPtr),
    FIELD(tagTAZU, lpfnNewsNatl, kPtr),
    FIELD(tagTAZU, lpfnNewsHead, kPtr),
    FIELD(tagTAZU, lpfnNewsAvailable, kPtr),
    FIELD(tagTAZU, lpfnNewsStory, kPtr),
    FIELD(tagTAZU, lpfnNewsMore, kPtr),
    FIELD(tagTAZU, lpfnNewsNext, kPtr),
    FIELD(tagTAZU, lpfnMailSendTo, kPtr),
    FIELD(tagTAZU, lpfnMailSendSubj, kPtr),
    FIELD(tagTAZU, lpfnMailSendBody, kPtr),
    FIELD(tagTAZU, lpfnMailSend, kPtr),
    FIELD(tagTAZU, lpfnMailAvailable, kPtr),
    FIELD(tagTAZU, lpfnMailSubj, kPtr),
    FIELD(tagTAZU, lpfnMailBody, kPtr),
    FIELD(tagTAZU, lpfnMailNext, kPtr),
    FIELD(tagTAZU, lpfnNewsEntertain, kPtr),
    FIELD(tagTAZU, lpfnNewsBusiness, kPtr),
    FIELD(tagTAZU, lpfnNewsSymbol, kPtr),
    FIELD(tagTAZU, lpfnTrendSymbol, kPtr),
    FIELD(tagTAZU, lpfnTrendPeriod, kPtr),
    FIELD(tagTAZU, lpfnTrendStartDate, kPtr),
    FIELD(tagTAZU, lpfnTrendEndDate, kPtr),
    FIELD(tagTAZU, lpfnTrendDate, kPtr),
    FIELD(tagTAZU, lpfnTrendHi, kPtr),
    FIELD(tagTAZU, lpfnTrendLo, kPtr),
    FIELD(tagTAZU, lpfnTrendClose, kPtr),
    FIELD(tagTAZU, lpfnTrendVolume, kPtr),
    FIELD(tagTAZU, lpfnTrendAvailable, kPtr),
    FIELD(tagTAZU, lpfnTrendNext, kPtr),
    FIELD(tagTAZU, lpfnTrendFetch, kPtr),
    FIELD(tagTAZU, hLogFile, 2),
    FIELD(tagTAZU, lpfnOutProc, kPtr),
    FIELD(tagTAZU, hTTY, 2),
    FIELD(tagTAZU, hCli, 2),
    FIELD(tagTAZU, lpbBlock, kPtr),
    FIELD(tagTAZU, iComm, 2),
    FIELD(tagTAZU, wBaudRate, 2),
    FIELD(tagTAZU, bPort, 1),
    FIELD(tagTAZU, bByteSize, 1),
    FIELD(tagTAZU, bFlowCtrl, 1),
    FIELD(tagTAZU, bParity, 1),
    FIELD(tagTAZU, bStopBits, 1),
    FIELD(tagTAZU, wSvc, 2),
    FIELD(tagTAZU, lpTazuSvc, kPtr),
};

// The order of the rows matters in these tables: a row left out or swapped with one of another
// width shifts the expected offsets after it.
const Field kSvcFields[] = {
    FIELD(tagTAZUSVC, wSIState, 2),
    FIELD(tagTAZUSVC, szUsername, 20),
    FIELD(tagTAZUSVC, szPassword, 20),
};

// Neither this record nor the sign-in record holds a pointer, so their sizes are the same in every
// build.
const Field kTxFields[] = {
    FIELD(tagTAZUTX, wID, 2),
    FIELD(tagTAZUTX, wProp, 2),
    FIELD(tagTAZUTX, lData, 4),
};

#undef FIELD

// Walks the fields in order; answers where the record must end.
template <size_t N>
size_t ExpectPacked(const Field (&fields)[N]) {
    // An example with 8-byte pointers: four strings of 20 bytes put lpCapture at 80, and its 24576
    // bytes put lpCur at 24656. Three pointers and six 2-byte fields later alpszCapture is due at
    // 24692, which is no multiple of 8, so a record with natural alignment would fail there.
    size_t expected = 0;
    for (const Field& field : fields) {
        // Lasts for one pass of the loop and adds the field's name to failures reported in it.
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.offset, expected);
        EXPECT_EQ(field.size, field.width);
        // Adds the stated width, not the measured size, so that a field of the wrong size cannot
        // move the expected offsets along with it. The checks above do not end the walk, so one
        // misplaced field usually makes the later ones fail too; the first failure is the one to
        // look at.
        expected += field.width;
    }
    return expected;
}

// Comparing with sizeof also catches a field appended to the record but not to the table, which
// the checks of the single fields would miss.
TEST(RecordLayout, TheServerRecordHasAll81FieldsInOrderWithoutPadding) {
    EXPECT_EQ(sizeof(tagTAZU), ExpectPacked(kServerFields));
}

// The sums are 2 + 20 + 20 = 42 and 2 + 2 + 4 = 8. The literal sizes hold even if a record and its
// table are changed together, a change that would break plug-ins already built.
TEST(RecordLayout, ThePluginsSignInRecordAndTheTransactionRecordArePacked) {
    EXPECT_EQ(sizeof(tagTAZUSVC), ExpectPacked(kSvcFields));
    EXPECT_EQ(sizeof(tagTAZUSVC), 42u);
    EXPECT_EQ(sizeof(tagTAZUTX), ExpectPacked(kTxFields));
    EXPECT_EQ(sizeof(tagTAZUTX), 8u);
}

}  // namespace
