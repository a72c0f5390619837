// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Far beyond any one write (a read, a parse and an fsync), even with a dozen
// writers queued on a busy disk.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kRetryMs = 5;

bool SameFile(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

enum class Attempt { kHeld, kRetry, kBusy, kNoLocks };

// One try to lock what stands for path now: the file, or its directory while
// there is no file.
Attempt TryLock(const std::string& path, int& heldFd) {
    const bool missing = !Exists(path);
    const std::string target = missing ? DirectoryOf(path) : path;
    int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (missing ? O_DIRECTORY : 0));
    // A file removed meanwhile is looked at again; one that cannot be opened is written unlocked.
    if (fd < 0) return !missing && errno == ENOENT ? Attempt::kRetry : Attempt::kNoLocks;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK || error == EINTR ? Attempt::kBusy : Attempt::kNoLocks;
    }
    // The file must still be the one the name gives (or still be missing).
    const bool current = missing ? !Exists(path) : SameFile(fd, path);
    if (!current) {
        close(fd);
        return Attempt::kRetry;
    }
    heldFd = fd;
    return Attempt::kHeld;
}

}  // namespace

ProfileWriteLock::ProfileWriteLock(const std::string& path) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        switch (TryLock(path, fd_)) {
            case Attempt::kHeld:
            case Attempt::kNoLocks:  // some network file systems
                return;
            case Attempt::kRetry:
                continue;
            case Attempt::kBusy:
                poll(nullptr, 0, kRetryMs);
                break;
        }
    }
}

ProfileWriteLock::~ProfileWriteLock() {
    // Needs no explicit unlock: the flock goes with the last descriptor of this open.
    if (fd_ >= 0) close(fd_);
}
