// SPDX-License-Identifier: GPL-3.0-or-later
// The options: the format switches, the stored choices and what "OK" writes.
#include "app/core/options.h"

#include <gtest/gtest.h>

#include "app/core/number_format.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Covers the options from the format string to the settings file. Two switches edit a number
// format to show or hide zeros, and small mappings turn stored texts and day counts into choices
// and back. LoadOptions takes the format and the tooltip flag as arguments and the other values
// from the file or from defaults. SaveOptions writes the whole state. Mapping there and back can
// change a value, since unlisted ones fall to a default choice.
TEST(FormatSwitches, SetTheThirteenthCharacterAndTheLastFour) {
    struct Case {
        const char* what;
        const char* format;
        bool leading;
        bool trailing;
        const char* expected;
        const char* example;  // 0.45 in the result
    };
    const Case cases[] = {
        {"both off", "#,###,###,##0.####", false, false, "#,###,###,###.####", ".45"},
        {"both on", "#,###,###,###.####", true, true, "#,###,###,##0.0000", "0.4500"},
        {"leading only", "#,###,###,###.0000", true, false, "#,###,###,##0.####", "0.45"},
        {"trailing only", "#,###,###,##0.####", false, true, "#,###,###,###.0000", ".4500"},
        {"a format of another shape is rebuilt", "0.00E+00", true, true, "#,###,###,##0.0000",
         "0.4500"},
        {"an empty format is rebuilt", "", false, false, "#,###,###,###.####", ".45"},
        {"a short hand-made format is rebuilt", "0.0", true, false, "#,###,###,##0.####", "0.45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result of the first switch is the input of the second. In "#,###,###,##0.####" the
        // thirteenth character is the digit before the point, which the first sets to '0' or '#';
        // the second does the same to the four after it. A format of another shape, such as
        // "0.00E+00", comes out as this full pattern.
        const std::string result =
            WithTrailingZeros(WithLeadingZero(c.format, c.leading), c.trailing);
        EXPECT_EQ(result, c.expected);
        // Both switches are read back from the finished string, which shows that the second edit
        // did not disturb the first.
        EXPECT_EQ(ShowsLeadingZero(result), c.leading);
        EXPECT_EQ(ShowsTrailingZeros(result), c.trailing);
        // A '#' before the point prints nothing for a zero whole part, which is why 0.45 becomes
        // ".45".
        EXPECT_EQ(Format(0.45, result, NumberSeparators{'.', ','}), c.example);
    }
}

// Each call turns one switch on its own, so the zeros or '#' signs that belong to the other must
// come through unchanged.
TEST(FormatSwitches, OneSwitchLeavesTheOtherAsItWas) {
    EXPECT_EQ(WithLeadingZero("#,###,###,###.0000", true), "#,###,###,##0.0000");
    EXPECT_EQ(WithTrailingZeros("#,###,###,##0.####", true), "#,###,###,##0.0000");
    EXPECT_EQ(WithTrailingZeros("#,###,###,##0.0000", false), "#,###,###,##0.####");
    // A format of another shape keeps what it showed of the other switch.
    EXPECT_EQ(WithLeadingZero("0.0000", false), "#,###,###,###.0000");
}

// The stored text must match exactly: " 1" is not trimmed and counts as no default amount.
// Unlisted amounts such as "25" also give kNone, while unlisted day counts such as 21 or -3 give a
// week.
TEST(StoredChoices, MapToTheWindowsOptionsAndBack) {
    struct AmountCase {
        const char* stored;
        DefaultAmount choice;
        const char* written;
    };
    const AmountCase amounts[] = {
        {"1", DefaultAmount::kOne, "1"},         {"10", DefaultAmount::kTen, "10"},
        {"100", DefaultAmount::kHundred, "100"}, {"0", DefaultAmount::kNone, ""},
        {"", DefaultAmount::kNone, ""},          {"25", DefaultAmount::kNone, ""},
        {" 1", DefaultAmount::kNone, ""}};
    for (const AmountCase& c : amounts) {
        SCOPED_TRACE(std::string("Default Value \"") + c.stored + "\"");
        EXPECT_EQ(DefaultAmountFromSetting(c.stored), c.choice);
        // Writing back is not a copy of what was read: "0" and "25" both return as an empty text.
        EXPECT_EQ(DefaultAmountSetting(DefaultAmountFromSetting(c.stored)), c.written);
    }
    struct RemindCase {
        int days;
        RemindChoice choice;
        const char* written;
    };
    const RemindCase reminders[] = {
        {0, RemindChoice::kNever, "0"},      {7, RemindChoice::kWeek, "7"},
        {14, RemindChoice::kTwoWeeks, "14"}, {30, RemindChoice::kMonth, "30"},
        {21, RemindChoice::kWeek, "7"},      {-3, RemindChoice::kWeek, "7"}};
    for (const RemindCase& c : reminders) {
        SCOPED_TRACE("Remind Days " + std::to_string(c.days));
        EXPECT_EQ(RemindChoiceFromDays(c.days), c.choice);
        // A file with 21 days would be saved as 7 after passing through the choice; the four
        // listed counts keep their value.
        EXPECT_EQ(RemindDaysSetting(RemindChoiceFromDays(c.days)), c.written);
    }
}

TEST(TrimBlanks, RemovesBlanksAndTabsAroundOnly) {
    // The blank inside "my calc" stays, since a program path may contain one.
    EXPECT_EQ(TrimBlanks("  /usr/bin/my calc \t"), "/usr/bin/my calc");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

class OptionsFileTest : public moneta_test::CoreTest {};

TEST_F(OptionsFileTest, LoadingReadsTheStoredValuesAndDefaults) {
    // The test has written no setting yet, so apart from the two arguments these are the defaults:
    // calc.exe in the Windows directory, no user program, no amount and no reminder.
    OptionsState loaded = LoadOptions(iniPath(), "#,###,###,##0.0000", false);
    EXPECT_EQ(loaded.szFormat, "#,###,###,##0.0000");
    EXPECT_FALSE(loaded.bTooltips);
    EXPECT_EQ(loaded.szCalcPath, WindowsDirectoryWithSlash() + "calc.exe");
    EXPECT_EQ(loaded.szUserProg, "");
    EXPECT_EQ(loaded.amount, DefaultAmount::kNone);
    EXPECT_EQ(loaded.remind, RemindChoice::kNever);

    WriteSetting("Options", "Calc", "/opt/calc", iniPath());
    WriteSetting("Options", "UserProg", "/opt/tool", iniPath());
    // This key lives in the "Moneta" section, unlike the others, which are under "Options".
    WriteSetting("Moneta", "Default Value", "100", iniPath());
    WriteSetting("Options", "Remind Days", "21", iniPath());
    // The format and the flag differ from the first call, which shows that they follow the
    // arguments.
    loaded = LoadOptions(iniPath(), "#,###,###,##0.####", true);
    EXPECT_EQ(loaded.szCalcPath, "/opt/calc");
    EXPECT_EQ(loaded.szUserProg, "/opt/tool");
    EXPECT_EQ(loaded.amount, DefaultAmount::kHundred);
    EXPECT_EQ(loaded.remind, RemindChoice::kWeek);
}

TEST_F(OptionsFileTest, SavingWritesEverySettingInTheOrderOfOk) {
    OptionsState options;
    options.szFormat = "#,###,###,###.0000";
    // The blanks around both paths are there to be trimmed on saving; the one inside must stay.
    options.szCalcPath = "  /opt/my calc  ";
    options.szUserProg = "\t/opt/tool ";
    options.amount = DefaultAmount::kNone;
    options.remind = RemindChoice::kMonth;
    options.bTooltips = false;
    SaveOptions(options, iniPath());
    // The text is taken before the second save, so the order checks below see the file as it was
    // first written.
    const std::string text = moneta_test::ReadFileText(iniPath());
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Options", "Format"), "#,###,###,###.0000");
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Options", "Calc"), "/opt/my calc");
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Options", "UserProg"), "/opt/tool");
    // No default amount is stored as an empty text, not as "0".
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Moneta", "Default Value"), "");
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Options", "Remind Days"), "30");
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Options", "Tooltips"), "0");
    // The order of the writes shows in the order of the keys of a new section.
    EXPECT_LT(text.find("Format="), text.find("Calc="));
    // Default Value is left out of this chain because it goes to another section, where its
    // position says nothing about the time of the write.
    EXPECT_LT(text.find("Calc="), text.find("UserProg="));
    EXPECT_LT(text.find("UserProg="), text.find("Remind Days="));
    EXPECT_LT(text.find("Remind Days="), text.find("Tooltips="));

    options.bTooltips = true;
    options.amount = DefaultAmount::kTen;
    // This save goes over an existing file and must replace the earlier values.
    SaveOptions(options, iniPath());
    // True is stored as -1 and false as 0.
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Options", "Tooltips"), "-1");
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Moneta", "Default Value"), "10");
}

}  // namespace
