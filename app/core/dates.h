// SPDX-License-Identifier: GPL-3.0-or-later
// Dates as the application stores and compares them.
//
// "Last Rate Change" holds a date as text: "4 April 96" on creation, today's
// date (DateText) after an update. Reading accepts the usual forms of the old
// platform: "4 April 96", "4-Apr-1996", "April 4, 1996", "1996-04-04" and
// "4/4/1996" (month first, as the old platform's US default). Two-digit years
// 30..99 are 1930..1999, 00..29 are 2000..2029.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace moneta {

using Date = std::chrono::sys_days;

/// The date a text names, or nullopt when it is not a valid date.
std::optional<Date> DateValue(std::string_view text);
/// The text written for a date: day, full English month name, four-digit year ("4 April 1996").
std::string DateText(Date date);
/// The ISO 8601 text of a date: "1996-04-04".
std::string IsoDateText(Date date);
/// Today in local time (or what the installed source says).
Date Today();
/// Installs the source of Today (an empty function restores the clock).
void SetTodaySource(std::function<Date()> source);
/// True when day lies more than one day after today: a day ahead is still
/// today somewhere east of here, two are nowhere.
bool MoreThanADayAhead(Date day, Date today);

/// Outcome of the rate reminder check.
enum class ReminderCheck {
    kNotDue,   ///< no reminder (also when days is 0)
    kDue,      ///< show the reminder
    kBadDate,  ///< lastChange is not a date
};

/// Whether the reminder is due: days 0 -> kNotDue; empty lastChange counts as
/// today; due when DateValue(lastChange) + days is not later than today.
ReminderCheck CheckRateReminder(std::string_view lastChange, int days, Date today);
/// The check on the settings file ("Options"/"Remind Days", "Moneta"/"Last Rate Change")
/// and Today(). A date that cannot be read is reported with
/// ReportError(kErrTypeMismatch, "Moneta.frm", "form load") and gives false.
bool RateReminderDue(const std::string& file);

}  // namespace moneta
