// SPDX-License-Identifier: GPL-3.0-or-later
// The source of an update is typed by the user or read from the settings
// file: any text names a web address, a file by its absolute path, or is
// refused with a message; never a crash.
#include <cstdlib>
#include <string>
#include <variant>

#include "app/core/source_location.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = moneta::ReadSourceLocation(text);
    if (const auto* message = std::get_if<std::string>(&read)) {
        if (message->empty()) std::abort();
        return 0;
    }
    const moneta::SourceLocation& address = std::get<moneta::SourceLocation>(read);
    if (address.kind == moneta::SourceLocation::kWeb) {
        if (address.location != text) std::abort();
        const std::string scheme = text.substr(0, text.find(':'));
        if (scheme.size() != 4 && scheme.size() != 5) std::abort();
    } else if (address.location.empty() || address.location[0] != '/') {
        std::abort();
    }
    return 0;
}
