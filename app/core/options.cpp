// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/options.h"

#include "app/core/recalculate.h"
#include "app/core/settings_file.h"

namespace moneta {
namespace {

// Positions inside the standard shape "#,###,###,##0.####".
constexpr size_t kLeadingZeroAt = 12;
constexpr size_t kTrailingZerosAt = 14;
constexpr size_t kTrailingZerosLength = 4;

// Tells whether the two switches can be changed in place. The length is compared first, so the
// indexing below stays within both strings.
bool HasStandardShape(const std::string& format) {
    const std::string standard = kDefaultDisplayFormat;
    if (format.size() != standard.size()) return false;
    for (size_t i = 0; i < standard.size(); ++i) {
        const bool isSwitch = i == kLeadingZeroAt || i >= kTrailingZerosAt;
        // Switch positions may hold '0' or '#', while every other position must match the
        // standard. A mixed tail such as "00##" passes here and is refused by the comparison after
        // the loop.
        if (isSwitch ? (format[i] != '0' && format[i] != '#') : format[i] != standard[i])
            return false;
    }
    // The four trailing places switch together.
    return format.compare(kTrailingZerosAt, kTrailingZerosLength, "0000") == 0 ||
           format.compare(kTrailingZerosAt, kTrailingZerosLength, "####") == 0;
}

// Both switches off gives "#,###,###,###.####", and both on gives "#,###,###,##0.0000".
std::string StandardFormat(bool leadingZero, bool trailingZeros) {
    std::string format = kDefaultDisplayFormat;
    format[kLeadingZeroAt] = leadingZero ? '0' : '#';
    format.replace(kTrailingZerosAt, kTrailingZerosLength, trailingZeros ? "0000" : "####");
    return format;
}

}  // namespace

std::string DefaultCalculatorPath() {
    return WindowsDirectoryWithSlash() + "calc.exe";
}

// A format of fewer than 13 characters counts as having the switch off.
bool ShowsLeadingZero(const std::string& format) {
    return format.size() > kLeadingZeroAt && format[kLeadingZeroAt] == '0';
}

// The empty check must come first, since back() on an empty string is undefined.
bool ShowsTrailingZeros(const std::string& format) {
    return !format.empty() && format.back() == '0';
}

std::string WithLeadingZero(const std::string& format, bool on) {
    if (!HasStandardShape(format)) return StandardFormat(on, ShowsTrailingZeros(format));
    // The standard shape has 18 characters: 12 before the switch, the switch itself, and the point
    // with its four places. The shape check above guarantees that the last five exist.
    return format.substr(0, kLeadingZeroAt) + (on ? '0' : '#') + format.substr(format.size() - 5);
}

std::string WithTrailingZeros(const std::string& format, bool on) {
    if (!HasStandardShape(format)) return StandardFormat(ShowsLeadingZero(format), on);
    return format.substr(0, kTrailingZerosAt) + (on ? "0000" : "####");
}

// The comparison is exact, so a stored "010" or " 10" gives kNone.
DefaultAmount DefaultAmountFromSetting(const std::string& value) {
    if (value == "1") return DefaultAmount::kOne;
    if (value == "10") return DefaultAmount::kTen;
    if (value == "100") return DefaultAmount::kHundred;
    return DefaultAmount::kNone;
}

std::string DefaultAmountSetting(DefaultAmount amount) {
    switch (amount) {
        case DefaultAmount::kOne:
            return "1";
        case DefaultAmount::kTen:
            return "10";
        case DefaultAmount::kHundred:
            return "100";
        case DefaultAmount::kNone:
            break;
    }
    // Reached for kNone; the empty text reads back as kNone.
    return "";
}

RemindChoice RemindChoiceFromDays(int days) {
    switch (days) {
        case 0:
            return RemindChoice::kNever;
        case 14:
            return RemindChoice::kTwoWeeks;
        case 30:
            return RemindChoice::kMonth;
        // 7 has no case of its own and lands here together with unlisted values such as 5 or -1.
        default:
            return RemindChoice::kWeek;
    }
}

std::string RemindDaysSetting(RemindChoice choice) {
    switch (choice) {
        case RemindChoice::kWeek:
            return "7";
        case RemindChoice::kTwoWeeks:
            return "14";
        case RemindChoice::kMonth:
            return "30";
        case RemindChoice::kNever:
            break;
    }
    return "0";
}

OptionsState LoadOptions(const std::string& file, const std::string& displayFormat, bool tooltips) {
    OptionsState options;
    options.szFormat = displayFormat;
    options.szCalcPath = GetSetting(file, "Options", "Calc");
    // The default is filled in on loading, so saving this state again stores the full path and not
    // an empty setting.
    if (options.szCalcPath.empty()) options.szCalcPath = DefaultCalculatorPath();
    options.szUserProg = GetSetting(file, "Options", "UserProg");
    options.amount = DefaultAmountFromSetting(GetSetting(file, "Moneta", "Default Value"));
    // A missing entry counts as 0 days and so as kNever. The file is the last argument here and in
    // WriteSetting, but the first in GetSetting.
    options.remind = RemindChoiceFromDays(GetSettingNumber("Options", "Remind Days", 0, file));
    options.bTooltips = tooltips;
    return options;
}

void SaveOptions(const OptionsState& options, const std::string& file) {
    WriteSetting("Options", "Format", options.szFormat, file);
    // A path of nothing but blanks is stored empty, and the next load replaces it with the default
    // calculator.
    WriteSetting("Options", "Calc", TrimBlanks(options.szCalcPath), file);
    WriteSetting("Options", "UserProg", TrimBlanks(options.szUserProg), file);
    WriteSetting("Moneta", "Default Value", DefaultAmountSetting(options.amount), file);
    WriteSetting("Options", "Remind Days", RemindDaysSetting(options.remind), file);
    WriteSetting("Options", "Tooltips", options.bTooltips ? "-1" : "0", file);
}

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Text of only blanks must leave here, because substr would throw for a start of npos. Once a
    // first character is found, a last one exists too.
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace moneta
