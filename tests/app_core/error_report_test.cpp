// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/error_report.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>

#include "platform/messagebox.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/messagebox_script.h"

namespace {

using namespace moneta;

// These tests cover the report shown after a run-time error and what follows from the answer.
// ReportErrorText lays out the message, and ReportError shows it and either returns true to go on
// or ends the program with code 1. The fixture tests script the answer and record the ending,
// while the last test lets a child process really end.
TEST(ReportErrorText, LaysOutNumberFunctionAndModule) {
    EXPECT_EQ(ReportErrorText(11, "Moneta.frm", "form load"),
              "Error # 11:  Division by zero\nFunction:  form load()\nModule:    Moneta.frm\n\n"
              "Continue program?");
    // A positive number has a blank where a negative one has its minus sign, hence # 11 but #-5.
    // The ten characters compared reach just past the colon.
    EXPECT_EQ(ReportErrorText(-5, "Rates.frm", "Resize").substr(0, 10), "Error #-5:");
    EXPECT_EQ(ErrorText(13), "Type mismatch");
    // A number without a text of its own gets the general wording, so the report never has an
    // empty description.
    EXPECT_EQ(ErrorText(31999), "Application-defined or object-defined error");
}

class ReportErrorTest : public moneta_test::CoreTest {};

TEST_F(ReportErrorTest, YesGoesOn) {
    answer = IDYES;
    EXPECT_TRUE(ReportError(11, "Moneta.frm", "Resize"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].flags, MB_YESNO | MB_ICONSTOP);
    EXPECT_TRUE(endedWith.empty());
}

TEST_F(ReportErrorTest, AnyOtherAnswerEndsTheProgram) {
    // Only Yes continues. The 0 matches no button and shows that an unexpected reply ends the
    // program as well.
    for (int reply : {IDNO, IDCANCEL, 0}) {
        answer = reply;
        // The recorder adds an exit code for each ending. Without clearing it, the second pass
        // would find two entries and fail.
        endedWith.clear();
        EXPECT_FALSE(ReportError(6, "Moneta.frm", "Unload"));
        EXPECT_EQ(endedWith, std::vector<int>{1}) << reply;
    }
}

// Without a test's ender the program really ends: with the windows still open
// and at once, so the statement after the report never runs.
TEST(ReportErrorDeathTest, NoEndsTheRunningProgramAtOnce) {
    // The threadsafe style starts the test program anew for the child instead of only forking it,
    // which matters because a GUI library may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must leave with code 1. If ReportError returned, the child would leave with 99 and
    // the test would fail. The empty pattern accepts any output on stderr.
    EXPECT_EXIT(
        {
            QWidget window;
            window.show();
            ScriptedMessageBoxes boxes;
            boxes.Answer(IDNO);
            ReportError(11, "Moneta.frm", "form load");
            std::_Exit(99);  // went on after the report
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
