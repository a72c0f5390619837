// The command-line mode of moneta: conversions for scripts and machines
// without a display, sharing the settings file with the window.
//
//   moneta --convert AMOUNT [--base N]   the fourteen rows: name TAB caption
//   moneta --help                        the options
#pragma once

#include <optional>

/// Runs the command-line mode when argv asks for it (--convert, --base, --help
/// or -h, also as --convert=AMOUNT and --base=N) and returns its exit code:
/// 0 done; 1 no conversion (the base rate is not greater than 0, the stored base
/// slot is out of range, a converted amount is beyond the range of numbers, or
/// standard output could not be written); 2 usage
/// error. Returns std::nullopt when the window should start instead. Needs no
/// QApplication.
std::optional<int> RunCommandLine(int argc, char** argv);
