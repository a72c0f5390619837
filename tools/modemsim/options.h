// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of modemsim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/modemsim/hayes_modem.h"
#include "tools/modemsim/service_settings.h"

namespace modemsim {

/// Everything the command line chooses.
struct SimulatorConfig {
    ModemOptions modem;
    std::string linkPath;          ///< symlink to the device, or empty
    std::string service = "echo";  ///< the service calls reach
    uint32_t rate = 0;             ///< line rate for pacing, 0 unpaced
    uint32_t answerSpeed = 0;      ///< the only line speed the modem hears, 0 any
    bool exitOnStdinEof = false;
    bool trace = false;               ///< report escapes and commands on standard output
    ServiceSettings serviceSettings;  ///< account, quotes and faults of cis and delphi
};

/// What the command line asks for.
enum class ParseOutcome { Run, Help, Error };

/// Reads the arguments (without the program name) into `config`; on Error,
/// `error` says which argument was wrong.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, SimulatorConfig& config,
                              std::string& error);

/// The --help text.
std::string UsageText();

}  // namespace modemsim
