// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/result_codes.h"

#include <gtest/gtest.h>

using namespace modemsim;

namespace {

// Checks FormatResult against a table of result, connect rate and the two expected texts, one for
// words and one for digits. Each row is formatted three times: verbose, numeric and quiet.
struct ResultCase {
    Result result;
    uint32_t rate;
    std::string verbose;
    std::string numeric;
};

TEST(ResultCodesTest, VerboseAndNumericForms) {
    // Rate 0 gives a bare CONNECT. A rate without its own code, such as 3000, still appears in the
    // words but falls back to the numeric code 1.
    const ResultCase cases[] = {
        {Result::Ok, 0, "\r\nOK\r\n", "0\r"},
        {Result::Connect, 0, "\r\nCONNECT\r\n", "1\r"},
        {Result::NoCarrier, 0, "\r\nNO CARRIER\r\n", "3\r"},
        {Result::Error, 0, "\r\nERROR\r\n", "4\r"},
        {Result::NoDialtone, 0, "\r\nNO DIALTONE\r\n", "6\r"},
        {Result::Busy, 0, "\r\nBUSY\r\n", "7\r"},
        {Result::NoAnswer, 0, "\r\nNO ANSWER\r\n", "8\r"},
        {Result::Connect, 1200, "\r\nCONNECT 1200\r\n", "5\r"},
        {Result::Connect, 2400, "\r\nCONNECT 2400\r\n", "10\r"},
        {Result::Connect, 9600, "\r\nCONNECT 9600\r\n", "12\r"},
        {Result::Connect, 14400, "\r\nCONNECT 14400\r\n", "15\r"},
        {Result::Connect, 3000, "\r\nCONNECT 3000\r\n", "1\r"},  // no extended code
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatResult(c.result, {true, false}, c.rate), c.verbose);
        EXPECT_EQ(FormatResult(c.result, {false, false}, c.rate), c.numeric);
        // Quiet, the second flag, wins over verbose and suppresses even CONNECT.
        EXPECT_EQ(FormatResult(c.result, {true, true}, c.rate), "");
    }
}

}  // namespace
