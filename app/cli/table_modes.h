// SPDX-License-Identifier: GPL-3.0-or-later
// The work of each command-line mode, once its arguments have been read.
#pragma once

#include <optional>
#include <string>

#include "app/cli/output_format.h"
#include "app/cli/reference_update_mode.h"

namespace moneta_cli {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

/// Which mode the arguments ask for.
enum class Mode {
    kNone,
    kConvert,
    kRates,
    kExport,
    kReport,
    kRelative,
    kSetRate,
    kUpdate,
    kSources
};

/// The arguments, read.
struct Options {
    bool help = false;
    bool version = false;
    std::optional<OutputFormat> format;  // --format; text when not given
    Mode mode = Mode::kNone;
    std::string amount;                        // --convert
    int base = -1;                             // --base; -1: the stored base currency
    int slot = -1;                             // --relative, --set-rate
    std::string value;                         // --set-rate
    std::string file;                          // --report
    moneta::ReferenceUpdateOptions reference;  // --update --source and its options
};

/// "moneta: " + text on standard error.
void PrintError(const std::string& text);

/// Loads the settings file (creating it on first start) and runs options.mode;
/// returns the exit code.
int RunMode(const Options& options);

}  // namespace moneta_cli
