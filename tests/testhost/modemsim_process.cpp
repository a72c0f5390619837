// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testhost/modemsim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

// Runs the simulator as a child process whose standard input and output are pipes held by this
// object. The constructor starts it and reads until a first full line has come, takes the
// pseudo-terminal's path from that line, and keeps the rest in output_. WaitForLine reads on from
// the same pipe and appends to output_, so nothing is collected between calls. The destructor
// closes the input, signals the child and reaps it.
extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr char kDevicePrefix[] = "device: ";

}  // namespace

std::string ModemSimProcess::Program() {
    return std::string(MONETA_TESTHOST_BIN_DIR) + "/modemsim";
}

ModemSimProcess::ModemSimProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child. A child that inherited the write
    // end of its own input would never see end of file there. The copies made by dup2 lose the
    // flag, so descriptors 0 and 1 survive the start.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return;
    }
    std::vector<std::string> argv = {Program(), "--exit-on-stdin-eof"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // The pointers lead into the strings of argv, which must stay unchanged until the spawn is
    // done.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    int rc = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed in the parent by now, so the child's exit shows as end of file
    // on stdoutFd_.
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
    if (rc != 0) {
        // Keeps the destructor from signalling or awaiting a child that never existed; it still
        // closes both pipe ends.
        pid_ = -1;
        error_ = "cannot start " + argv[0];
        return;
    }

    std::string line;
    // One deadline covers the whole wait, however many pieces the line arrives in.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd pfd{stdoutFd_, POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
        char buf[256];
        ssize_t n = ::read(stdoutFd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    size_t at = line.find(kDevicePrefix);
    size_t end = line.find('\n');
    if (at == std::string::npos || end == std::string::npos) {
        error_ = "modemsim named no device: " + line;
        return;
    }
    // sizeof counts the closing null, hence the - 1. For "device: /dev/pts/5" and a line end, at
    // is 0 and end is 18, so 10 characters are taken from position 8.
    devicePath_ = line.substr(at + sizeof kDevicePrefix - 1, end - at - (sizeof kDevicePrefix - 1));
    // A read may run past the first line; those bytes are kept so that WaitForLine can still find
    // them.
    output_ = line.substr(end + 1);
}

bool ModemSimProcess::WaitForLine(const std::string& line, int timeoutMs) {
    // Matches whole lines only: at the very start of the output or right after a line end, and
    // with its own line end already received.
    auto holds = [&] {
        return output_.rfind(line + "\n", 0) == 0 ||
               output_.find("\n" + line + "\n") != std::string::npos;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Text already held is tested before any read. As output_ is never trimmed, a line found once
    // is found again at once.
    while (!holds() && stdoutFd_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd pfd{stdoutFd_, POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
        char buf[512];
        ssize_t n = ::read(stdoutFd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output_.append(buf, static_cast<size_t>(n));
    }
    return holds();
}

ModemSimProcess::~ModemSimProcess() {
    if (stdinFd_ >= 0) ::close(stdinFd_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status;
        // Reaps the child so that no zombie stays behind; a wait cut short by a signal is
        // repeated.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
}
