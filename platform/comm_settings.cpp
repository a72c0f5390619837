// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/comm_settings.h"

#include <sys/ioctl.h>

#include <array>
#include <cerrno>
#include <utility>

#include "platform/explicit_line_rate.h"

namespace {

// Translates a serial control block into termios attributes, applies them to a descriptor, and
// describes a descriptor's settings as a control block again. BuildCommAttributes only checks the
// rate; ApplyCommAttributes takes it separately, in bits per second, so a code must first pass
// through CommRateBitsPerSecond. The parity and byte-size tables serve both directions, which
// keeps writing and reading consistent. Rates without a speed constant go through line_rate once
// the other attributes are set.
constexpr std::array<std::pair<UINT, UINT>, 13> kRateCodes{{
    {CBR_110, 110},
    {CBR_300, 300},
    {CBR_600, 600},
    {CBR_1200, 1200},
    {CBR_2400, 2400},
    {CBR_4800, 4800},
    {CBR_9600, 9600},
    {CBR_14400, 14400},
    {CBR_19200, 19200},
    {CBR_38400, 38400},
    {CBR_56000, 56000},
    {CBR_128000, 128000},
    {CBR_256000, 256000},
}};

constexpr std::array<std::pair<UINT, speed_t>, 30> kStandardRates{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
}};

constexpr UINT kMaxRate = 4000000;

// B0 stands for "no constant for this rate", as with 14400. It is free for that because the table
// has no entry for rate 0.
speed_t StandardSpeed(UINT bitsPerSecond) {
    for (auto [rate, speed] : kStandardRates) {
        if (rate == bitsPerSecond) return speed;
    }
    return B0;
}

UINT RateOfSpeed(speed_t speed) {
    for (auto [rate, s] : kStandardRates) {
        if (s == speed) return rate;
    }
    return 0;
}

// Puts the earlier attributes back and passes the code through, so that a failing step can undo
// and report in one return statement.
int Fail(int fd, const termios& previous, int code) {
    SetTerminalAttributes(fd, previous);
    return code;
}

struct StopBitsRule {
    BYTE stopBits;
    bool (*allowed)(BYTE byteSize);
    bool twoStopBitFlag;
};

// The line has one stop-bit flag: with 5 data bits it gives 1.5 stop bits, else 2.
constexpr StopBitsRule kStopBits[] = {
    {ONESTOPBIT, [](BYTE) { return true; }, false},
    {ONE5STOPBITS, [](BYTE size) { return size == 5; }, true},
    {TWOSTOPBITS, [](BYTE size) { return size > 5; }, true},
};

constexpr tcflag_t kByteSizeFlags[] = {CS5, CS6, CS7, CS8};

struct ParityRule {
    BYTE parity;
    tcflag_t flags;
};

constexpr ParityRule kParities[] = {
    {NOPARITY, 0},
    {ODDPARITY, PARENB | PARODD},
    {EVENPARITY, PARENB},
    {MARKPARITY, PARENB | CMSPAR | PARODD},
    {SPACEPARITY, PARENB | CMSPAR},
};

}  // namespace

int SetTerminalAttributes(int fd, const termios& attributes) {
    int rc;
    // tcsetattr may be interrupted by a signal before it acts; only EINTR is retried, other errors
    // go to the caller with errno intact.
    do rc = tcsetattr(fd, TCSANOW, &attributes);
    while (rc != 0 && errno == EINTR);
    return rc;
}

UINT CommRateBitsPerSecond(UINT rate) {
    // The whole range 65280 to 65535 is reserved for codes, so a number in it is never taken as a
    // plain rate: 0xFF17 gives 14400, 0xFF00 gives 0.
    if (rate >= 0xFF00 && rate <= 0xFFFF) {
        for (auto [code, bitsPerSecond] : kRateCodes) {
            if (code == rate) return bitsPerSecond;
        }
        return 0;
    }
    return rate <= kMaxRate ? rate : 0;
}

