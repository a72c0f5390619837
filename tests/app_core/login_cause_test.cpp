// SPDX-License-Identifier: GPL-3.0-or-later
// The cause a failed log-in's code names, and where it stands in the message.
#include "app/core/login_cause.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/rate_update.h"

namespace {

// Runs one parameterised test over a table of log-in codes and the text each should bring. Each
// run asks for the cause alone and for the whole message from the same code, then checks that the
// message opens with the fixed heading and goes on with the cause. Codes that say nothing more
// must leave the message as it is without a code.
struct CauseCase {
    const char* name;
    int lastError;
    const char* cause;  ///< "" when the code says nothing more
};

// A row's text need only occur somewhere in the cause, so a fragment will do.
const CauseCase kCauses[] = {
    {"TimeOut", -1, "No answer came in time"},
    {"LineClosed", -2, "The line was closed while the log-in waited."},
    {"BufferFull", -4, "more text than fits into the capture buffer"},
    {"PortNotOpened", -80, "The serial port could not be opened."},
    {"Busy", -81, "The modem reported BUSY."},
    {"NoCarrier", -82, "The modem reported NO CARRIER."},
    {"NoDialtone", -83, "The modem reported NO DIALTONE."},
    {"NoAnswer", -84, "The modem reported NO ANSWER."},
    {"UserIdRefused", -85, "The service refused the user ID."},
    {"PasswordRefused", -86, "The service refused the password."},
    {"CarrierLost", -87, "The carrier was lost during the log-in."},
    {"NoNumber", -92, "There is no access number to dial."},
    {"NoError", 0, ""},
    {"ACodeOfNoMeaning", -7, ""},
};

class LoginCause : public ::testing::TestWithParam<CauseCase> {};

TEST_P(LoginCause, NamesWhatHappenedAfterTheFailure) {
    const CauseCase& c = GetParam();
    const std::string cause = moneta::LoginFailureCause(c.lastError);
    const std::string message = moneta::LoginFailureMessage("", c.lastError);
    EXPECT_EQ(message.rfind("Modem not responding/Login Failed.\n\n", 0), 0u) << message;
    // Searching for "" succeeds in any string, so the rows without a cause need exact comparisons
    // instead.
    if (*c.cause == 0) {
        EXPECT_EQ(cause, "");
        EXPECT_EQ(message, moneta::LoginFailureMessage(""));
    } else {
        EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
        // The heading with its two line breaks is 36 characters long, so the cause has to begin at
        // index 36.
        EXPECT_EQ(message.find(cause), std::string("Modem not responding/Login Failed.\n\n").size())
            << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, LoginCause, ::testing::ValuesIn(kCauses),
                         [](const ::testing::TestParamInfo<CauseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
