// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/version/version_text.h"

#include <cstdio>
#include <string_view>

namespace moneta {

const char* MonetaVersion() {
    return MONETA_VERSION;
}

std::string VersionText(const std::string& program) {
    return program + " (Moneta) " + MonetaVersion() +
           "\n"
           "Copyright (C) 2026-2027 The Moneta developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

bool AsksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Whatever follows "--" is left alone, so `-- --version` gives false while `--version --`
        // gives true. The scan starts at 1 because argv[0] is the program's name.
        if (arg == "--") return false;
        if (arg == "--version") return true;
    }
    return false;
}

int PrintVersion(const std::string& program) {
    const std::string text = VersionText(program);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush stands first in the condition so that it runs even after a short write. Output is
    // buffered, so a full disk may show up only here, after fwrite has reported every byte.
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

}  // namespace moneta
