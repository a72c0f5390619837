// SPDX-License-Identifier: GPL-3.0-or-later
// Line rates beyond the termios speed constants (14400, 28800, ...), through the
// kernel's own attribute record with explicit rates. The serial driver sets and
// reads them; modemsim reads the rate the other side of its pseudo-terminal set.
// Header-only, so programs outside the platform library can use it.
#pragma once

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstdint>

namespace line_rate {

// The record's layout is fixed by the kernel ABI of these architectures;
// elsewhere only the standard rates are offered.
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__)
inline constexpr bool kExplicitRates = true;

struct KernelAttributes {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};
inline constexpr unsigned long kGetAttributes = _IOR('T', 0x2A, KernelAttributes);
inline constexpr unsigned long kSetAttributes = _IOW('T', 0x2B, KernelAttributes);
inline constexpr tcflag_t kExplicitRateFlag = 0x1000;  // BOTHER

inline int KernelIoctl(int fd, unsigned long request, KernelAttributes* attributes) {
    int rc;
    do rc = ioctl(fd, request, attributes);
    while (rc != 0 && errno == EINTR);
    return rc;
}

/// Sets fd's line to bitsPerSecond both ways; true when the device took it.
inline bool SetExplicitRate(int fd, uint32_t bitsPerSecond) {
    KernelAttributes k;
    if (KernelIoctl(fd, kGetAttributes, &k) != 0) return false;
    k.c_cflag = (k.c_cflag & ~static_cast<tcflag_t>(CBAUD)) | kExplicitRateFlag;
    k.c_ispeed = k.c_ospeed = bitsPerSecond;
    if (KernelIoctl(fd, kSetAttributes, &k) != 0) return false;
    return KernelIoctl(fd, kGetAttributes, &k) == 0 && k.c_ospeed == bitsPerSecond;
}

/// fd's output rate in bits per second, any rate included; 0 when unknown. On a
/// pseudo-terminal's master side it is what the other side set.
inline uint32_t ExplicitRate(int fd) {
    KernelAttributes k;
    return KernelIoctl(fd, kGetAttributes, &k) == 0 ? k.c_ospeed : 0;
}
#else
inline constexpr bool kExplicitRates = false;
inline bool SetExplicitRate(int, uint32_t) {
    return false;
}
inline uint32_t ExplicitRate(int) {
    return 0;
}
#endif

}  // namespace line_rate
