// SPDX-License-Identifier: GPL-3.0-or-later
// `moneta --update`: the online update without a window, for scripts and cron.
//
//   moneta --update [--password-stdin] [--currencies all|N,N,...] [--scripted]
//                   [--timeout S] [--dry-run]
//
// Settings come from section "Com" of the settings file; the password from the
// remembered one or, with --password-stdin, from the first line of standard
// input (never from the command line). The new rates pass the plausibility
// check, the change list goes to standard output and is saved with today's
// date unless --dry-run. Messages go to standard error.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace moneta {

/// Exit status: every asked currency updated or already current.
constexpr int kUpdateExitDone = 0;
/// Exit status: the login, the line or a quote failed (or nothing could start).
constexpr int kUpdateExitFailed = 1;
/// Exit status: the command line is wrong.
constexpr int kUpdateExitUsage = 2;
/// Exit status of a run a signal interrupted: this plus the signal's number
/// (130 for SIGINT, 143 for SIGTERM); nothing is saved.
constexpr int kUpdateExitSignalBase = 128;

/// Runs the update the arguments after "--update" ask for; needs a Qt core
/// application (the caller makes one). Returns the exit status.
int RunUpdateCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err);

/// True when argv holds "--update" without "--source" (which the command
/// line's reference-rate update takes): the online update over the modem.
bool IsOnlineUpdateCommand(int argc, char** argv);

/// When argv holds "--update" without "--source" (which the command line's
/// reference-rate update takes): makes a Qt core application if there is none,
/// runs RunUpdateCommand on the other arguments with the standard streams and
/// returns its status; std::nullopt otherwise. Interrupt and termination
/// signals cancel the update, which then hangs up, logs off and ends the
/// control's processes; nothing is saved and the status is 128 plus the signal.
std::optional<int> RunUpdateCommandLine(int argc, char** argv);

}  // namespace moneta
