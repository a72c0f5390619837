// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up check that reminds the user to update old rates, and its window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/core/dates.h"
#include "app/core/message_service.h"
#include "app/core/settings_file.h"
#include "app/reminder/frm_rate_reminder.h"
#include "app/services/center_form.h"
#include "platform/messagebox.h"
#include "tests/support/modal_driver.h"

namespace moneta {
namespace {

using namespace std::chrono;

// The fixed day that every age in these tests is counted from, so the results do not depend on the
// machine's clock.
const Date kToday = sys_days{year{1996} / April / 20};

struct Shown {
    std::string text, title;
    unsigned flags;
};

// Puts a fixed day, a recorded message box and a recorded program end in place of the real ones,
// so that the whole check can run inside the test process.
class RateReminder : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = WindowsDirectoryWithSlash() + "reminder.ini";
        // Removes what an earlier test left behind; a file that is not there is no error.
        std::filesystem::remove(file_);
        SetTodaySource([] { return kToday; });
        SetMessageService(
            [this](const std::string& text, const std::string& title, unsigned flags) {
                shown_.push_back({text, title, flags});
                // Read when the box is shown, not when the service is set, so a test can still
                // choose the answer after SetUp.
                return answer_;
            });
        // Only records the code. The test process lives on, and the check returns to its caller
        // even where the real program would end.
        SetProgramEnder([this](int code) { exitCodes_.push_back(code); });
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they have to go before it is destroyed.
        SetTodaySource({});
        SetMessageService({});
        SetProgramEnder({});
    }
    void Store(const std::string& days, const std::string& lastChange) {
        // An empty text writes nothing, so the key is missing rather than blank. A value stored
        // earlier stays, so a test that needs the key absent has to remove the file first.
        if (!days.empty()) WriteSetting("Options", "Remind Days", days, file_);
        if (!lastChange.empty()) WriteSetting("Moneta", "Last Rate Change", lastChange, file_);
    }
    // Runs the check, closing the reminder with OK when it comes up.
    bool RunCheckClosingWithOk(bool tickDontDisplay = false) {
        // Set up before the check, because the check does not return until the reminder is closed,
        // and this is what closes it.
        ModalDriver driver([tickDontDisplay](QWidget* dialog) {
            auto* reminder = qobject_cast<frmRateReminder*>(dialog);
            // A failed ASSERT leaves only this lambda, not the test that called the helper.
            ASSERT_NE(reminder, nullptr);
            if (tickDontDisplay) reminder->chkDontDisplay()->click();
            reminder->cmdClose()->click();
        });
        const bool result = RunRateReminderCheck(file_);
        // The result must be true exactly when a window came up, in every test that uses this
        // helper.
        EXPECT_EQ(driver.ran(), result);
        return result;
    }

    std::string file_;
    std::vector<Shown> shown_;
    std::vector<int> exitCodes_;
    int answer_ = IDYES;
};

std::string DaysAgo(int days) {
    // Counts back from the fixed day: 7 gives 13 April 1996. A negative number lies ahead, so -3
    // gives 23 April.
    return DateText(kToday - std::chrono::days{days});
}

