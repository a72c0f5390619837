// SPDX-License-Identifier: GPL-3.0-or-later
// A service plug-in for the engine's tests: each of the 42 entries records its
// call and its arguments in the journal and answers what the journal's script
// says. The entries are made from the header's list of entries, one definition
// per kind; they are built with hidden visibility, so what the engine finds is
// exactly what TAZU_EXPORT marks. The same objects are linked into one complete
// plug-in and into variants that each lack one entry.
#include <dlfcn.h>

#include <cstring>
#include <string>

#define TAZU_DECLARE_PLUGIN_ENTRIES  // declared exported, so hidden visibility keeps them
#include "include/tazu.h"
#include "platform/types.h"
#include "tests/testplugin/plugin_journal.h"

namespace {

std::string ThisLibrary() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ThisLibrary), &info) || !info.dli_fname) return "?";
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash ? slash + 1 : info.dli_fname;
}

PluginCallRecord Call(const char* entry, tagTAZU* lpTazu) {
    PluginCallRecord record;
    record.entry = entry;
    record.library = ThisLibrary();
    record.tazu = lpTazu;
    return record;
}

uint16_t NoArgument(const char* entry, tagTAZU* lpTazu) {
    plugin_journal::Record(Call(entry, lpTazu));
    return 1;
}

uint16_t Text(const char* entry, tagTAZU* lpTazu, const char* lpszText) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.text = lpszText ? lpszText : "(null)";
    plugin_journal::Record(std::move(record));
    return 1;
}

uint16_t Heap(const char* entry, tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.wMem = wMem;
    record.wHeap = wHeap;
    plugin_journal::Record(std::move(record));
    return 1;
}

uint16_t GiveText(const char* entry, tagTAZU* lpTazu, const char** lplpszText,
                  const std::optional<std::string>& text) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.hadAddresses = lplpszText != nullptr;
    plugin_journal::Record(std::move(record));
    if (!lplpszText || !text) return 0;
    *lplpszText = text->c_str();
    return 1;
}

template <typename T>
uint16_t Store(const char* entry, tagTAZU* lpTazu, T* target, T value) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.hadAddresses = target != nullptr;
    plugin_journal::Record(std::move(record));
    if (target) *target = value;
    return 1;
}

// The script's answer for an entry that hands back a text or a value.
const std::optional<std::string>& ScriptedText(const std::string& entry) {
    const PluginScript& script = plugin_journal::Script();
    if (entry == "NewsHead") return script.newsHead;
    if (entry == "NewsStory") return script.newsStory;
    return script.trendDate;
}

float ScriptedReal(const std::string& entry) {
    const PluginScript& script = plugin_journal::Script();
    if (entry == "TrendHi") return script.trendHi;
    if (entry == "TrendLo") return script.trendLo;
    return script.trendClose;
}

// One definition per kind of entry.
uint16_t EntryVOID(const char* entry, tagTAZU* lpTazu) {
    NoArgument(entry, lpTazu);
    if (std::strcmp(entry, "NewsAvailable") == 0) return plugin_journal::Script().newsAvailable;
    return 1;
}
uint16_t EntryTEXT(const char* entry, tagTAZU* lpTazu, const char* lpszText) {
    return Text(entry, lpTazu, lpszText);
}
uint16_t EntryLONG(const char* entry, tagTAZU* lpTazu, int32_t lValue) {
    PluginCallRecord record = Call(entry, lpTazu);
    record.value = lValue;
    plugin_journal::Record(std::move(record));
    return 1;
}
uint16_t EntryHEAP(const char* entry, tagTAZU* lpTazu, uint16_t wMem, uint16_t wHeap) {
    return Heap(entry, lpTazu, wMem, wHeap);
}
uint16_t EntryGETTEXT(const char* entry, tagTAZU* lpTazu, const char** lplpszText) {
    return GiveText(entry, lpTazu, lplpszText, ScriptedText(entry));
}
uint16_t EntryGETFLAG(const char* entry, tagTAZU* lpTazu, int16_t* lpbFlag) {
    return Store(entry, lpTazu, lpbFlag, plugin_journal::Script().trendAvailable);
}
uint16_t EntryGETREAL(const char* entry, tagTAZU* lpTazu, float* lpfValue) {
    return Store(entry, lpTazu, lpfValue, ScriptedReal(entry));
}
uint16_t EntryGETLONG(const char* entry, tagTAZU* lpTazu, int32_t* lplValue) {
    return Store(entry, lpTazu, lplValue, plugin_journal::Script().trendVolume);
}
uint16_t EntrySTOCK(const char* entry, tagTAZU* lpTazu, const char* lpszSymbol, float* pfLast,
                    float* pfCloseBid, float* pfOpenAsk, float* pfHi, float* pfLo, float* pfBid,
                    float* pfAsk, int32_t* plVol) {
    float* targets[7] = {pfLast, pfCloseBid, pfOpenAsk, pfHi, pfLo, pfBid, pfAsk};
    bool allGiven = plVol != nullptr;
    for (float* target : targets) allGiven = allGiven && target;
    PluginCallRecord record = Call(entry, lpTazu);
    record.text = lpszSymbol ? lpszSymbol : "(null)";
    record.hadAddresses = allGiven;
    plugin_journal::Record(std::move(record));
    const PluginScript& script = plugin_journal::Script();
    for (int i = 0; i < 7; ++i)
        if (targets[i]) *targets[i] = script.quote[i];
    if (plVol) *plVol = script.volume;
    return 1;
}

// Each entry hands its own name and its arguments to the definition of its kind.
#define TAZU_ARGS_VOID tagTAZU* t
#define TAZU_ARGS_TEXT tagTAZU *t, const char *a
#define TAZU_ARGS_LONG tagTAZU *t, int32_t a
#define TAZU_ARGS_HEAP tagTAZU *t, uint16_t a, uint16_t b
#define TAZU_ARGS_GETTEXT tagTAZU *t, const char **a
#define TAZU_ARGS_GETFLAG tagTAZU *t, int16_t *a
#define TAZU_ARGS_GETREAL tagTAZU *t, float *a
#define TAZU_ARGS_GETLONG tagTAZU *t, int32_t *a
#define TAZU_ARGS_STOCK                                                                          \
    tagTAZU *t, const char *a, float *p1, float *p2, float *p3, float *p4, float *p5, float *p6, \
        float *p7, int32_t *pl
#define TAZU_PASS_VOID t
#define TAZU_PASS_TEXT t, a
#define TAZU_PASS_LONG t, a
#define TAZU_PASS_HEAP t, a, b
#define TAZU_PASS_GETTEXT t, a
#define TAZU_PASS_GETFLAG t, a
#define TAZU_PASS_GETREAL t, a
#define TAZU_PASS_GETLONG t, a
#define TAZU_PASS_STOCK t, a, p1, p2, p3, p4, p5, p6, p7, pl

__attribute__((constructor)) void Loaded() {
    PluginCallRecord record = Call("load", nullptr);
    plugin_journal::Record(std::move(record));
}

__attribute__((destructor)) void Unloaded() {
    PluginCallRecord record = Call("unload", nullptr);
    plugin_journal::Record(std::move(record));
}

}  // namespace

extern "C" {
#define TAZU_DEFINE_ENTRY(name, kind)                \
    uint16_t name(TAZU_ARGS_##kind) {                \
        return Entry##kind(#name, TAZU_PASS_##kind); \
    }
TAZU_PLUGIN_ENTRIES(TAZU_DEFINE_ENTRY)
#undef TAZU_DEFINE_ENTRY
}  // extern "C"
