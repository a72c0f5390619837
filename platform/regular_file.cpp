// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plat {
namespace {

std::string KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string NonRegularKind(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
    return KindOfMode(st.st_mode);
}

FileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    auto fail = [&](FileRead::Status status, std::string reason) {
        result.status = status;
        result.reason = std::move(reason);
        result.text.clear();
        return result;
    };
    // Refused by its kind first: opening a socket fails with a word that says
    // nothing to the user, and a device is better not opened at all.
    if (std::string kind = NonRegularKind(path); !kind.empty())
        return fail(FileRead::kNotAFile, std::move(kind));
    // Non-blocking, so that a FIFO put in its place since the look cannot hold
    // the open; the kind of what was opened is what counts.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(FileRead::kFailed, std::strerror(errno));
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return fail(FileRead::kFailed, std::strerror(errno));
    if (std::string kind = KindOfMode(st.st_mode); !kind.empty())
        return fail(FileRead::kNotAFile, std::move(kind));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileRead::kFailed, std::strerror(errno));
        if (n == 0) break;
        if (result.text.size() + static_cast<size_t>(n) > maxBytes)
            return fail(FileRead::kTooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        result.text.append(buffer, static_cast<size_t>(n));
    }
    result.status = FileRead::kRead;
    return result;
}

}  // namespace plat
