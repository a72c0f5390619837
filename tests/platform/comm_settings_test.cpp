// SPDX-License-Identifier: GPL-3.0-or-later
// The translation of a control block to line settings. A pseudo-terminal keeps
// no byte size or parity of its own, so these are checked on the attributes.
#include "platform/comm_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"

namespace {

// Attributes far from what a raw line needs: line mode, echo, CR translation, seven bits with
// parity. A builder that only adds bits and forgets to clear old ones fails against this base.
termios Base() {
    termios t{};
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_iflag = ICRNL | IXANY;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CS7 | PARENB | HUPCL;
    return t;
}

struct FrameCase {
    const char* name;
    BYTE byteSize;
    BYTE parity;
    BYTE stopBits;
    // Compared under a mask of all these bits, so a bit left out here is expected to be clear.
    tcflag_t expected;  // CSIZE, parity and CSTOPB bits of c_cflag
};

const FrameCase kFrames[] = {
    {"EightNoneOne", 8, NOPARITY, ONESTOPBIT, CS8},
    {"SevenEvenOne", 7, EVENPARITY, ONESTOPBIT, CS7 | PARENB},
    {"SevenOddTwo", 7, ODDPARITY, TWOSTOPBITS, CS7 | PARENB | PARODD | CSTOPB},
    {"EightMarkOne", 8, MARKPARITY, ONESTOPBIT, CS8 | PARENB | PARODD | CMSPAR},
    {"EightSpaceOne", 8, SPACEPARITY, ONESTOPBIT, CS8 | PARENB | CMSPAR},
    {"FiveNoneOneAndAHalf", 5, NOPARITY, ONE5STOPBITS, CS5 | CSTOPB},
    {"SixNoneTwo", 6, NOPARITY, TWOSTOPBITS, CS6 | CSTOPB},
};

class CommFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(CommFrameTest, BuildsLineAttributes) {
    const FrameCase& c = GetParam();
    DCB dcb;
    dcb.ByteSize = c.byteSize;
    dcb.Parity = c.parity;
    dcb.StopBits = c.stopBits;
    termios t;
    ASSERT_EQ(BuildCommAttributes(dcb, Base(), &t), 0);
    // The base holds CS7 and PARENB, so EightNoneOne passes only if the old parity bit was
    // removed, and FiveNoneOneAndAHalf only if the old size was, since CS5 has no bits of its own
    // to set.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.expected);
    EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != NOPARITY);
    // Always raw, always receiving, never hung up by the modem lines on open.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXANY), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
    // With VMIN and VTIME both 0 a read returns at once with whatever is there, even nothing.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);

    // Reading the attributes back gives the same frame.
    DCB back = DcbFromAttributes(-1, t);
    // CSTOPB is a single bit for two settings, so the byte size must decide on the way back: CS5
    // with CSTOPB reads as ONE5STOPBITS, CS6 with CSTOPB as TWOSTOPBITS. The descriptor of -1
    // shows that the frame comes from the attributes alone.
    EXPECT_EQ(back.ByteSize, c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stopBits);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommFrameTest, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommSettingsTest, FlowControlFlags) {
    DCB dcb;
    termios t;
    dcb.fOutxDsrFlow = true;  // no separate DSR flow on this platform: hardware flow
    ASSERT_EQ(BuildCommAttributes(dcb, Base(), &t), 0);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
    // A fresh block drops the DSR flag; left set, it would turn CRTSCTS on again and fail the last
    // check.
    dcb = DCB{};
    dcb.fInX = true;
    dcb.XonChar = 0x01;
    dcb.XoffChar = 0x02;
    ASSERT_EQ(BuildCommAttributes(dcb, Base(), &t), 0);
    // The two directions are separate: fInX alone gives IXOFF, and IXON must stay off because
    // fOutX was not set.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXOFF));
    EXPECT_EQ(t.c_cc[VSTART], 0x01);
    EXPECT_EQ(t.c_cc[VSTOP], 0x02);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
}

struct RateCase {
    UINT rate;
    UINT bitsPerSecond;
};

class CommRateCodeTest : public ::testing::TestWithParam<RateCase> {};

// The rows sit on the edges: 0xFEFF is still a plain number while 0xFF00 is an unassigned code,
// 0xFF19 is a gap between valid codes, and 4000000 is the highest rate taken. A result of 0 means
// that there is no such rate.
TEST_P(CommRateCodeTest, NamesItsRate) {
    EXPECT_EQ(CommRateBitsPerSecond(GetParam().rate), GetParam().bitsPerSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommRateCodeTest,
    ::testing::Values(RateCase{0xFF10, 110}, RateCase{0xFF11, 300}, RateCase{0xFF12, 600},
                      RateCase{0xFF13, 1200}, RateCase{0xFF14, 2400}, RateCase{0xFF15, 4800},
                      RateCase{0xFF16, 9600}, RateCase{0xFF17, 14400}, RateCase{0xFF18, 19200},
                      RateCase{0xFF1B, 38400}, RateCase{0xFF1F, 56000}, RateCase{0xFF23, 128000},
                      RateCase{0xFF27, 256000}, RateCase{0xFF19, 0}, RateCase{0xFF0F, 0},
                      RateCase{0xFF28, 0}, RateCase{0xFF00, 0}, RateCase{0, 0},
                      RateCase{1200, 1200}, RateCase{0xFEFF, 0xFEFF}, RateCase{4000000, 4000000},
                      RateCase{4000001, 0}),
    [](const auto& info) {
        // Test names must be unique within a suite, and several rows yield 0bps and two yield
        // 1200bps, so the row index goes in as well.
        return RowName(info.index, std::to_string(info.param.bitsPerSecond) + "bps");
    });

}  // namespace
