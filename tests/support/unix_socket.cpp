// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/unix_socket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

namespace moneta_test {

// Binds a new stream socket to a path, which makes a socket file there.
bool BindUnixSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because its terminating zero must fit.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace moneta_test