int BuildCommAttributes(const DCB& dcb, const termios& base, termios* out) {
    // Must come before the table lookup below, where ByteSize - 5 is the index and only 0 to 3 are
    // valid.
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8) return IE_BYTESIZE;
    if (CommRateBitsPerSecond(dcb.BaudRate) == 0) return IE_BAUDRATE;
    const ParityRule* parity = nullptr;
    for (const ParityRule& rule : kParities) {
        if (rule.parity == dcb.Parity) parity = &rule;
    }
    const StopBitsRule* stop = nullptr;
    for (const StopBitsRule& rule : kStopBits) {
        // The same stop-bit value can pass or fail depending on the byte size: TWOSTOPBITS with 5
        // data bits matches no rule and ends in IE_DEFAULT.
        if (rule.stopBits == dcb.StopBits && rule.allowed(dcb.ByteSize)) stop = &rule;
    }
    if (!parity || !stop) return IE_DEFAULT;

    termios t = InitialCommAttributes(base);
    // CSIZE is a multi-bit field, so the old size has to be cleared before a new one is ORed in;
    // the other flags would otherwise survive from base.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // For 7 data bits and even parity this adds kByteSizeFlags[2], which is CS7, and PARENB.
    t.c_cflag |= kByteSizeFlags[dcb.ByteSize - 5] | parity->flags;
    if (stop->twoStopBitFlag) t.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow || dcb.fOutxDsrFlow) t.c_cflag |= CRTSCTS;
    if (dcb.Parity != NOPARITY) t.c_iflag |= INPCK;
    if (dcb.fOutX) t.c_iflag |= IXON;
    if (dcb.fInX) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    *out = t;
    return 0;
}

int ApplyCommAttributes(int fd, const termios& attributes, UINT bitsPerSecond) {
    termios previous;
    // Taken before anything is changed, since each later failure restores it.
    if (tcgetattr(fd, &previous) != 0) return IE_DEFAULT;
    termios t = attributes;
    speed_t speed = StandardSpeed(bitsPerSecond);
    if (speed != B0) {
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
    }
    // Even for a rate without a constant this call comes first: SetExplicitRate then reads the
    // record back and replaces only the rate in it.
    if (SetTerminalAttributes(fd, t) != 0) return Fail(fd, previous, IE_DEFAULT);
    termios now;
    // tcsetattr reports success when it could carry out any of the changes, so the speed is read
    // back to learn whether the device took it.
    if (tcgetattr(fd, &now) != 0) return Fail(fd, previous, IE_DEFAULT);
    if (speed != B0) {
        return cfgetospeed(&now) == speed ? 0 : Fail(fd, previous, IE_BAUDRATE);
    }
    return line_rate::SetExplicitRate(fd, bitsPerSecond) ? 0 : Fail(fd, previous, IE_BAUDRATE);
}

termios InitialCommAttributes(const termios& base) {
    termios t = base;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // Set after cfmakeraw, which may choose its own VMIN. With both values 0 a read returns at
    // once with whatever is waiting, possibly nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return t;
}

// Fields with no counterpart in the attributes keep their defaults, among them Id, which the
// caller has to fill in.
DCB DcbFromAttributes(int fd, const termios& t) {
    DCB dcb;
    UINT rate = RateOfSpeed(cfgetospeed(&t));
    dcb.BaudRate = rate ? rate : line_rate::ExplicitRate(fd);
    if (dcb.BaudRate == 0) dcb.BaudRate = 9600;
    for (BYTE size = 5; size <= 8; ++size) {
        if ((t.c_cflag & CSIZE) == kByteSizeFlags[size - 5]) dcb.ByteSize = size;
    }
    for (const ParityRule& rule : kParities) {
        // Compares all three bits together, so mark parity is not mistaken for odd. A combination
        // outside the table leaves NOPARITY.
        if ((t.c_cflag & (PARENB | PARODD | CMSPAR)) == rule.flags) dcb.Parity = rule.parity;
    }
    bool stopFlag = t.c_cflag & CSTOPB;
    // Relies on ByteSize having been read above: the same flag means 1.5 stop bits with 5 data
    // bits and 2 with more.
    dcb.StopBits = !stopFlag ? ONESTOPBIT : dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    // CTS and DSR flow control share CRTSCTS when set, so either one reads back as fOutxCtsFlow.
    dcb.fOutxCtsFlow = t.c_cflag & CRTSCTS;
    dcb.fOutX = t.c_iflag & IXON;
    dcb.fInX = t.c_iflag & IXOFF;
    dcb.XonChar = static_cast<char>(t.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    return dcb;
}
