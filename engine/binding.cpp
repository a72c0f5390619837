// SPDX-License-Identifier: GPL-3.0-or-later
// Binding a plug-in library by name and ending it.
#include "engine/binding.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/library.h"

#define TAZU_ENTRY(name, kind) {#name, offsetof(tagTAZU, lpfn##name)},

const PluginEntry kBindingOrder[kPluginEntryCount] = {TAZU_PLUGIN_ENTRIES(TAZU_ENTRY)};

#undef TAZU_ENTRY

namespace {

// LoadLibrary answers a value below 32 when it fails.
constexpr HMODULE kFirstModule = 32;

std::string& LackedEntry() {
    static std::string name;
    return name;
}

// The first entry the library lacks, or null when it offers all of them.
const char* ResolveEntries(tagTAZU* lpTazu, HMODULE hModule) {
    for (const PluginEntry& entry : kBindingOrder) {
        FARPROC found = GetProcAddress(hModule, entry.name);
        if (!found) return entry.name;
        WriteSlot(lpTazu, entry.slot, reinterpret_cast<TAZUPROC>(found));
    }
    return nullptr;
}

}  // namespace

TAZUPROC ReadSlot(const tagTAZU* lpTazu, size_t slot) {
    TAZUPROC entry;
    std::memcpy(&entry, reinterpret_cast<const char*>(lpTazu) + slot, sizeof entry);
    return entry;
}

void WriteSlot(tagTAZU* lpTazu, size_t slot, TAZUPROC entry) {
    std::memcpy(reinterpret_cast<char*>(lpTazu) + slot, &entry, sizeof entry);
}

uint16_t DynLink(tagTAZU* lpTazu, const char* lpszDLL) {
    if (!lpTazu) return 0;
    HMODULE hModule = lpszDLL ? LoadLibrary(lpszDLL) : 0;
    lpTazu->hSvcDLL = hModule;
    if (hModule < kFirstModule) return DynLinkErr(lpTazu);
    if (const char* lacked = ResolveEntries(lpTazu, hModule)) {
        // A plug-in author's most likely slip (an entry not exported, or misspelt):
        // say which one, since the binding itself only fails.
        LackedEntry() = lacked;
        std::fprintf(stderr, "tazutls: plug-in %s lacks the entry %s\n", lpszDLL, lacked);
        // None of its entries ran, and with hSvcDLL 0 none will: let it go.
        DynLinkErr(lpTazu);
        ReleasePluginLibrary(hModule);
        return 0;
    }
    LackedEntry().clear();
    PluginCall call;
    EntryOf<TAZUFNHEAP>(lpTazu->lpfnInitSvc)(lpTazu, lpTazu->wMem, lpTazu->wHeap);
    return 1;
}

uint16_t DynLinkErr(tagTAZU* lpTazu) {
    if (!lpTazu) return 0;
    const size_t keep = offsetof(tagTAZU, lpfnTermSvc);
    for (const PluginEntry& entry : kBindingOrder)
        if (entry.slot != keep) WriteSlot(lpTazu, entry.slot, nullptr);
    lpTazu->hSvcDLL = 0;
    return 0;
}

void FreeLink(tagTAZU* lpTazu) {
    if (!lpTazu || !lpTazu->hSvcDLL) return;
    const HMODULE hModule = lpTazu->hSvcDLL;
    if (auto termSvc = EntryOf<TAZUFNHEAP>(lpTazu->lpfnTermSvc)) {
        PluginCall call;
        termSvc(lpTazu, lpTazu->wMem, lpTazu->wHeap);
    }
    ReleasePluginLibrary(hModule);
}

const char* LastLackedEntry() {
    return LackedEntry().c_str();
}
