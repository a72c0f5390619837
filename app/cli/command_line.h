// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line mode of moneta: the table for scripts and machines without
// a display, sharing the settings file and the rules of the windows.
//
//   moneta --convert AMOUNT [--base N]   the fourteen rows: name TAB caption
//   moneta --rates                       slot TAB name TAB rate TAB ticker
//   moneta --export                      the rate editor's clipboard text
//   moneta --report FILE.pdf             the rate editor's printed report, as PDF
//   moneta --relative N                  re-base on slot N and save index and rates
//   moneta --set-rate N VALUE            a hand-edited rate, saved as the editor saves
//   moneta --help                        the options
#pragma once

#include <optional>

/// Runs the command-line mode when argv asks for it (any argument starting
/// with "--", "-h", or an argument that is no option) and returns its exit
/// code: 0 done; 1 refused (no conversion, a rate beyond the editor's limits,
/// a file or standard output that could not be written); 2 usage error,
/// unknown options included. Returns std::nullopt when the window should
/// start instead (no arguments, or only the desktop toolkit's own single-dash
/// options). Needs no QApplication.
std::optional<int> RunCommandLine(int argc, char** argv);
