// SPDX-License-Identifier: GPL-3.0-or-later
// Running a built program of the tree from a test while the test's own event
// loop keeps serving, so a server the test runs in its thread (a loopback HTTP
// server) answers the program meanwhile.
#pragma once

#include <string>
#include <vector>

namespace moneta_test {

/// What a program run gave; exitCode -1 when it crashed or never ended.
struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

/// Runs the built program name (see BuiltBinary) with args and this process's
/// environment without its proxy variables; a program still running after
/// timeoutMs is killed and the test fails.
ProgramRun RunServingEvents(const std::string& name, const std::vector<std::string>& args,
                            int timeoutMs);

}  // namespace moneta_test
