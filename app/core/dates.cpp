// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/dates.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/core/error_report.h"
#include "app/core/settings_file.h"
#include "platform/ascii.h"

namespace moneta {

namespace {

using namespace std::chrono;

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// A piece of a date text: a number or a word.
struct DatePart {
    // Tells which other fields count: number and digitCount for a number, word for a word.
    bool isNumber = false;
    int number = 0;
    // Kept beside the value because "96" and "0096" are equal as numbers but differ as years.
    int digitCount = 0;
    std::string word;
};

// 1..12 for a full or abbreviated English month name ("Apr", "Sept"), else 0.
int MonthOfWord(std::string_view word) {
    std::string lower = AsciiLowered(word);
    // Two letters can fit several months, as "Ma" fits March and May; three letters are enough to
    // tell all twelve apart.
    if (lower.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        std::string name = AsciiLowered(kMonthNames[m]);
        // The word must be a prefix of the month name, so "sept" gives 9, while "sepp" or anything
        // longer than the full name gives 0.
        if (name.compare(0, lower.size(), lower) == 0) return m + 1;
    }
    return 0;
}

// Runs of separators count as one, and a change from digits to letters also ends a part, so
// "4Apr96" splits like "4 Apr 96". On false, parts may already hold some entries.
bool SplitDate(std::string_view text, std::vector<DatePart>& parts) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c) || c == ',' || c == '-' || c == '/' || c == '.') {
            ++i;
            continue;
        }
        DatePart part;
        if (std::isdigit(c)) {
            part.isNumber = true;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                // The limit of four digits keeps the number at 9999 or below, so the sum cannot
                // overflow.
                if (++part.digitCount > 4) return false;
                part.number = part.number * 10 + (text[i++] - '0');
            }
        } else if (std::isalpha(c)) {
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
                part.word += text[i++];
            }
        } else {
            return false;
        }
        parts.push_back(part);
    }
    return parts.size() == 3;
}

int FullYear(const DatePart& part) {
    // The digits as typed decide: "96" becomes 1996 and "05" becomes 2005, but "0096" stays 96 and
    // MakeDate then refuses it.
    if (part.digitCount <= 2) return part.number < 30 ? 2000 + part.number : 1900 + part.number;
    return part.number;
}

std::optional<Date> MakeDate(int y, int m, int d) {
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // The checks above allow day 31 in every month; this one rejects 31 April, or 29 February
    // outside a leap year.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

std::optional<Date> NumericDate(const std::vector<DatePart>& p) {
    // Four digits in front mean year, month, day, with no swapping of the last two.
    if (p[0].digitCount == 4) return MakeDate(p[0].number, p[1].number, p[2].number);
    // Month first, as the old platform's default; a first number above 12 can only be a day.
    int first = p[0].number, second = p[1].number;
    // "13/5/96" becomes 13 May 1996, while "4/5/96" stays 5 April. If both numbers exceed 12
    // nothing is swapped and MakeDate refuses the month.
    if (first > 12 && second <= 12) std::swap(first, second);
    return MakeDate(FullYear(p[2]), first, second);
}

std::function<Date()>& TodaySource() {
    // A static inside the function is built on first use, so a source can be installed even while
    // other globals are still being initialised.
    static std::function<Date()> source;
    return source;
}

}  // namespace

std::optional<Date> DateValue(std::string_view text) {
    std::vector<DatePart> p;
    // The last part must be a number in every accepted form: it is the year, or the day when a
    // four-digit year leads.
    if (!SplitDate(text, p) || !p[2].isNumber) return std::nullopt;
    if (p[0].isNumber && !p[1].isNumber) {  // "4 April 96"
        int m = MonthOfWord(p[1].word);
        return m ? MakeDate(FullYear(p[2]), m, p[0].number) : std::nullopt;
    }
    if (!p[0].isNumber && p[1].isNumber) {  // "April 4, 1996"
        int m = MonthOfWord(p[0].word);
        return m ? MakeDate(FullYear(p[2]), m, p[1].number) : std::nullopt;
    }
    if (p[0].isNumber && p[1].isNumber) return NumericDate(p);
    return std::nullopt;
}

std::string DateText(Date date) {
    year_month_day ymd{date};
    return std::to_string(static_cast<unsigned>(ymd.day())) + " " +
           kMonthNames[static_cast<unsigned>(ymd.month()) - 1] + " " +
           std::to_string(static_cast<int>(ymd.year()));
}

std::string IsoDateText(Date date) {
    year_month_day ymd{date};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

Date Today() {
    if (TodaySource()) return TodaySource()();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two additions.
    return sys_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
}

void SetTodaySource(std::function<Date()> source) {
    TodaySource() = std::move(source);
}

bool MoreThanADayAhead(Date day, Date today) {
    return day > today + std::chrono::days{1};
}

ReminderCheck CheckRateReminder(std::string_view lastChange, int days, Date today) {
    // Tested before the date is read, so an unreadable date causes no error while the reminder is
    // switched off.
    if (days == 0) return ReminderCheck::kNotDue;
    Date last = today;
    if (!lastChange.empty()) {
        std::optional<Date> stored = DateValue(lastChange);
        if (!stored) return ReminderCheck::kBadDate;
        last = *stored;
    }
    // The last day counts as due: 4 April plus 30 days is 4 May, and the reminder is due from that
    // day on. With an empty date and positive days it is not due.
    return last + std::chrono::days{days} <= today ? ReminderCheck::kDue : ReminderCheck::kNotDue;
}

bool RateReminderDue(const std::string& file) {
    int days = GetSettingNumber("Options", "Remind Days", 0, file);
    std::string last = GetSetting(file, "Moneta", "Last Rate Change");
    switch (CheckRateReminder(last, days, Today())) {
        case ReminderCheck::kDue:
            return true;
        case ReminderCheck::kNotDue:
            return false;
        case ReminderCheck::kBadDate:
            break;
    }
    // Only a bad date gets here. The user's answer does not alter the result: if the program goes
    // on, no reminder is shown.
    ReportError(kErrTypeMismatch, "Moneta.frm", "form load");
    return false;
}

}  // namespace moneta
