// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/explicit_line_rate.h"

namespace modemsim {

namespace {

// Opens the master side of a pseudo-terminal and can publish the name of its other side as a
// symlink. Open grants, unlocks and names the other side before it builds the object, which from
// then on owns the descriptor; raw mode comes last. DeviceLink stands apart and knows only a path
// and a target. Failures return null with a text made from errno, so that text has to be built
// before a clean-up call can change errno.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string ReadLink(const std::string& path) {
    char buffer[4096];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

uint32_t PseudoTerminal::LineSpeed() const {
    return line_rate::ExplicitRate(fd_);
}

std::unique_ptr<PseudoTerminal> PseudoTerminal::Open(std::string& error) {
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = SystemError("posix_openpt");
        return nullptr;
    }
    char name[256];
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0) {
        error = SystemError("pseudo-terminal set-up");
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    std::unique_ptr<PseudoTerminal> pty(new PseudoTerminal(fd, name));
    if (!pty->MakeRaw()) {
        // No close here, unlike the failure above: `pty` already owns the descriptor and its
        // destructor closes it.
        error = SystemError("raw mode");
        return nullptr;
    }
    return pty;
}

PseudoTerminal::~PseudoTerminal() {
    close(fd_);
}

bool PseudoTerminal::MakeRaw() {
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0) return false;
    cfmakeraw(&settings);
    return tcsetattr(fd_, TCSANOW, &settings) == 0;
}

std::unique_ptr<DeviceLink> DeviceLink::Create(const std::string& path, const std::string& target,
                                               std::string& error) {
    struct stat existing {};
    // lstat looks at the link itself, so a symlink whose target is gone still counts as one and
    // can be replaced.
    if (lstat(path.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        error = path + " exists and is not a symlink; left alone";
        return nullptr;
    }
    // Made beside the final name and renamed over it, so the name never dangles.
    std::string temporary = path + ".modemsim-" + std::to_string(getpid());
    // symlink fails on a name that exists, so a leftover under this temporary name is cleared
    // first.
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        error = SystemError("symlink " + path);
        return nullptr;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("rename to " + path);
        unlink(temporary.c_str());
        return nullptr;
    }
    return std::unique_ptr<DeviceLink>(new DeviceLink(path, target));
}

DeviceLink::~DeviceLink() {
    // ReadLink gives an empty string on failure, so a link that has vanished or been replaced by a
    // file does not match.
    if (ReadLink(path_) == target_) unlink(path_.c_str());
}

}  // namespace modemsim
