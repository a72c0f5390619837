#include "tests/testplugin/plugin_journal.h"

#include <utility>

namespace plugin_journal {

namespace {
std::vector<PluginCallRecord> calls;
PluginScript script;
}  // namespace

std::vector<PluginCallRecord>& Calls() {
    return calls;
}

PluginScript& Script() {
    return script;
}

void Reset() {
    calls.clear();
    script = PluginScript{};
}

void Record(PluginCallRecord record) {
    const bool isEntry = record.entry != "load" && record.entry != "unload";
    tagTAZU* tazu = record.tazu;
    std::string entry = record.entry;
    calls.push_back(std::move(record));
    if (isEntry && script.onCall) {
        // A copy: the hook may replace itself (or the script) while it runs.
        auto hook = script.onCall;
        hook(entry, tazu);
    }
}

std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const PluginCallRecord& call : calls) names.push_back(call.entry);
    return names;
}

int Count(const std::string& entry) {
    int n = 0;
    for (const PluginCallRecord& call : calls) n += call.entry == entry;
    return n;
}

const PluginCallRecord* Last(const std::string& entry) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->entry == entry) return &*it;
    return nullptr;
}

}  // namespace plugin_journal
