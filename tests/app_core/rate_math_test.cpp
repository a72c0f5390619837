// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace moneta;

// Checks the four-decimal arithmetic behind rates and amounts: rounding, cutting, and converting
// an amount with a factor and a rate. Halves go towards plus infinity, so -1.23455 gives -1.2345.
TEST(RoundRate4, RoundsHalfUpOnTheDoubleProduct) {
    struct {
        double x;
        double expected;
    } cases[] = {
        {1.23455, 1.2346},
        {1.23454, 1.2345},
        {12.34565, 12.3456},
        {-0.00005, 0},
        {-1.23455, -1.2345},
        {-1.23456, -1.2346},
        {0, 0},
        {107.01, 107.01},
        {10701, 10701},
        {0.00004, 0},
        {2.5e-5, 0},
        {1558.00005, 1558.0001},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundRate4(c.x), c.expected) << c.x;
    // The comparison above treats -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(RoundRate4(-0.00005)));
}

TEST(CutRate4, DropsDigitsBeyondFourDecimals) {
    EXPECT_DOUBLE_EQ(CutRate4(0.64516129), 0.6451);
    EXPECT_DOUBLE_EQ(CutRate4(1558), 1558);
    // Cutting goes towards zero; rounding down would give -0.6452.
    EXPECT_DOUBLE_EQ(CutRate4(-0.64516129), -0.6451);
}

// The factor is the amount divided by the base currency's rate, as the conversion makes it.
TEST(ConvertedAmount, DividesByTheBaseRateAndScales) {
    EXPECT_DOUBLE_EQ(ConvertedAmount(100 / 1.0, 107.01), 10701);
    EXPECT_DOUBLE_EQ(ConvertedAmount(1558 / 1558.0, 1), 1);
    // 100 / 0.65 is 153.84615..., so the result is rounded to 153.8462, not cut.
    EXPECT_DOUBLE_EQ(ConvertedAmount(100 / 0.65, 1), 153.8462);
    EXPECT_DOUBLE_EQ(ConvertedAmount(100 / 1.0, 0), 0);
}

}  // namespace
