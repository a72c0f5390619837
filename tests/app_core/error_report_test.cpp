#include "app/core/error_report.h"

#include <gtest/gtest.h>

#include "platform/messagebox.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

TEST(ReportErrorText, LaysOutNumberFunctionAndModule) {
    EXPECT_EQ(ReportErrorText(11, "Moneta.frm", "form load"),
              "Error # 11:  Division by zero\nFunction:  form load()\nModule:    Moneta.frm\n\n"
              "Continue program?");
    EXPECT_EQ(ReportErrorText(-5, "Rates.frm", "Resize").substr(0, 10), "Error #-5:");
    EXPECT_EQ(ErrorText(13), "Type mismatch");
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
    for (int reply : {IDNO, IDCANCEL, 0}) {
        answer = reply;
        endedWith.clear();
        EXPECT_FALSE(ReportError(6, "Moneta.frm", "Unload"));
        EXPECT_EQ(endedWith, std::vector<int>{1}) << reply;
    }
}

}  // namespace
