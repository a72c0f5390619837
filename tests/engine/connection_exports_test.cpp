// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit as plug-ins and the host reach it: by upper-case name, with C
// linkage and the C signatures of the public header.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "include/tazu.h"
#include "platform/types.h"
#include "tests/testhost/record.h"

namespace {

// Finds the toolkit's functions by their upper-case names with dlsym and calls them through plain
// C pointer types. RTLD_DEFAULT searches the symbols visible to the whole process, so a name
// resolves only if it is exported with C linkage. The first test checks that names exist; the
// second takes eight of them and drives one record through text, capture, time-out and helper
// calls. The cast cannot check a signature, so the type given to Export must match the real
// function exactly.
template <typename Fn>
Fn Export(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// EXPECT rather than ASSERT lets the loop run on, so one run lists all the names that fail to
// resolve.
TEST(ToolkitExports, EveryNameIsThere) {
    for (const char* name : {"CONNECT",
                             "BAUDRATE",
                             "PORT",
                             "PARITY",
                             "STOPBITS",
                             "BYTESIZE",
                             "SVRAVAILABLE",
                             "FREECONNECTOR",
                             "COMPLETE",
                             "SAFESTRMOVEBACK",
                             "OUTPROC",
                             "STARTCAPTURE",
                             "STARTPROMPTCAPTURE",
                             "ENDCAPTURE",
                             "CLEARCAPTURE",
                             "SEND",
                             "SENDCAPTURE",
                             "SENDPROMPTCAPTURE",
                             "MODEMCOMMAND",
                             "DIAL",
                             "HANGUP",
                             "POSTCONNECTERR",
                             "RESETTIMER",
                             "TIMERPROC",
                             "SETTIMEOUT",
                             "GETTIMEOUT",
                             "WAIT",
                             "TAZUDLGPROC"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

TEST(ToolkitExports, CallsThroughTheCSignatures) {
    TestRecord r;
    auto outProc = Export<uint16_t (*)(tagTAZU*, const char*, int16_t)>("OUTPROC");
    auto startCapture = Export<uint16_t (*)(tagTAZU*, char**, uint16_t)>("STARTCAPTURE");
    auto clearCapture = Export<void (*)(tagTAZU*)>("CLEARCAPTURE");
    auto setTimeout = Export<void (*)(tagTAZU*, uint32_t)>("SETTIMEOUT");
    auto getTimeout = Export<uint16_t (*)(tagTAZU*, uint32_t*)>("GETTIMEOUT");
    auto timerProc = Export<void (*)(tagTAZU*)>("TIMERPROC");
    auto moveBack = Export<uint16_t (*)(char*, const char*)>("SAFESTRMOVEBACK");
    auto postConnectErr = Export<uint16_t (*)(tagTAZU*, uint16_t)>("POSTCONNECTERR");
    // A null pointer must stop the test here, since each of these is called below.
    ASSERT_TRUE(outProc && startCapture && clearCapture && setTimeout && getTimeout && timerProc &&
                moveBack && postConnectErr);

    EXPECT_EQ(outProc(r.get(), "BUSY", 4), 0);
    char busy[] = "BUSY";
    char* list[] = {busy};
    // The text is already in the buffer, so the capture answers list index 0 without having to
    // wait for messages.
    EXPECT_EQ(startCapture(r.get(), list, 1), 0);
    // 0xFFFD is -3 in 16 bits, the code for a null record.
    EXPECT_EQ(startCapture(nullptr, list, 1), 0xFFFD);
    clearCapture(r.get());
    EXPECT_EQ(r.text(), "");

    setTimeout(r.get(), 60);
    uint32_t secs = 0;
    EXPECT_EQ(getTimeout(r.get(), &secs), 1);
    EXPECT_EQ(secs, 60u);
    r->bIsCapturing = 1;
    r->dwCurTime = 0;  // started long ago: the check ends the capture
    r->dwTimer = 1;
    // A time-out of 0 replaces the 60 set above, so with a start time of 0 the single check below
    // finds the time used up and leaves 0xFFFF, -1 in 16 bits.
    setTimeout(r.get(), 0);
    timerProc(r.get());
    EXPECT_EQ(r->bIsCapturing, 0);
    EXPECT_EQ(r->wCatchNum, 0xFFFF);

    char text[] = "..tail";
    // Source and target overlap by design; the result is the length of the moved text, 4 for
    // "tail".
    EXPECT_EQ(moveBack(text, text + 2), 4);
    EXPECT_STREQ(text, "tail");
    EXPECT_EQ(postConnectErr(r.get(), 2), 0);
}

}  // namespace
