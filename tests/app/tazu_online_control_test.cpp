// SPDX-License-Identifier: GPL-3.0-or-later
// The values the update writes and reads, as the real client control takes
// and gives them.
#include "app/client_control/tazu_online_control.h"

#include <gtest/gtest.h>

#include <QColor>

#include "tests/support/row_name.h"

namespace {

using moneta::FromPropertyValue;
using moneta::ToPropertyValue;

// Checks both directions of the conversion between Qt values and the property values of the client
// control. The table pairs each value to be written with what must be sent, and one parameterised
// test runs every row; the remaining tests cover refused kinds and values read back.
struct WriteCase {
    const char* name;
    QVariant written;
    PropertyValue sent;
};

// A boolean true becomes -1 while the number 1 stays 1, so the conversion must go by the kind of
// the value. 0xFF16 is 65302, above the 32767 that a signed short can hold.
const WriteCase kWrites[] = {
    {"true is minus one", QVariant(true), int32_t(-1)},
    {"false is zero", QVariant(false), int32_t(0)},
    {"a port number", QVariant(1), int32_t(1)},
    {"a baud rate code beyond a short", QVariant(qlonglong(0xFF16)), int32_t(0xFF16)},
    {"a real", QVariant(1.5), 1.5f},
    {"a text", QVariant(QStringLiteral("ATDT5551234\r")), std::string("ATDT5551234\r")},
    {"an empty text", QVariant(QString()), std::string()},
};

class Written : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Written, ReachesTheControlAsItsKind) {
    const std::optional<PropertyValue> sent = ToPropertyValue(GetParam().written);
    // An empty optional means the value was refused, so this has to stop the test before the value
    // is dereferenced.
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Values, Written, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

TEST(WrittenValue, OfAnotherKindIsRefused) {
    EXPECT_FALSE(ToPropertyValue(QVariant()));
    EXPECT_FALSE(ToPropertyValue(QVariant::fromValue(QColor(Qt::red))));
}

TEST(ReadValue, RealsKeepTheDecimalsTheServiceSent) {
    // A quote is a single-precision real: 0.9615f is 0.96149998... as a double.
    EXPECT_EQ(FromPropertyValue(0.9615f).toDouble(), 0.9615);
    EXPECT_EQ(FromPropertyValue(155.0f).toDouble(), 155.0);
    EXPECT_EQ(FromPropertyValue(0.0f).toDouble(), 0.0);
}

TEST(ReadValue, NumbersAndTexts) {
    EXPECT_EQ(FromPropertyValue(int32_t(65534)).toLongLong(), 65534);
    EXPECT_EQ(FromPropertyValue(std::string("Not Available.")).toString(),
              QStringLiteral("Not Available."));
}

}  // namespace
