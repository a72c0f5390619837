// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/regular_file.h"

namespace moneta {
namespace {

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return "no file name";
    // The replace renames a plain file over the name: a device, FIFO, socket
    // or folder there would be swapped for it, so the name is refused instead.
    if (const std::string kind = plat::NonRegularKind(path); !kind.empty())
        return path + " is " + kind + ", not a file; it was left as it is";
    const std::filesystem::path target(path);
    std::string temp =
        (target.has_parent_path() ? target.parent_path() / "" : std::filesystem::path()).string() +
        "." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Reason("cannot create a file beside " + path);
    // A new file gets the usual rights, not mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string reason = ok ? "" : Reason("cannot write " + path);
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = Reason("cannot write " + path);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = Reason("cannot replace " + path);
    }
    if (!ok) ::unlink(temp.c_str());
    return reason;
}

}  // namespace moneta