TEST_F(RateReminder, ShownOnlyWhenTheIntervalHasPassed) {
    struct Case {
        const char* what;
        std::string days, lastChange;
        bool shown;
    };
    // The reminder is due as soon as the full interval has passed: with 7 stored, a change 7 days
    // ago is due and one 6 days ago is not. A month counts as 30 days. An interval of 0 or none at
    // all turns the reminder off, however old the rates are.
    const Case cases[] = {
        {"a week, changed exactly a week ago", "7", DaysAgo(7), true},
        {"a week, changed six days ago", "7", DaysAgo(6), false},
        {"a week, changed long ago", "7", "4 April 96", true},
        {"two weeks, changed 13 days ago", "14", DaysAgo(13), false},
        {"two weeks, changed 14 days ago", "14", DaysAgo(14), true},
        {"a month, changed 29 days ago", "30", DaysAgo(29), false},
        {"a month, changed 30 days ago", "30", DaysAgo(30), true},
        {"never, changed long ago", "0", "4 April 90", false},
        {"no interval stored", "", "4 April 90", false},
        {"no date stored counts as today", "7", "", false},
        {"a change dated in the future", "7", DaysAgo(-3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Store skips empty values, so without this the cases with no interval or no date would
        // find those of the case before.
        std::filesystem::remove(file_);
        Store(c.days, c.lastChange);
        // Asks first for the bare decision and then runs the check with its window; both must
        // agree.
        EXPECT_EQ(RateReminderDue(file_), c.shown);
        EXPECT_EQ(RunCheckClosingWithOk(), c.shown);
    }
    // A missing interval or date is an ordinary case and must not bring up an error message.
    EXPECT_TRUE(shown_.empty());
}

TEST_F(RateReminder, DateOfTheCreatedFileReads) {
    // Calls the decision directly, with the day passed in and no file involved. 4 April plus 7
    // days is 11 April, the first day it is due; on 10 April only six have passed. The two-digit
    // 96 is read as 1996.
    EXPECT_EQ(CheckRateReminder("4 April 96", 7, sys_days{year{1996} / April / 11}),
              ReminderCheck::kDue);
    EXPECT_EQ(CheckRateReminder("4 April 96", 7, sys_days{year{1996} / April / 10}),
              ReminderCheck::kNotDue);
}

TEST_F(RateReminder, UnreadableDateIsReportedAndStartUpGoesOnWhenTheUserSaysYes) {
    Store("7", "the fourth of never");
    answer_ = IDYES;
    // False means that no reminder was shown, which is why no driver is needed to close one. The
    // error goes through the message service instead.
    EXPECT_FALSE(RunRateReminderCheck(file_));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text,
              "Error # 13:  Type mismatch\nFunction:  form load()\nModule:    Moneta.frm\n\n"
              "Continue program?");
    EXPECT_EQ(shown_[0].title, "Error");
    EXPECT_EQ(shown_[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONSTOP));
    EXPECT_TRUE(exitCodes_.empty());
}

TEST_F(RateReminder, UnreadableDateEndsTheProgramWhenTheUserSaysNo) {
    // Shaped like a date, but there is no such day, so it counts as unreadable too.
    Store("14", "32 April 96");
    answer_ = IDNO;
    EXPECT_FALSE(RunRateReminderCheck(file_));
    EXPECT_EQ(shown_.size(), 1u);
    // The program is ended once, with code 1, so that a caller can tell it from a normal end.
    EXPECT_EQ(exitCodes_, std::vector<int>{1});
}

TEST_F(RateReminder, UnreadableDateIsNotExaminedWhenRemindingIsOff) {
    // With the interval at 0 the date does not matter, so a damaged one causes no error.
    Store("0", "no date at all");
    EXPECT_FALSE(RunRateReminderCheck(file_));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(RateReminder, DontDisplayAgainStopsTheNextReminder) {
    Store("7", "4 April 96");
    EXPECT_TRUE(RunCheckClosingWithOk(/*tickDontDisplay=*/true));
    EXPECT_EQ(GetSetting(file_, "Options", "Remind Days"), "0");
    // The stored date is as old as before; only the interval of 0 written by the tick keeps the
    // window away.
    EXPECT_FALSE(RunCheckClosingWithOk());
}

TEST_F(RateReminder, ClosingWithoutTickingKeepsTheInterval) {
    Store("30", "4 April 90");
    EXPECT_TRUE(RunCheckClosingWithOk());
    EXPECT_EQ(GetSetting(file_, "Options", "Remind Days"), "30");
    // Closing changes neither the interval nor the date, so the next check finds the rates just as
    // old and reminds again.
    EXPECT_TRUE(RunCheckClosingWithOk());
}

TEST_F(RateReminder, TickingWritesAtOnceAndUntickingLeavesItWritten) {
    Store("14", "4 April 96");
    // Built directly, without the check and without a modal loop, so the setting can be read
    // between the two changes.
    frmRateReminder reminder(file_);
    reminder.chkDontDisplay()->setChecked(true);
    // Written as soon as the box is ticked, before OK. The former 14 is not kept, so unticking has
    // nothing to bring back.
    EXPECT_EQ(GetSetting(file_, "Options", "Remind Days"), "0");
    reminder.chkDontDisplay()->setChecked(false);
    EXPECT_EQ(GetSetting(file_, "Options", "Remind Days"), "0");
}

TEST_F(RateReminder, WindowShowsItsTextsAndIsCentred) {
    frmRateReminder reminder(file_);
    EXPECT_EQ(reminder.objectName(), "frmRateReminder");
    EXPECT_EQ(reminder.lblMessage()->text(), "It's time to update your exchange rates.");
    EXPECT_EQ(reminder.chkDontDisplay()->objectName(), "chkDontDisplay");
    EXPECT_EQ(reminder.chkDontDisplay()->text(), "&Don't display this message again.");
    EXPECT_FALSE(reminder.chkDontDisplay()->isChecked());
    EXPECT_EQ(reminder.cmdClose()->objectName(), "cmdClose");
    EXPECT_EQ(reminder.cmdClose()->text(), "&OK");
    const QRect screen = reminder.screen()->geometry();
    // The window has not been shown yet, so its place is already set on construction. It is
    // reckoned from the full screen, not from the part left free by panels.
    EXPECT_EQ(reminder.pos(), CenteredPosition(screen, reminder.size()));
}

TEST_F(RateReminder, ShownOverTheMainWindowItStaysCentredOnTheScreen) {
    Store("7", "4 April 90");
    QWidget mainWindow;
    // Small and off to one side, so that centring on this window would give another place than
    // centring on the screen.
    mainWindow.setGeometry(20, 30, 300, 200);
    mainWindow.show();
    QPoint shownAt, expected;
    ModalDriver driver([&](QWidget* dialog) {
        // Measured while the dialog is open, and with its frame, because the dialog is gone once
        // the check returns.
        shownAt = dialog->frameGeometry().topLeft();
        expected = CenteredPosition(dialog->screen()->geometry(), dialog->frameGeometry().size());
        static_cast<frmRateReminder*>(dialog)->cmdClose()->click();
    });
    // Two untouched points would be equal as well, so the comparison below counts only if the
    // reminder really came up.
    EXPECT_TRUE(RunRateReminderCheck(file_, &mainWindow));
    EXPECT_EQ(shownAt, expected);
}

}  // namespace
}  // namespace moneta
