// SPDX-License-Identifier: GPL-3.0-or-later
// Plug-ins built against the public header alone, in C and in C++, bind and run.
#include "engine/binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "include/tazu.h"
#include "tests/testplugin/server_fixture.h"

namespace {

struct SdkPlugin {
    const char* name;
    const char* dll;
    uint16_t ownSendAnswer;  // what the plug-in's own helper named Send answers
    float last;
};

class SdkPluginTest : public ::testing::TestWithParam<SdkPlugin> {};

TEST_P(SdkPluginTest, BindsAndItsEntriesRunWithItsOwnHelpers) {
    const SdkPlugin& plugin = GetParam();
    ServerFixture server;
    ASSERT_TRUE(server.Bind(plugin.dll));
    server.Write(TAZU_PROP_LOGIN, -1);
    // The helper is the plug-in's, not the engine's Send (which would answer 0).
    EXPECT_EQ(server.tazu()->lUserError, plugin.ownSendAnswer);

    server.Connect();
    server.WriteText(TAZU_PROP_STOCKSYMBOL, "XRBP");
    int32_t last = server.Query(TAZU_PROP_STOCKQUOTE);
    float value;
    static_assert(sizeof value == sizeof last);
    std::memcpy(&value, &last, sizeof value);
    EXPECT_FLOAT_EQ(value, plugin.last);
}

INSTANTIATE_TEST_SUITE_P(BuiltAgainstThePublicHeader, SdkPluginTest,
                         ::testing::Values(SdkPlugin{"C", "SDKC.DLL", 42, 1.5f},
                                           SdkPlugin{"Cpp", "SDKCPP.DLL", 43, 2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LackingEntry, TheEngineNamesTheEntryAPluginLacks) {
    ServerFixture server;
    EXPECT_FALSE(server.Bind("TPNO_TRENDCLOSE.DLL"));
    EXPECT_STREQ(LastLackedEntry(), "TrendClose");
    ASSERT_TRUE(server.Bind("SDKC.DLL"));
    EXPECT_STREQ(LastLackedEntry(), "");
}

}  // namespace
