// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/message_service.h"

#include <cstdlib>

#include "platform/messagebox.h"

namespace moneta {

namespace {

// A static inside the function exists from its first use, so a service can be installed even while
// other globals are still being built.
MessageService& InstalledService() {
    static MessageService service;
    return service;
}

ProgramEnder& InstalledEnder() {
    static ProgramEnder ender;
    return ender;
}

}  // namespace

void SetMessageService(MessageService service) {
    InstalledService() = std::move(service);
}

int ShowMessage(const std::string& text, const std::string& title, unsigned flags) {
    // An empty std::function tests false; calling it would throw.
    if (InstalledService()) return InstalledService()(text, title, flags);
    return ::MessageBox(0, text.c_str(), title.c_str(), flags);
}

void SetProgramEnder(ProgramEnder ender) {
    InstalledEnder() = std::move(ender);
}

void EndProgram(int exitCode) {
    // If the installed ender returns, so does this function, and the caller's next lines run.
    if (InstalledEnder()) {
        InstalledEnder()(exitCode);
        return;
    }
    std::exit(exitCode);
}

}  // namespace moneta
