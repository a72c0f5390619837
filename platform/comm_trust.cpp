// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/comm_trust.h"

#include <limits.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <deque>

namespace {

// Links followed before a path counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;
// The device numbers of Unix 98 pseudo-terminal ends (the /dev/pts side).
constexpr unsigned kFirstPtyMajor = 136, kLastPtyMajor = 143;

// Empty parts vanish, so doubled and trailing slashes do not matter: "/dev//ttyS0/" gives "dev"
// and "ttyS0".
std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The root is the empty string here and is its own parent: "/dev/pts" gives "/dev", and "/dev"
// gives "".
std::string ParentOf(const std::string& resolved) {
    const size_t slash = resolved.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : resolved.substr(0, slash);
}

// Whether somebody else could replace a name in dir.
bool OthersMayChange(const std::string& dir) {
    struct stat st {};
    if (stat(dir.empty() ? "/" : dir.c_str(), &st) != 0) return false;
    // For an ordinary user, a root-owned /tmp with mode 1777 gives true; a directory owned by the
    // effective user gives false whatever its mode.
    return (st.st_mode & S_IWOTH) != 0 && st.st_uid != geteuid();
}

}  // namespace

// Walks the path one component at a time, with resolved holding the link-free part done so far and
// rest the parts still to come.
std::string UntrustedLinkReason(const std::string& path) {
    std::deque<std::string> rest = Components(path);
    std::string resolved;  // absolute, without a trailing slash ("" is the root)
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            // Dropping the last name is enough for "..", because resolved contains no links by
            // then.
            resolved = ParentOf(resolved);
            continue;
        }
        const std::string next = resolved + "/" + part;
        // lstat looks at the link itself; stat would follow it and hide it from the check.
        struct stat st {};
        if (lstat(next.c_str(), &st) != 0) return "";
        if (!S_ISLNK(st.st_mode)) {
            resolved = next;
            continue;
        }
        if (++links > kMaxLinks) return "its links go round in a loop";
        if (OthersMayChange(resolved))
            return "it is reached through the link " + next + " in " +
                   (resolved.empty() ? "/" : resolved) +
                   ", a directory that other users can write to";
        char target[PATH_MAX];
        const ssize_t n = readlink(next.c_str(), target, sizeof target - 1);
        if (n <= 0) return "";
        // readlink adds no terminating zero, so the length comes from n. The test above also
        // ensures that to.front() has a character to read.
        const std::string to(target, size_t(n));
        if (to.front() == '/') resolved.clear();
        std::deque<std::string> inner = Components(to);
        // The target's parts go ahead of what is left, and a relative target continues from the
        // link's own directory: /dev/modem pointing to ttyUSB0 goes on as /dev/ttyUSB0. Links
        // inside the target are thus checked as well.
        rest.insert(rest.begin(), inner.begin(), inner.end());
    }
    return "";
}

std::string UntrustedDeviceReason(const struct stat& device) {
    if (!S_ISCHR(device.st_mode)) return "it is not a character device";
    // st_rdev is the device the node stands for, not the file system it lies on, and has meaning
    // only for device nodes, hence the type check first.
    const unsigned kind = major(device.st_rdev);
    if (kind >= kFirstPtyMajor && kind <= kLastPtyMajor && device.st_uid != geteuid())
        return "it is a pseudo-terminal that belongs to another user";
    return "";
}
