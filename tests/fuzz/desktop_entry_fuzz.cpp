// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a desktop entry file as any program may have installed it, and
// its Exec line. Nothing may crash, and an Exec line without quotes, escapes or
// field codes must come out as its blank-separated words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_entry.h"

namespace {

std::vector<std::string> BlankWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::DesktopEntry entry = plat::ParseDesktopEntry(text);
    for (const std::string& category : entry.categories)
        if (category.empty() || category.find(';') != std::string::npos) std::abort();
    const std::vector<std::string> words = plat::DesktopExecWords(text);
    if (text.find_first_of("\"%\\") == std::string_view::npos && words != BlankWords(text))
        std::abort();
    return 0;
}
