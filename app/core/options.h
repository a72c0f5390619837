// SPDX-License-Identifier: GPL-3.0-or-later
// The options the options window shows and stores, and the rules that map
// stored values to its choices and back.
//
// The display format is one of four shapes of "#,###,###,##0.####": the 13th
// character '0' or '#' (leading zero), the last four "0000" or "####"
// (trailing zeros). A hand-edited format of another shape is read for its
// switches as well as it can be and rebuilt in the standard shape when a
// switch is changed, so no switch ever cuts into a format it does not know.
#pragma once

#include <string>

namespace moneta {

/// The choices of "Default Amount on Start Up:" (optInputValue 0 to 3).
enum class DefaultAmount { kNone = 0, kOne = 1, kTen = 2, kHundred = 3 };
/// The choices of the prompting page, in the order the page shows them.
enum class RemindChoice { kWeek, kTwoWeeks, kMonth, kNever };

/// Everything the options window edits.
struct OptionsState {
    std::string szFormat;    ///< DisplayFormat
    std::string szCalcPath;  ///< "Options" / "Calc" (or the default calculator)
    std::string szUserProg;  ///< "Options" / "UserProg"
    DefaultAmount amount = DefaultAmount::kNone;
    RemindChoice remind = RemindChoice::kNever;
    bool bTooltips = true;
};

/// The calculator started when "Options" / "Calc" is empty: Windows directory + "calc.exe".
std::string DefaultCalculatorPath();

/// True when format shows a leading zero (its 13th character is '0').
bool ShowsLeadingZero(const std::string& format);
/// True when format shows trailing zeros (its last character is '0').
bool ShowsTrailingZeros(const std::string& format);
/// format with the leading-zero switch set to on: first 12 characters + '0'/'#' +
/// last 5. A format not of the standard shape is rebuilt in it, keeping its
/// trailing-zero switch.
std::string WithLeadingZero(const std::string& format, bool on);
/// format with the trailing-zero switch set: first 14 characters + "0000"/"####"
/// (a format not of the standard shape is rebuilt, keeping its leading-zero switch).
std::string WithTrailingZeros(const std::string& format, bool on);

/// "1" -> kOne, "10" -> kTen, "100" -> kHundred, anything else kNone.
DefaultAmount DefaultAmountFromSetting(const std::string& value);
/// kNone -> "", kOne -> "1", kTen -> "10", kHundred -> "100".
std::string DefaultAmountSetting(DefaultAmount amount);
/// 0 -> kNever, 7 -> kWeek, 14 -> kTwoWeeks, 30 -> kMonth, anything else kWeek.
RemindChoice RemindChoiceFromDays(int days);
/// The days stored for choice ("7", "14", "30" or "0").
std::string RemindDaysSetting(RemindChoice choice);

/// The options as the window shows them on loading: displayFormat and tooltips
/// are the main window's current state; the rest is read from file.
OptionsState LoadOptions(const std::string& file, const std::string& displayFormat, bool tooltips);
/// What "&OK" writes, in this order: Format, Calc, UserProg (both trimmed of
/// blanks), Default Value, Remind Days, Tooltips ("-1" or "0").
void SaveOptions(const OptionsState& options, const std::string& file);

/// text without leading and trailing blanks and tabs.
std::string TrimBlanks(const std::string& text);

}  // namespace moneta
