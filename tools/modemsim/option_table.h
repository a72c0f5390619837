// SPDX-License-Identifier: GPL-3.0-or-later
// How modemsim's command line is read: tables of options that take the next
// argument as their value, each with what it does with that value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modemsim {

/// What became of the argument at args[i].
enum class OptionResult { NotMine, Taken, Error };

/// An option with a value; `apply` stores it and says whether it was good.
template <typename Target>
struct ValuedOption {
    const char* name;
    std::function<bool(Target&, const std::string&)> apply;
};

/// Reads `text` as a decimal number of at most `max`: digits only, no sign or
/// blank. False, and `value` unchanged, for anything else.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value);

/// ParseUnsigned into `field`; `field` is unchanged for a bad value.
template <typename Field>
bool ParseUnsignedInto(const std::string& text, uint64_t max, Field& field) {
    uint64_t value;
    if (!ParseUnsigned(text, max, value)) return false;
    field = static_cast<Field>(value);
    return true;
}

/// Takes args[i] and its value (advancing i) when `table` names it. Error, with
/// `error` saying why, when the value is missing or bad.
template <typename Target, size_t N>
OptionResult TakeValuedOption(const ValuedOption<Target> (&table)[N],
                              const std::vector<std::string>& args, size_t& i, Target& target,
                              std::string& error) {
    const std::string& arg = args[i];
    for (const ValuedOption<Target>& option : table) {
        if (arg != option.name) continue;
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return OptionResult::Error;
        }
        if (!option.apply(target, args[++i])) {
            error = "bad value for " + arg + ": " + args[i];
            return OptionResult::Error;
        }
        return OptionResult::Taken;
    }
    return OptionResult::NotMine;
}

}  // namespace modemsim
