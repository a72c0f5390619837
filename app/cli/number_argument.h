// SPDX-License-Identifier: GPL-3.0-or-later
// How numbers are written on moneta's command line, in every mode.
//
// A decimal number (an amount, a rate) is digits with at most one decimal
// sign: a point always, and the decimal sign of the settings ([Intl] sDecimal
// of win.ini, else the user's locale) too. Nothing else: no thousands
// separators, no exponent, no blanks; an amount alone may start with a minus.
// A whole number (a slot, seconds) is digits alone. So a script's numbers
// mean the same whatever the user's settings, and a number the windows refuse
// is refused here as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moneta_cli {

/// Whether a decimal argument may carry a leading '-'.
enum class Sign { kNone, kMinusAllowed };

/// The text of a decimal argument with its decimal sign made a point ("12,5"
/// -> "12.5" when decimal is ','), or nullopt when text breaks the rule above.
/// A number beyond the range of numbers is still a number here.
std::optional<std::string> DecimalArgument(std::string_view text, char decimal, Sign sign);

/// The value of a whole-number argument from low to high, or nullopt.
std::optional<int> WholeArgument(std::string_view text, int low, int high);

/// How the rule reads in a message: "digits with at most one decimal point"
/// or, when the settings' sign is another, "digits with at most one decimal
/// sign ('.' or ',')".
std::string DecimalRuleText(char decimal);

/// The message for an AMOUNT argument text that breaks the rule.
std::string NotAnAmountText(const std::string& text, char decimal);

}  // namespace moneta_cli
