// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line modes of the rate history, for scripts and machines
// without a display:
//
//   moneta --import-history FILE|URL [--timeout S]
//       the bank's history in any of its shapes; prints the days and
//       observations added
//   moneta --convert AMOUNT --date YYYY-MM-DD [--base N] [--format F]
//       the fourteen rows of --convert with each currency's latest
//       observation on or before that day
//   moneta --history SLOT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--format F]
//       DAY TAB RATE, the slot's rate against the relative currency, oldest
//       first (the machine formats: day, rate, source)
#pragma once

namespace moneta {

/// Runs the mode argv asks for; returns the exit code: 0 done; 1 refused (a
/// file not imported, a currency without a rate by then, a history that
/// cannot be read); 2 usage error.
int RunHistoryCommand(int argc, char** argv);

}  // namespace moneta
