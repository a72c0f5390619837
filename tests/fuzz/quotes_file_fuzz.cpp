// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a quotes file: parsed or refused with an error, never a crash,
// and a refused file leaves the table as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/modemsim/quotes_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace modemsim;
    std::string text(reinterpret_cast<const char*>(data), size);
    QuoteTable table;
    std::string error;
    ParseQuotes("KEPT 1\n", table, error);
    if (!ParseQuotes(text, table, error)) {
        if (error.empty() || table.size() != 1) abort();
        return 0;
    }
    for (size_t at = 0; at < text.size() && at < 64; ++at) table.Find(text.substr(at, 12));
    return 0;
}
