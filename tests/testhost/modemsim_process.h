// SPDX-License-Identifier: GPL-3.0-or-later
// modemsim as a child process: a Hayes modem on a pseudo-terminal of its own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ModemSimProcess {
  public:
    /// Starts the simulator with these arguments and waits (up to a few seconds)
    /// for the device it names. ok() tells whether that worked.
    explicit ModemSimProcess(const std::vector<std::string>& args = {});
    ~ModemSimProcess();
    ModemSimProcess(const ModemSimProcess&) = delete;
    ModemSimProcess& operator=(const ModemSimProcess&) = delete;

    bool ok() const { return !devicePath_.empty(); }
    /// The simulator's process id (-1 when it could not be started).
    pid_t pid() const { return pid_; }
    /// The pseudo-terminal device the host opens.
    const std::string& devicePath() const { return devicePath_; }
    /// What went wrong when !ok().
    const std::string& error() const { return error_; }
    /// The path of the built simulator.
    static std::string Program();
    /// Waits (at most timeoutMs) until the simulator's output after the device
    /// line holds `line` as a whole line (its --trace events); true when it does.
    bool WaitForLine(const std::string& line, int timeoutMs);
    /// The output after the device line read so far.
    const std::string& output() const { return output_; }

  private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;  // closing it ends the simulator (--exit-on-stdin-eof)
    int stdoutFd_ = -1;
    std::string devicePath_;
    std::string error_;
    std::string output_;
};
