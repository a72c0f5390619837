// SPDX-License-Identifier: GPL-3.0-or-later
// Port settings: the device control block translated to terminal attributes and
// applied to a device. Every rate the old driver knew is supported; rates that
// have no Bxxx constant are set through the kernel's arbitrary-rate interface.
#pragma once

#include <termios.h>

#include "platform/comm.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// The rate in bits per second that a CBR_* code or a plain rate names; 0 when
/// it names none (0, an unassigned code, a rate above 4,000,000).
UINT CommRateBitsPerSecond(UINT rate);

/// Checks dcb and builds raw terminal attributes from base with its byte size,
/// parity, stop bits and flow control (the rate is applied separately).
/// Returns 0, IE_BYTESIZE (not 5..8), IE_BAUDRATE, or IE_DEFAULT (parity or stop
/// bits unknown, 1.5 stop bits with more than 5 data bits, 2 with 5).
int BuildCommAttributes(const DCB& dcb, const termios& base, termios* out);

/// Sets attributes and rate on fd and checks that the rate took. Returns 0,
/// IE_BAUDRATE when the device refused the rate, IE_DEFAULT when it refused the
/// attributes. On failure the device keeps the attributes it had.
int ApplyCommAttributes(int fd, const termios& attributes, UINT bitsPerSecond);

/// Sets attributes on fd at once, again when a signal interrupts the call.
/// Returns 0, or -1 with errno set.
int SetTerminalAttributes(int fd, const termios& attributes);

/// The raw attributes a port gets when it is opened: base in raw mode, reads that
/// never wait, receiver on, modem control lines ignored for opening, no flow control.
termios InitialCommAttributes(const termios& base);
/// The control block that describes attributes and the rate currently set on fd.
DCB DcbFromAttributes(int fd, const termios& attributes);

#pragma GCC visibility pop
