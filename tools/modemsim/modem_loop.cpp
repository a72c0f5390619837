// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/modem_loop.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace modemsim {

namespace {

// How often a closed device is looked at again; a pty master reports hang-up
// continuously while nobody has its other side open, so it cannot be polled.
constexpr int kReopenCheckMs = 50;

// Moves bytes between the pseudo-terminal and the modem in a single loop. What the modem says goes
// through Emit into the pacer, from there into unwritten_ as its time comes, and Flush writes as
// much as the terminal takes. The wait ends on input, room to write, a signal or the nearest
// deadline. peerGone_ stops this traffic while nobody has the device open, and this zero-wait
// probe tells when someone is back.
bool HungUp(int fd) {
    pollfd probe{fd, POLLIN, 0};
    return poll(&probe, 1, 0) > 0 && (probe.revents & POLLHUP);
}

}  // namespace

int ModemLoop::Run(int signalFd) {
    for (;;) {
        Emit(modem_.Poll());
        uint64_t now = clock_();
        std::string ready = pacer_.Take(now);
        if (!peerGone_) unwritten_ += ready;
        Flush();

        pollfd fds[3] = {{signalFd, POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        // poll ignores an fd of -1, so a closed device cannot wake it at once with POLLHUP.
        // POLLOUT is asked for only with bytes left over, since a writable terminal would
        // otherwise end the wait immediately.
        if (!peerGone_)
            fds[1] = {pty_.fd(), static_cast<short>(POLLIN | (unwritten_.empty() ? 0 : POLLOUT)),
                      0};
        if (watchStdin_) fds[2] = {STDIN_FILENO, POLLIN, 0};
        int ready_count = poll(fds, 3, Timeout());
        if (ready_count < 0 && errno != EINTR) return 1;
        if (ready_count <= 0) {
            if (peerGone_) CheckPeerBack();
            continue;
        }
        if (fds[0].revents & POLLIN) return 0;
        if (fds[2].revents && StdinEnded()) return 0;
        // Input comes before hang-up, so bytes sent just before a close are still read; a later
        // pass sees the hang-up.
        if (fds[1].revents & POLLIN)
            ReadLine();
        else if (fds[1].revents & (POLLHUP | POLLERR))
            PeerClosed();
        if (peerGone_) CheckPeerBack();
    }
}

void ModemLoop::Emit(const std::string& bytes) {
    if (!bytes.empty() && !peerGone_) pacer_.Push(bytes, clock_());
}

void ModemLoop::Flush() {
    while (!unwritten_.empty() && !peerGone_) {
        ssize_t n = write(pty_.fd(), unwritten_.data(), unwritten_.size());
        if (n > 0) {
            unwritten_.erase(0, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno == EIO) PeerClosed();
            return;  // EAGAIN: the loop waits for POLLOUT
        }
    }
}

void ModemLoop::ReadLine() {
    char buffer[4096];
    ssize_t n = read(pty_.fd(), buffer, sizeof buffer);
    if (n > 0) {
        // The bytes are read and then dropped, or they would keep waking poll and be answered
        // after a speed change.
        if (answerSpeed_ != 0 && pty_.LineSpeed() != answerSpeed_) return;  // only noise
        Emit(modem_.Receive(std::string_view(buffer, static_cast<size_t>(n))));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        PeerClosed();
    }
}

void ModemLoop::PeerClosed() {
    peerGone_ = true;
    modem_.LineClosed();
    pacer_.Clear();
    unwritten_.clear();
}

void ModemLoop::CheckPeerBack() {
    if (HungUp(pty_.fd())) return;
    peerGone_ = false;
    pty_.MakeRaw();  // whoever had it may have left it cooked
}

int ModemLoop::Timeout() const {
    uint64_t now = clock_();
    std::optional<uint64_t> next = modem_.NextDeadline();
    if (auto due = pacer_.NextDue(); due && (!next || *due < *next)) next = due;
    int64_t timeout = -1;
    if (next) timeout = *next > now ? static_cast<int64_t>(*next - now) : 0;
    // -1 means no deadline and would wait forever, so it is replaced, not compared: with the peer
    // gone both -1 and 200 become 50.
    if (peerGone_)
        timeout = timeout < 0 ? kReopenCheckMs : std::min<int64_t>(timeout, kReopenCheckMs);
    return static_cast<int>(std::min<int64_t>(timeout, INT_MAX));
}

bool ModemLoop::StdinEnded() {
    char buffer[256];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    if (n <= 0) return true;
    return false;
}

}  // namespace modemsim
