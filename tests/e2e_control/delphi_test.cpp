// SPDX-License-Identifier: GPL-3.0-or-later
// The Delphi provider with nothing stood in: the control starts the real host,
// the Provider write makes the host's engine bind the real Delphi plug-in, and
// the plug-in dials modemsim playing the Delphi service on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "include/tazu.h"
#include "tests/e2e_control/control_fixture.h"
#include "tests/support/temp_session.h"

namespace {

constexpr char kUser[] = "JSMITH";
constexpr char kPassword[] = "s3cret-Pw";

class DelphiThroughTheHost : public ControlWithHost {
  protected:
    void SetUp() override {
        ControlWithHost::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The plug-ins as built, not the test plug-in under their names.
        setenv("TAZU_PLUGIN_DIR", BuiltBinary("plugins").c_str(), 1);
        const std::string quotes = std::string(std::getenv("TAZU_WINDIR")) + "/delphi-quotes.txt";
        std::ofstream(quotes) << "XRBP 155.00\nXRJY 154 7/8\n";
        modem_ = Modem(
            {"--service", "delphi", "--user", kUser, "--password", kPassword, "--quotes", quotes});
        MapPorts({modem_->devicePath()});
    }

    /// Places the control and logs on to Delphi with this password.
    TazuControl& LogOn(const std::string& password) {
        TazuControl& control = Place();
        control.write("Timeout", int32_t(8));
        control.write("Port", int32_t(1));
        control.write("Provider", std::string("DELPHI.DLL"));
        control.write("Username", std::string(kUser));
        control.write("PhoneNumber", std::string("5550100"));
        control.write("Password", password);  // given: no log-on dialog
        control.write("Login", int32_t(-1));
        return control;
    }

    std::unique_ptr<ModemSimProcess> modem_;
};

TEST_F(DelphiThroughTheHost, QuotesWithFractionsComeThroughTheRealPlugin) {
    TazuControl& control = LogOn(kPassword);
    ASSERT_EQ(control.readNumber("LastError"), 0) << "the log-on failed";
    control.write("StockSymbol", std::string("XRBP"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    EXPECT_FLOAT_EQ(control.readReal("StockQuote"), 155.0f);
    control.write("StockSymbol", std::string("XRJY"));
    EXPECT_EQ(control.readNumber("LastError"), 0);
    EXPECT_FLOAT_EQ(control.readReal("StockQuote"), 154.875f);
    control.write("StockSymbol", std::string("XRQQ"));
    EXPECT_EQ(control.readNumber("LastError"), TAZU_ERR_UNKNOWNSYMBOL);
    control.write("Logout", int32_t(-1));
    EXPECT_EQ(control.readNumber("LastError"), 0);
}

TEST_F(DelphiThroughTheHost, AWrongPasswordIsRefusedAndNoQuoteFollows) {
    TazuControl& control = LogOn("not-the-password");
    EXPECT_EQ(control.readNumber("LastError"), TAZU_ERR_BADPASSWORD);
    control.write("StockSymbol", std::string("XRBP"));
    EXPECT_NE(control.readReal("StockQuote"), 155.0f) << "a quote was served without a log-on";
}

}  // namespace
