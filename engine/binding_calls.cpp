// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a plug-in library mapped while any of its entries may still be running.
#include <vector>

#include "engine/binding.h"
#include "platform/library.h"

namespace {

// Library-wide: one host thread, so plain counters serve.
int callDepth = 0;
std::vector<HMODULE> pendingRelease;

void ReleasePending() {
    std::vector<HMODULE> modules;
    modules.swap(pendingRelease);
    for (HMODULE hModule : modules) FreeLibrary(hModule);
}

}  // namespace

PluginCall::PluginCall() {
    ++callDepth;
}

PluginCall::~PluginCall() {
    if (--callDepth == 0 && !pendingRelease.empty()) ReleasePending();
}

void ReleasePluginLibrary(uint16_t hModule) {
    if (callDepth > 0)
        pendingRelease.push_back(hModule);
    else
        FreeLibrary(hModule);
}

int PluginCallDepth() {
    return callDepth;
}
