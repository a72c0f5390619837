/*
 * Takes the lock by retrying open and flock without blocking, until the locked file is the one the
 * path names or the deadline passes.
 */
#include "platform/profile_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

constexpr auto kPatience = std::chrono::seconds(1);
constexpr int kRetryMs = 5;

bool SameFile(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

ProfileWriteLock::ProfileWriteLock(const std::string& path) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Checked after locking, since the name may be given a new file between open and
            // flock.
            if (SameFile(fd, path)) {
                fd_ = fd;
                return;
            }
            close(fd);  // replaced meanwhile: lock the file the name gives now
            continue;
        }
        // Saved first, as close may change errno.
        int error = errno;
        close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            return;  // no locks here (some network file systems)
        poll(nullptr, 0, kRetryMs);
    }
}

ProfileWriteLock::~ProfileWriteLock() {
    // Needs no explicit unlock: the flock goes with the last descriptor of this open.
    if (fd_ >= 0) close(fd_);
}
