// SPDX-License-Identifier: GPL-3.0-or-later
// Names for the rows of parameterised tests, so a failing row can be told from
// its name and the name stays the same from build to build.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The row's number, then its text with letters and digits kept and every other
/// character spelt out ('.' "Dot", ' ' "_", '-' "Minus", ...): unique within a
/// table and valid as a GoogleTest name.
inline std::string RowName(size_t index, std::string_view text) {
    std::string name = "Row" + std::to_string(index);
    if (!text.empty()) name += '_';
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name += c;
            continue;
        }
        switch (c) {
            case ' ':
                name += "_";
                break;
            case '.':
                name += "Dot";
                break;
            case ',':
                name += "Comma";
                break;
            case '-':
                name += "Minus";
                break;
            case '+':
                name += "Plus";
                break;
            case '#':
                name += "Hash";
                break;
            case '/':
                name += "Slash";
                break;
            case '\\':
                name += "Backslash";
                break;
            case '"':
                name += "Quote";
                break;
            case '\r':
                name += "CR";
                break;
            case '\n':
                name += "LF";
                break;
            case '\t':
                name += "Tab";
                break;
            default:
                name += "X" + std::to_string(static_cast<unsigned char>(c));
                break;
        }
    }
    return name;
}
