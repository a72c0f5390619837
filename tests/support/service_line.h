// SPDX-License-Identifier: GPL-3.0-or-later
// An online service on a COM port of the private Windows directory: modemsim
// plays the modem and the service (cis or delphi) with one account and a
// quotes file on a pseudo-terminal, and win.ini maps the port to it. For the
// tests that run the whole chain with real processes: the application, the
// client control, the host program, the engine and a plug-in.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class ModemSimProcess;

namespace moneta_test {

/// modemsim's services listen the moment they have answered CONNECT, where a
/// real host needs seconds: the tests' own moneta.ini shortens the scripted
/// login's wait after CONNECT ("ConnectSettle" of section "Com") to this.
inline constexpr const char* kQuickConnectSettleMs = "50";

/// The account and the line modemsim offers.
struct ServiceLineOptions {
    std::string service = "cis";
    std::string user = "70000,100";
    std::string password = "s3cret-Pw";
    /// The quotes file, one "SYMBOL LAST" a line.
    std::vector<std::string> quotes;
    /// Further modemsim options (faults, --rate ...).
    std::vector<std::string> extra;
    /// The COM port win.ini maps to the line (1 for COM1).
    int port = 1;
};

class ServiceLine {
  public:
    /// Writes the quotes file into the Windows directory ($TAZU_WINDIR), starts
    /// modemsim with a short escape guard time and maps the port in win.ini.
    explicit ServiceLine(ServiceLineOptions options);
    /// Ends modemsim.
    ~ServiceLine();
    ServiceLine(const ServiceLine&) = delete;
    ServiceLine& operator=(const ServiceLine&) = delete;

    bool ok() const;
    /// What went wrong when !ok().
    std::string error() const;
    /// modemsim's process id.
    pid_t pid() const;
    const ServiceLineOptions& options() const { return options_; }
    ModemSimProcess& modem() { return *modem_; }

  private:
    ServiceLineOptions options_;
    std::unique_ptr<ModemSimProcess> modem_;
};

/// True while process pid runs (an exited process not yet reaped counts as ended).
bool ProcessRuns(pid_t pid);
/// The running processes of program (a path) whose TAZU_SESSION_DIR is this
/// test program's: the server hosts the tests' controls started, for example.
std::vector<pid_t> SessionProcessesOf(const std::string& program);

}  // namespace moneta_test
