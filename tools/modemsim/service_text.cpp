// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/service_text.h"

#include "platform/ascii.h"

namespace modemsim {

std::string Command(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string upper;
    for (char c : text) upper += AsciiUpper(c);
    return upper;
}

std::string Column(const std::string& text, size_t width) {
    std::string cell = text;
    // For width 10, "XRBP" gets 6 blanks; a 9-character text gets 2 and overruns to 11. Testing
    // first keeps the subtraction from wrapping.
    cell.append(text.size() + 2 > width ? 2 : width - text.size(), ' ');
    return cell;
}

}  // namespace modemsim
