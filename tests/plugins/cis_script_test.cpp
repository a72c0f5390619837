// SPDX-License-Identifier: GPL-3.0-or-later
// modemsim's cis service against the application's own log-in script, step by
// step as the connection window runs it: each step empties the buffer, names
// its expected texts and waits; the text sent on a match goes out before the
// next step empties the buffer. Then the plug-in, which did not log in itself,
// takes over for the quote service and the sign-off.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "tests/plugins/modemsim_call.h"

namespace {

using plugin_test::kPassword;
using plugin_test::kUser;

struct ScriptRun {
    const char* name;
    const char* user;
    const char* password;
    int failingStep;  // 0: the script gets through
    int index;        // the expected text that matches at the failing step
};

void PrintTo(const ScriptRun& run, std::ostream* os) {
    *os << run.name;
}

const ScriptRun kRuns[] = {
    {"LogsIn", kUser, kPassword, 0, 0},
    {"BadUserId", "70000,999", kPassword, 6, 1},
    {"BadPassword", kUser, "wrong", 7, 1},
};

class CisScript : public plugin_test::ModemSimCall<ScriptRun> {
  protected:
    void SetUp() override {
        std::string quotes = std::string(getenv("TAZU_WINDIR")) + "/script-quotes.txt";
        std::ofstream(quotes) << "XRBP 155.00\n";
        StartModemSim(plugin_test::ServiceArgs("cis", quotes), 1);
        SETTIMEOUT(t(), 8);
    }
    void SendLine(const std::string& line) {
        std::string text = line + "\r";
        SEND(t(), text.data(), static_cast<int16_t>(text.size()));
    }
    /// One expected-answer cycle: empty the buffer, wait for one of `texts`.
    int Cycle(std::vector<std::string> texts) {
        CLEARCAPTURE(t());
        std::vector<char*> list;
        for (std::string& text : texts) list.push_back(text.data());
        return static_cast<int16_t>(STARTCAPTURE(t(), list.data(), uint16_t(list.size())));
    }
};

TEST_P(CisScript, AnswersEveryStepWithTheTextsItExpects) {
    const ScriptRun& run = GetParam();
    ASSERT_EQ(CONNECT(t(), 1), 1);
    SendLine("ATZ");
    ASSERT_EQ(Cycle({"OK", "ERROR"}), 0);
    SendLine("ATM1");
    ASSERT_EQ(Cycle({"OK", "ERROR"}), 0);
    SendLine("ATDT5551234");
    ASSERT_EQ(Cycle({"CONNECT", "NO CARRIER", "BUSY", "NO DIALTONE"}), 0);
    WAIT(t(), 3000);
    SendLine("");
    ASSERT_EQ(Cycle({"Host Name:"}), 0);
    SendLine("CIS");
    ASSERT_EQ(Cycle({"User ID:"}), 0);
    SendLine(run.user);
    int index = Cycle({"Password:", "?? LOGISX - Illegal syntax - try again"});
    if (run.failingStep == 6) {
        EXPECT_EQ(index, run.index);
        return;
    }
    ASSERT_EQ(index, 0);
    SendLine(run.password);
    index = Cycle({"!", "Password:"});
    if (run.failingStep == 7) {
        EXPECT_EQ(index, run.index);
        EXPECT_EQ(host.handedOn.find(run.password), std::string::npos);
        return;
    }
    ASSERT_EQ(index, 0);
    WAIT(t(), 500);
    for (const char* command :
         {"set brief off", "set clear off", "set terminal vt100", "set character ascii"}) {
        SendLine(command);
        ASSERT_EQ(Cycle({"!"}), 0) << command;
    }

    // The application's Provider, Service 0 and StockSymbol writes.
    ASSERT_EQ(DYNLINK(t(), "CIS.DLL"), 1);
    auto stock = reinterpret_cast<TAZUFNVOID>(t()->lpfnStock);
    ASSERT_EQ(stock(t()), 1);
    float f[7] = {};
    int32_t volume = -1;
    auto quote = reinterpret_cast<TAZUFNSTOCK>(t()->lpfnStockSymbol);
    ASSERT_EQ(quote(t(), "XRBP", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &volume), 1);
    EXPECT_FLOAT_EQ(f[0], 155.0f);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(reinterpret_cast<TAZUFNVOID>(t()->lpfnLogout)(t()), 1);
    EXPECT_EQ(t()->lUserError, 0);
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(host.handedOn.find(kPassword), std::string::npos);
}

std::string RunName(const ::testing::TestParamInfo<ScriptRun>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, CisScript, ::testing::ValuesIn(kRuns), RunName);

}  // namespace
