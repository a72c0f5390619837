// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a [ports] entry's path as the port check follows its links,
// from a scratch folder of links that go round, up, to the root and to /tmp.
// Nothing may crash or hang, and a refusal is one of the check's own sentences.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/comm_trust.h"

namespace {

// Never destroyed: the folder is removed at exit, after static destructors may have run.
const std::string& Scratch() {
    static const std::string* const root = [] {
        std::string dir = "/tmp/port-path-fuzz-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        for (const auto& [name, target] : {std::pair<const char*, std::string>{"loop", "loop"},
                                           {"a", "b"},
                                           {"b", "a"},
                                           {"up", ".."},
                                           {"dot", "."},
                                           {"tmp", "/tmp"},
                                           {"home", dir},
                                           {"null", "/dev/null"},
                                           {"deep", "up/up/up/up/up/up/up/up/up/dev/null"}})
            if (symlink(target.c_str(), (dir + "/" + name).c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return new std::string(dir);
    }();
    return *root;
}

bool IsOneOfItsSentences(const std::string& reason) {
    return reason.empty() || reason == "its links go round in a loop" ||
           reason.rfind("it is reached through the link ", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::string tail;
    for (size_t i = 0; i < size; ++i)
        if (data[i] != 0) tail += static_cast<char>(data[i]);
    for (const std::string& path : {Scratch() + "/" + tail, tail})
        if (!IsOneOfItsSentences(UntrustedLinkReason(path))) std::abort();
    return 0;
}
