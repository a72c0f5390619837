// SPDX-License-Identifier: GPL-3.0-or-later
// A long option with its value, "--name value" or "--name=value", as every
// mode of the command line reads it.
#pragma once

#include <string>
#include <string_view>

namespace moneta_cli {

/// Whether arg is the option name, alone or as "name=value".
bool IsOption(std::string_view arg, std::string_view name);

/// The value of the option name at argv[i] (which IsOption found): the next
/// argument or what follows '='; i moves past what it used. False when the
/// value is missing (value is then left as it was).
bool TakeValue(int argc, char** argv, int& i, std::string_view name, std::string& value);

}  // namespace moneta_cli
