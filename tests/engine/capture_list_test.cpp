// SPDX-License-Identifier: GPL-3.0-or-later
// The control's own capture list over the five 40-byte slots.
#include <gtest/gtest.h>

#include <string>

#include "engine/toolkit.h"
#include "platform/window.h"
#include "tests/testhost/record.h"
#include "tests/testhost/test_window.h"

namespace {

// Fills the record's five capture slots through CaptureStr, then lets Capture look for them in the
// received text. wCaptureIndex serves two purposes: while strings are added it is the number of
// slots in use, and after Capture it holds the index found or an end code. The tests therefore
// also cover what happens when an end code is still there as the next call begins. ResetCapture
// returns it to 0.
TEST(CaptureStr, AcceptsFiveAndRefusesTheSixth) {
    TestRecord r;
    const char* strings[] = {"one", "two", "three", "four", "five"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CaptureStr(r.get(), strings[i]), 1) << i;
    EXPECT_EQ(CaptureStr(r.get(), "six"), 0);
    EXPECT_EQ(r->wCaptureIndex, 5);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(r->alpszCapture[i], strings[i]);
}

TEST(CaptureStr, LongStringIsCutTo39) {
    TestRecord r;
    std::string fifty(50, 'q');
    r.captureSlots[0][39] = 'x';  // must become the terminator
    EXPECT_EQ(CaptureStr(r.get(), fifty.c_str()), 1);
    EXPECT_EQ(std::string(r->alpszCapture[0]), std::string(39, 'q'));
}

TEST(CaptureStr, EndCodeInIndexRefuses) {
    TestRecord r;
    r->wCaptureIndex = 0xFFFF;
    // 0xFFFF cannot be a slot number, so the string is refused and the code is left in place for
    // the caller to read.
    EXPECT_EQ(CaptureStr(r.get(), "x"), 0);
    EXPECT_EQ(r->wCaptureIndex, 0xFFFF);
}

TEST(CaptureStr, MissingSlotRefuses) {
    TestRecord r;
    r->alpszCapture[0] = nullptr;
    EXPECT_EQ(CaptureStr(r.get(), "x"), 0);
    EXPECT_EQ(r->wCaptureIndex, 0);
}

TEST(CaptureIndex, SetAndGet) {
    TestRecord r;
    SetCaptureIndex(r.get(), 3);
    uint16_t w = 0;
    EXPECT_EQ(GetCaptureIndex(r.get(), &w), 1);
    EXPECT_EQ(w, 3);
}

TEST(Capture, FoundSlotIsReadBackAndSlotsStay) {
    TestRecord r;
    CaptureStr(r.get(), "alpha");
    CaptureStr(r.get(), "beta");
    CaptureStr(r.get(), "gamma");
    OutProc(r.get(), "...gamma...", 11);
    // The text was stored before the capture began, so what is already in the buffer counts as a
    // match.
    EXPECT_EQ(Capture(r.get()), 1);
    uint16_t w = 0;
    GetCaptureIndex(r.get(), &w);
    EXPECT_EQ(w, 2);
    EXPECT_STREQ(r->alpszCapture[2], "gamma");

    ResetCapture(r.get());
    EXPECT_EQ(r->wCaptureIndex, 0);
    // Compares all 40 bytes, because a string comparison would stop at the first zero and miss
    // leftovers behind it.
    for (const char* slot : r.captureSlots) EXPECT_EQ(std::string(slot, 40), std::string(40, '\0'));
    EXPECT_EQ(r.text(), "");
}

TEST(Capture, ResetWithIndexZeroKeepsSlotsButEmptiesBuffer) {
    TestRecord r;
    // Written straight into the slot, so wCaptureIndex stays 0 and the reset sees no slot in use.
    strcpy(r.captureSlots[1], "kept");
    OutProc(r.get(), "text", 4);
    ResetCapture(r.get());
    EXPECT_STREQ(r.captureSlots[1], "kept");
    EXPECT_EQ(r.text(), "");
}

TEST(Capture, WithoutStringsEndsByTimeOut) {
    TestRecord r;
    ManualClock clock;
    RecordingWindow ticker;  // each message moves the clock on
    ticker.OnMessage([&](UINT, WPARAM, LPARAM) {
        // The manual clock moves only here. Without the timer's messages the time-out would never
        // be reached and Capture would not return.
        clock.Advance(50);
        return 0;
    });
    SetTimer(ticker.hwnd(), 1, 1);
    r->dwMaxTime = 1;
    Capture(r.get());
    KillTimer(ticker.hwnd(), 1);
    EXPECT_EQ(r->wCaptureIndex, TAZU_ERR_TIMEOUT);
    EXPECT_EQ(r->lUserError, TAZU_ERR_TIMEOUT);
}

TEST(Capture, EndCodeInIndexCountsNoStringAndReadsNoFurther) {
    TestRecord r;
    ManualClock clock;
    RecordingWindow ticker;
    ticker.OnMessage([&](UINT, WPARAM, LPARAM) {
        clock.Advance(50);
        return 0;
    });
    SetTimer(ticker.hwnd(), 1, 1);
    r->dwMaxTime = 1;
    r->wCaptureIndex = 0xFFFF;  // left by a failed capture
    OutProc(r.get(), "anything", 8);
    Capture(r.get());
    KillTimer(ticker.hwnd(), 1);
    // Taken as a count, 0xFFFF would lead far beyond the five slots; the capture instead runs as
    // if it had no strings and times out.
    EXPECT_EQ(r->wCaptureIndex, TAZU_ERR_TIMEOUT);
}

}  // namespace
