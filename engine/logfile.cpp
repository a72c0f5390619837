#include "engine/logfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// host on its first write, a device would receive the line's traffic.
int OpenRegularFile(const std::string& path) {
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::string LogFilePath(const char* name) {
    if (!name) return {};
    std::string_view text(name);
    if (text.find('\\') != std::string_view::npos) return {};
    const std::string dir = StateDirectory();
    if (text.size() > dir.size() + 1 && text.substr(0, dir.size()) == dir &&
        text[dir.size()] == '/')
        text.remove_prefix(dir.size() + 1);
    if (!IsBareName(text)) return {};
    return dir + "/" + std::string(text);
}

int32_t LogFile(tagTAZU* lpTazu, const char* lpszFile) {
    if (!lpTazu) return 0;
    if (lpTazu->hLogFile) {
        ::close(lpTazu->hLogFile);
        lpTazu->hLogFile = 0;
    }
    const std::string path = LogFilePath(lpszFile);
    if (path.empty()) return 0;
    int fd = OpenRegularFile(path);
    if (fd >= 0) fd = KeepableDescriptor(fd);
    lpTazu->hLogFile = fd > 0 ? static_cast<uint16_t>(fd) : 0;
    return 0;
}
