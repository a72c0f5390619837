// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testhost/pty_peer.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Opens the master side of a new pseudo-terminal and lets a test exchange raw bytes with whatever
// opens the device path. The constructor sets master_ back to -1 when a step fails, which is what
// ok() and the destructor go by. The master is non-blocking, so neither Write nor ReadAvailable
// waits for the other side.
PtyPeer::PtyPeer() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    devicePath_ = name;
    // Until the host configures its side, keep the line discipline from echoing
    // or translating what the test writes.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios tio;
        if (tcgetattr(slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(slave, TCSANOW, &tio);
        }
        ::close(slave);
    }
}

PtyPeer::~PtyPeer() {
    if (master_ >= 0) ::close(master_);
}

// Continues after partial writes. A full terminal buffer makes the non-blocking write fail, so
// false can mean that a first part of the bytes has already gone out.
bool PtyPeer::Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until nothing more comes. An empty queue, an error and a closed far side all end the loop
// alike, so an empty result does not tell them apart.
std::string PtyPeer::ReadAvailable() {
    std::string got;
    char buf[256];
    for (;;) {
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}
