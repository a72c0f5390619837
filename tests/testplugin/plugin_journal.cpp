// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testplugin/plugin_journal.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace plugin_journal {

namespace {

// Keeps a journal of plug-in calls, in memory for the same process and, when an environment
// variable names a file, as lines there for another process to read. Record writes the file line,
// stores the call and then runs the script's hook; Entries, Count and Last query the stored list.
// ReadFile turns the lines back into records, undoing the escaping that keeps each call on one
// line of four tab-separated fields. The list and the script are shared by the whole process and
// have no lock.
constexpr char kJournalVariable[] = "TAZU_TEST_JOURNAL";
constexpr char kQuoteVariable[] = "TAZU_TEST_QUOTE";

PluginScript DefaultScript() {
    PluginScript fresh;
    // Read anew on each Reset, so a quote given by the environment outlasts a reset; unset or
    // empty leaves the script's own default.
    if (const char* quote = std::getenv(kQuoteVariable); quote && *quote)
        fresh.quote[0] = std::strtof(quote, nullptr);
    return fresh;
}

// Never destroyed: a plug-in still loaded when its process exits records its
// unload from a destructor that runs after the ordinary statics are gone.
std::vector<PluginCallRecord>& CallList() {
    static auto* list = new std::vector<PluginCallRecord>;
    return *list;
}
PluginScript& ScriptOfTheProcess() {
    static auto* script = new PluginScript(DefaultScript());
    return *script;
}

// One field of a journal line: tabs, line ends and backslashes escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escaped in one pass from the left. A backslash followed by the letter t is stored as
// two backslashes and a t; the first takes the second with it, so the t stays a letter and does
// not become a tab. A lone backslash at the end is kept.
std::string Unescaped(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        char c = field[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

void AppendToFile(const PluginCallRecord& record) {
    const char* path = std::getenv(kJournalVariable);
    if (!path || !*path) return;
    // Only the file gets asterisks, one for each byte of the text; the record in memory keeps the
    // text itself.
    const std::string text =
        record.entry == "Password" ? std::string(record.text.size(), '*') : record.text;
    const std::string line = Escaped(record.entry) + "\t" + Escaped(record.library) + "\t" +
                             Escaped(text) + "\t" + std::to_string(record.value) + "\n";
    // Appended and closed at once: the reader may look before the host ends.
    if (FILE* file = std::fopen(path, "a")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
}

// Splits before unescaping: tabs inside a field are stored escaped, so a real tab is always a
// separator. Three tabs give four fields, and an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(Unescaped(line.substr(start, tab - start)));
    fields.push_back(Unescaped(line.substr(start)));
    return fields;
}

}  // namespace

std::vector<PluginCallRecord>& Calls() {
    return CallList();
}

PluginScript& Script() {
    return ScriptOfTheProcess();
}

// Empties both objects in place, so references from Calls() and Script() stay valid. The hook is
// replaced along with the rest of the script.
void Reset() {
    CallList().clear();
    ScriptOfTheProcess() = DefaultScript();
}

void Record(PluginCallRecord record) {
    const bool isEntry = record.entry != "load" && record.entry != "unload";
    // Both values are copied out because the record is moved into the list before the hook needs
    // them.
    tagTAZU* tazu = record.tazu;
    std::string entry = record.entry;
    AppendToFile(record);
    // Stored before the hook runs, so the hook finds its own call as the last one. Loads and
    // unloads are stored too but do not run the hook.
    CallList().push_back(std::move(record));
    if (isEntry && ScriptOfTheProcess().onCall) {
        // A copy: the hook may replace itself (or the script) while it runs.
        auto hook = ScriptOfTheProcess().onCall;
        hook(entry, tazu);
    }
}

std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const PluginCallRecord& call : CallList()) names.push_back(call.entry);
    return names;
}

int Count(const std::string& entry) {
    int n = 0;
    for (const PluginCallRecord& call : CallList()) n += call.entry == entry;
    return n;
}

// Searches from the newest call back. The pointer leads into the list, so a later Record or Reset
// can invalidate it; null means no such call.
const PluginCallRecord* Last(const std::string& entry) {
    for (auto it = CallList().rbegin(); it != CallList().rend(); ++it)
        if (it->entry == entry) return &*it;
    return nullptr;
}

}  // namespace plugin_journal

namespace plugin_journal {

std::vector<PluginCallRecord> ReadFile(const std::string& path) {
    std::vector<PluginCallRecord> read;
    std::ifstream in(path);
    // A file that cannot be opened yields no lines and thus an empty result, the same as an empty
    // journal.
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields = Fields(line);
        // Skips lines that do not split into exactly four fields, such as one cut off before its
        // third tab.
        if (fields.size() != 4) continue;
        PluginCallRecord record;
        record.entry = fields[0];
        record.library = fields[1];
        record.text = fields[2];
        // The tazu pointer is not written to the file, so records read back carry only these four
        // values.
        record.value = std::strtoll(fields[3].c_str(), nullptr, 10);
        read.push_back(std::move(record));
    }
    return read;
}

std::vector<std::string> EntriesInFile(const std::string& path) {
    std::vector<std::string> names;
    for (const PluginCallRecord& call : ReadFile(path)) names.push_back(call.entry);
    return names;
}

}  // namespace plugin_journal
