// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/option_table.h"

#include <cerrno>
#include <cstdlib>

namespace modemsim {

// Reads a number strictly around strtoull, which by itself would skip blanks and accept a sign;
// errno catches overflow and the end pointer trailing text.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed > max) return false;
    value = parsed;
    return true;
}

}  // namespace modemsim
