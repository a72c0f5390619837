// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/long_options.h"

namespace moneta_cli {

bool IsOption(std::string_view arg, std::string_view name) {
    // The character after the name must be '=', so "--baseline" is not taken for "--base".
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                           arg[name.size()] == '=');
}

bool TakeValue(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc) return false;
        value = argv[++i];
        return true;
    }
    // Skips the name and its '='; "--base=" therefore gives an empty value and still returns true.
    value = std::string(arg.substr(name.size() + 1));
    return true;
}

}  // namespace moneta_cli
