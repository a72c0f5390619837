// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/dates.h"

#include <gtest/gtest.h>

#include "app/core/settings_file.h"
#include "platform/messagebox.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using namespace std::chrono;

// These tests follow a date from the text the user typed to the decision whether a reminder is
// due. DateValue reads the text, DateText writes it back, and CheckRateReminder decides from a
// date, a number of days and a given today. RateReminderDue takes the same inputs from the
// settings file and the today source, so the fixture tests fix both first. D builds the expected
// dates from plain numbers.
Date D(int y, unsigned m, unsigned d) {
    return sys_days{year{y} / month{m} / day{d}};
}

TEST(DateValue, ReadsTheUsualForms) {
    // Two-digit years turn over between 29 and 30: 29 is read as 2029 and 30 as 1930. With slashes
    // the month comes first, so 4/5/1996 is 5 April, but 25/12/1999 is read day first because
    // there is no month 25.
    struct {
        const char* text;
        Date date;
    } cases[] = {
        {"4 April 96", D(1996, 4, 4)},        {"4 April 1996", D(1996, 4, 4)},
        {"4-Apr-1996", D(1996, 4, 4)},        {"April 4, 1996", D(1996, 4, 4)},
        {"apr 4 96", D(1996, 4, 4)},          {"1996-04-04", D(1996, 4, 4)},
        {"4/5/1996", D(1996, 4, 5)},          {"25/12/1999", D(1999, 12, 25)},
        {"29 February 2024", D(2024, 2, 29)}, {"1 Jan 29", D(2029, 1, 1)},
        {"1 Jan 30", D(1930, 1, 1)},          {" 31 December 2099 ", D(2099, 12, 31)},
        {"4 Sept 96", D(1996, 9, 4)},
    };
    for (const auto& c : cases) {
        std::optional<Date> value = DateValue(c.text);
        // An empty result must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.date) << c.text;
    }
}

TEST(DateValue, RefusesWhatIsNoDate) {
    // Each text misses by one thing: a day the month does not have, a month shortened to two
    // letters, or something left over after the year. 13/13/1996 fails in either order, and 2023
    // is no leap year. The year 0099 is refused although 96 is accepted, so four digits are not
    // read as a short year.
    for (const char* text : {"", "yesterday", "4 Apr", "32 April 96", "29 February 2023",
                             "4 Smarch 96", "13/13/1996", "4 April 96 extra", "4 April 96x",
                             "12345 April 96", "0 April 96", "4 Ap 96", "4 April 0099"}) {
        EXPECT_FALSE(DateValue(text)) << text;
    }
}

TEST(DateText, ReadsBackAsTheSameDate) {
    EXPECT_EQ(DateText(D(1996, 4, 4)), "4 April 1996");
    EXPECT_EQ(DateText(D(2026, 12, 22)), "22 December 2026");
    // Steps of 17 days give 26 dates that cross two year ends and the leap year 2000, with days of
    // one and of two digits. Text that could not be read back would give an empty optional, which
    // equals no date.
    for (Date d = D(1999, 12, 25); d < D(2001, 3, 5); d += days{17}) {
        EXPECT_EQ(DateValue(DateText(d)), d);
    }
}

TEST(CheckRateReminder, DueWhenTheDaysHavePassed) {
    const Date today = D(2024, 3, 10);
    // The last day of the period counts: 3 March plus 7 days is 10 March, which is today. From 4
    // March the period ends on 11 March, so nothing is due yet.
    EXPECT_EQ(CheckRateReminder("3 March 2024", 7, today), ReminderCheck::kDue);
    EXPECT_EQ(CheckRateReminder("4 March 2024", 7, today), ReminderCheck::kNotDue);
    EXPECT_EQ(CheckRateReminder("4 April 96", 30, today), ReminderCheck::kDue);
    EXPECT_EQ(CheckRateReminder("4 April 96", 0, today), ReminderCheck::kNotDue);
    EXPECT_EQ(CheckRateReminder("", 7, today), ReminderCheck::kNotDue);
    EXPECT_EQ(CheckRateReminder("not a date", 7, today), ReminderCheck::kBadDate);
    // Zero days switches the reminder off before the date is looked at, so even unreadable text is
    // not reported. An empty date counts as not due, not as a bad date.
    EXPECT_EQ(CheckRateReminder("not a date", 0, today), ReminderCheck::kNotDue);
}

class RateReminder : public moneta_test::CoreTest {};

TEST_F(RateReminder, ReadsTheSettingsAndToday) {
    SetTodaySource([] { return D(2024, 3, 10); });
    WriteSetting("Options", "Remind Days", "14", iniPath());
    // February 2024 has 29 days, so 25 February plus 14 days is exactly 10 March, the fixed today.
    // A start one day later ends on 11 March.
    WriteSetting("Moneta", "Last Rate Change", "25 February 2024", iniPath());
    EXPECT_TRUE(RateReminderDue(iniPath()));
    WriteSetting("Moneta", "Last Rate Change", "26 February 2024", iniPath());
    EXPECT_FALSE(RateReminderDue(iniPath()));
    WriteSetting("Options", "Remind Days", "0", iniPath());
    WriteSetting("Moneta", "Last Rate Change", "1 January 1990", iniPath());
    EXPECT_FALSE(RateReminderDue(iniPath()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(RateReminder, UnreadableDateGoesThroughTheErrorReport) {
    WriteSetting("Options", "Remind Days", "7", iniPath());
    WriteSetting("Moneta", "Last Rate Change", "soon", iniPath());
    answer = IDYES;
    // The unreadable date is reported as error 13. The scripted Yes lets the program go on, so
    // nothing ends it, and the reminder simply counts as not due.
    EXPECT_FALSE(RateReminderDue(iniPath()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].text,
              "Error # 13:  Type mismatch\nFunction:  form load()\nModule:    Moneta.frm\n\n"
              "Continue program?");
    EXPECT_TRUE(endedWith.empty());
}

TEST(MoreThanADayAhead, AllowsTomorrowForTheTimeZonesOnly) {
    // Today is the last day of a month, so tomorrow falls in the next one. Comparing day numbers,
    // 1 against 31, would go wrong here, while counting whole days gives 1, which is still
    // allowed; 2 is too many.
    const Date today = sys_days{2027y / January / 31};
    struct Row {
        const char* name;
        Date day;
        bool ahead;
    } rows[] = {
        {"long ago", sys_days{1999y / January / 4}, false},
        {"yesterday", today - days{1}, false},
        {"today", today, false},
        {"tomorrow, across the month", sys_days{2027y / February / 1}, false},
        {"the day after tomorrow", today + days{2}, true},
        {"a year ahead", today + days{365}, true},
    };
    for (const Row& row : rows) EXPECT_EQ(MoreThanADayAhead(row.day, today), row.ahead) << row.name;
}

}  // namespace
