// SPDX-License-Identifier: GPL-3.0-or-later
// Binding a service plug-in: the library named by the Provider property, its 42
// entries resolved by name into the record's slots, and their release.
//
// Entries run on the host's thread and may dispatch messages while they wait, so
// a nested request can end the plug-in (a Logout write, the window closing) while
// one of its entries is still on the stack. Every call into a plug-in therefore
// runs inside a PluginCall; a library released meanwhile stays mapped until the
// outermost call has returned, and only then is it unloaded.
//
// The functions exported under their upper-case names carry their contracts in
// include/tazu.h, once; they are declared here without a second copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// One entry of a plug-in: its exported name and the offset of the record slot
/// that holds it. The record is byte-packed, so slots are read and written
/// through ReadSlot and WriteSlot, never through a typed pointer.
struct PluginEntry {
    const char* name;
    size_t slot;
};

/// Number of entries a plug-in must offer.
#define TAZU_COUNT_ENTRY(name, kind) +1
constexpr int kPluginEntryCount = 0 TAZU_PLUGIN_ENTRIES(TAZU_COUNT_ENTRY);
#undef TAZU_COUNT_ENTRY

/// The entries in the order DynLink resolves them.
extern const PluginEntry kBindingOrder[kPluginEntryCount];

uint16_t DynLink(tagTAZU* lpTazu, const char* lpszDLL);

/// The entry the plug-in of the last failed DynLink lacked (also reported on
/// standard error); "" after a DynLink that resolved every entry.
const char* LastLackedEntry();

uint16_t DynLinkErr(tagTAZU* lpTazu);

void FreeLink(tagTAZU* lpTazu);

/// The entry held in the slot at offset `slot` of the record.
TAZUPROC ReadSlot(const tagTAZU* lpTazu, size_t slot);
/// Stores an entry in the slot at offset `slot` of the record.
void WriteSlot(tagTAZU* lpTazu, size_t slot, TAZUPROC entry);

/// The typed entry held in a slot (null when the slot is empty).
template <typename Fn>
Fn EntryOf(TAZUPROC entry) {
    return reinterpret_cast<Fn>(entry);
}

/// The typed entry held in the slot at offset `slot` of the record.
template <typename Fn>
Fn EntryAt(const tagTAZU* lpTazu, size_t slot) {
    return EntryOf<Fn>(ReadSlot(lpTazu, slot));
}

/// Marks a call into a plug-in (or anything that may run one) for its lifetime.
class PluginCall {
  public:
    PluginCall();
    ~PluginCall();
    PluginCall(const PluginCall&) = delete;
    PluginCall& operator=(const PluginCall&) = delete;
};

/// Releases a plug-in library now, or when the outermost PluginCall ends.
void ReleasePluginLibrary(uint16_t hModule);

/// Number of PluginCall scopes open now (0 outside any plug-in call).
int PluginCallDepth();
