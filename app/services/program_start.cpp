// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/program_start.h"

#include "platform/types.h"
#include "platform/winexec.h"

namespace moneta {
namespace {

// Routes each StartProgram call through one replaceable function held in a function-local static;
// while that function is empty, the command line goes to WinExec instead.
ProgramStartService& Installed() {
    static ProgramStartService service;
    return service;
}

}  // namespace

void SetProgramStartService(ProgramStartService service) {
    Installed() = std::move(service);
}

unsigned StartProgram(const std::string& commandLine) {
    if (Installed()) return Installed()(commandLine);
    return ::WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}

}  // namespace moneta
