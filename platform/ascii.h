// SPDX-License-Identifier: GPL-3.0-or-later
// Case folding by ASCII alone, for names and keywords (classes, programs, libraries,
// settings keys, month names, modem commands). The process runs in the user's locale
// (Qt sets it), where std::tolower may fold letters differently (the Turkish dotted
// and dotless i): "CIS.DLL" must name the same plug-in everywhere.
#pragma once

#include <string>
#include <string_view>

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

#pragma GCC visibility pop
