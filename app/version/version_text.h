// SPDX-License-Identifier: GPL-3.0-or-later
// What every program of Moneta answers to --version, in the GNU style: the
// program, the package and its version on the first line, then the copyright
// and the licence.
#pragma once

#include <string>

namespace moneta {

/// The package's version ("1.0").
const char* MonetaVersion();

/// The --version text of program: "program (Moneta) 1.0", the copyright line
/// and the GPL's notice, each line ending in LF.
std::string VersionText(const std::string& program);

/// True when one of the arguments before a "--" is "--version".
bool AsksForVersion(int argc, char** argv);

/// Prints VersionText(program) on standard output; returns the exit status
/// (0, or 1 when standard output could not be written).
int PrintVersion(const std::string& program);

}  // namespace moneta
