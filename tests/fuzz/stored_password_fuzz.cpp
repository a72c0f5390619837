// SPDX-License-Identifier: GPL-3.0-or-later
// The stored form of a remembered password, as the settings file holds it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/core/password_scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view key = text.size() >= 4 ? text.substr(0, 4) : "k3Y!";
    const std::optional<std::string> password = moneta::DecodeStoredPassword(text, key);
    if (password) {
        // What decodes must encode and decode to itself.
        const std::optional<std::string> stored = moneta::EncodeStoredPassword(*password, key);
        if (!stored || moneta::DecodeStoredPassword(*stored, key) != password) std::abort();
    }
    if (text.size() <= moneta::kLongestRememberedPassword) {
        const std::optional<std::string> stored = moneta::EncodeStoredPassword(text, key);
        if (!stored || moneta::DecodeStoredPassword(*stored, key) != std::string(text))
            std::abort();
    }
    return 0;
}
