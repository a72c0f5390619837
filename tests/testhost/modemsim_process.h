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
    /// The pseudo-terminal device the host opens.
    const std::string& devicePath() const { return devicePath_; }
    /// What went wrong when !ok().
    const std::string& error() const { return error_; }
    /// The path of the built simulator.
    static std::string Program();

  private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;  // closing it ends the simulator (--exit-on-stdin-eof)
    int stdoutFd_ = -1;
    std::string devicePath_;
    std::string error_;
};
