// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/logfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/windir.h"

namespace {

bool IsBareName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// hLogFile holds 16 bits and 0 means "no log", so a descriptor must lie in 1..65535.
int KeepableDescriptor(int fd) {
    if (fd == 0) {
        int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        fd = moved;
    }
    if (fd > 0xFFFF) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Only a plain file is ever a log: a pipe planted at the name would block the
// host on its first write, a device would receive the line's traffic. On
// failure errno tells why (ELOOP for a link planted at the name, EINVAL for
// something that is not a plain file).
int OpenRegularFile(const std::string& path) {
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string OpenFailure(const std::string& path, int error) {
    if (error == ELOOP) return path + " is a link, and a log never follows one";
    if (error == EINVAL) return path + " is not a plain file";
    return path + ": " + std::strerror(error);
}

// Whoever asked for the log learns that none is kept; the host's standard error
// is the one channel the engine has besides its return codes.
void SayNoLog(const char* name, const std::string& why) {
    std::fprintf(stderr, "tazutls: no log file \"%s\": %s\n", name, why.c_str());
}

}  // namespace

LogFileTarget ResolveLogFile(const char* name) {
    if (!name || !*name) return {};
    std::string_view text(name);
    const std::string dir = StateDirectory();
    const std::string confined = "a log is written only directly inside " + dir +
                                 " (give a bare file name, or a path to a file there)";
    if (text.find('\\') != std::string_view::npos)
        return {"", "a path of the old platform is not taken; " + confined};
    if (text.size() > dir.size() + 1 && text.substr(0, dir.size()) == dir &&
        text[dir.size()] == '/')
        text.remove_prefix(dir.size() + 1);
    if (!IsBareName(text)) return {"", confined};
    return {dir + "/" + std::string(text), ""};
}

int32_t LogFile(tagTAZU* lpTazu, const char* lpszFile) {
    if (!lpTazu) return 0;
    if (lpTazu->hLogFile) {
        ::close(lpTazu->hLogFile);
        lpTazu->hLogFile = 0;
    }
    const LogFileTarget target = ResolveLogFile(lpszFile);
    if (target.path.empty()) {
        if (!target.refusal.empty()) SayNoLog(lpszFile, target.refusal);
        return 0;
    }
    int fd = OpenRegularFile(target.path);
    if (fd < 0) {
        SayNoLog(lpszFile, OpenFailure(target.path, errno));
        return 0;
    }
    fd = KeepableDescriptor(fd);
    if (fd <= 0) SayNoLog(lpszFile, "no descriptor the record can hold is free");
    lpTazu->hLogFile = fd > 0 ? static_cast<uint16_t>(fd) : 0;
    return 0;
}
