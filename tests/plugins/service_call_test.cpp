// SPDX-License-Identifier: GPL-3.0-or-later
// Each service plug-in end to end: bound by the engine's loader into the test
// host, driving a real pseudo-terminal to modemsim, which plays the modem and
// the service (cis or delphi) with one account and a small quotes file. Every
// behaviour runs against both plug-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/window.h"
#include "tests/plugins/modemsim_call.h"

namespace {

using plugin_test::kPassword;
using plugin_test::kUser;
using plugin_test::ServiceArgs;

// Runs whole calls against both services: Start launches modemsim on port 2, binds the plug-in and
// passes the log-on texts, and the tests then log in, fetch quotes or news and log out through the
// entry pointers in the host's record. Outcomes are read from return values, from lUserError, and
// from host.written and host.handedOn, which show what went out and what came in. Figures start at
// -7, so a value that was not stored can be told from a stored 0. Login failures have a fixture of
// their own, pairing providers with faults.
constexpr uint32_t kTimeoutSecs = 8;  // two real seconds
const char kPhone[] = "5551234";

// dll is what the loader binds and service what modemsim plays; the two must belong together, or
// the plug-in meets prompts it does not expect.
struct Provider {
    const char* name;
    const char* dll;
    const char* service;
};
// CisNews takes the first entry by index, so cis has to stay in front.
const Provider kProviders[] = {
    {"Cis", "CIS.DLL", "cis"},
    {"Delphi", "DELPHI.DLL", "delphi"},
};

void PrintTo(const Provider& provider, std::ostream* os) {
    *os << provider.name;
}

struct Figures {
    float last = -7, close = -7, open = -7, high = -7, low = -7, bid = -7, ask = -7;
    int32_t volume = -7;  // -7: nothing stored
};

// The static's initializer writes the file once per run, on first use, and the stream is closed
// when the lambda returns, before a simulator can be started on the path. XRBP has just a last
// price, EDA all its figures, which gives the tests both cases.
std::string QuotesFile() {
    static const std::string path = [] {
        std::string file = std::string(getenv("TAZU_WINDIR")) + "/quotes.txt";
        std::ofstream out(file);
        out << "# symbols the service knows\n"
               "XRBP 155.00\n"
               "\n"
               "EDA 154 7/8 close=154 1/2 open=155 high=155 1/4 low=3/8 bid=154.75 ask=155 1/8 "
               "volume=12500\n"
               "XRJY 0.9615\n";
        return file;
    }();
    return path;
}

class ServiceCall : public plugin_test::ModemSimCall<Provider> {
  protected:
    /// Starts modemsim with the provider's service and `extra` options, binds the
    /// plug-in and hands it the log-on data.
    void Start(std::vector<std::string> extra = {}, const char* user = kUser,
               const char* password = kPassword) {
        StartModemSim(ServiceArgs(GetParam().service, QuotesFile(), extra), 2);
        // An ASSERT inside StartModemSim leaves that function alone, so without this check Start
        // would go on with no simulator.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(host.ok());
        // The Text calls below go through the plug-in's entry pointers, so the binding has to
        // precede them.
        ASSERT_EQ(DYNLINK(t(), GetParam().dll), 1) << "the plug-in did not bind";
        SETTIMEOUT(t(), kTimeoutSecs);
        Text(t()->lpfnModemInit, "ATZ");
        Text(t()->lpfnUsername, user);
        Text(t()->lpfnPassword, password);
        Text(t()->lpfnPhoneNumber, kPhone);
    }

    // The host's record keeps entries as one general pointer type; the cast must name the entry's
    // real signature, as the compiler cannot check it.
    void Text(TAZUPROC entry, const char* text) { reinterpret_cast<TAZUFNTEXT>(entry)(t(), text); }
    uint16_t Call(TAZUPROC entry) { return reinterpret_cast<TAZUFNVOID>(entry)(t()); }
    uint16_t Login() { return Call(t()->lpfnLogin); }
    uint16_t Logout() { return Call(t()->lpfnLogout); }
    // The addresses go in the order of the entry's parameters: last, close, open, high, low, bid,
    // ask, then volume.
    uint16_t Quote(const char* symbol, Figures& f) {
        return reinterpret_cast<TAZUFNSTOCK>(t()->lpfnStockSymbol)(
            t(), symbol, &f.last, &f.close, &f.open, &f.high, &f.low, &f.bid, &f.ask, &f.volume);
    }
    // Holds the code of the latest call, 0 after a successful quote, so it has to be read before
    // the next entry is called.
    uint16_t error() { return t()->lUserError; }
};

std::string ProviderName(const ::testing::TestParamInfo<Provider>& info) {
    return info.param.name;
}

TEST_P(ServiceCall, LoginQuoteAndLogout) {
    Start();
    ASSERT_EQ(Login(), 1);
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(t()->bIsConnected, 1);
    Figures f;
    ASSERT_EQ(Quote("XRBP", f), 1);
    EXPECT_EQ(error(), 0);
    EXPECT_FLOAT_EQ(f.last, 155.0f);
    EXPECT_FLOAT_EQ(f.ask, 155.0f);  // figures the file leaves out are the last price
    EXPECT_EQ(f.volume, 0);
    EXPECT_EQ(Logout(), 1);
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(t()->bIsConnected, 0);
    // Shows that the password did go out, which gives the next check its meaning.
    EXPECT_EQ(host.written.find(std::string(kPassword) + "\r") != std::string::npos, true);
    EXPECT_EQ(host.handedOn.find(kPassword), std::string::npos) << "the password came back";
}

// The seven prices of EDA all differ, so two swapped addresses would fail here; 154 7/8 must
// arrive as 154.875 and a bare 3/8 as 0.375.
TEST_P(ServiceCall, EveryFigureLandsAtItsAddressFractionsIncluded) {
    Start();
    ASSERT_EQ(Login(), 1);
    Figures f;
    ASSERT_EQ(Quote("EDA", f), 1);
    EXPECT_FLOAT_EQ(f.last, 154.875f);
    EXPECT_FLOAT_EQ(f.close, 154.5f);
    EXPECT_FLOAT_EQ(f.open, 155.0f);
    EXPECT_FLOAT_EQ(f.high, 155.25f);
    EXPECT_FLOAT_EQ(f.low, 0.375f);
    EXPECT_FLOAT_EQ(f.bid, 154.75f);
    EXPECT_FLOAT_EQ(f.ask, 155.125f);
    EXPECT_EQ(f.volume, 12500);
}

TEST_P(ServiceCall, SymbolsAreComparedWithoutBlanksAroundThemOrCase) {
    Start();
    ASSERT_EQ(Login(), 1);
    Figures f;
    ASSERT_EQ(Quote("EDA ", f), 1);  // the first four characters of "EDA 2"
    EXPECT_FLOAT_EQ(f.last, 154.875f);
    // A fresh set, so that a price left over from EDA cannot pass for this one.
    Figures g;
    ASSERT_EQ(Quote(" xrjy", g), 1);
    EXPECT_FLOAT_EQ(g.last, 0.9615f);
}

TEST_P(ServiceCall, UnknownSymbolStoresNothingAndTheSessionGoesOn) {
    Start();
    ASSERT_EQ(Login(), 1);
    Figures f;
    EXPECT_EQ(Quote("XRQQ", f), 0);
    EXPECT_EQ(error(), TAZU_ERR_UNKNOWNSYMBOL);
    EXPECT_EQ(f.last, -7);
    EXPECT_EQ(f.volume, -7);
    ASSERT_EQ(Quote("XRBP", f), 1);
    EXPECT_EQ(error(), 0);
    EXPECT_FLOAT_EQ(f.last, 155.0f);
}

TEST_P(ServiceCall, SymbolThatCouldBeALineOfItsOwnIsNeverSent) {
    Start();
    ASSERT_EQ(Login(), 1);
    // Taken after the log-in, so any later growth would come from a refused symbol.
    size_t sent = host.written.size();
    Figures f;
    EXPECT_EQ(Quote("XR\rBYE", f), 0);
    EXPECT_EQ(Quote("   ", f), 0);
    EXPECT_EQ(error(), TAZU_ERR_UNKNOWNSYMBOL);
    EXPECT_EQ(host.written.size(), sent);
    EXPECT_EQ(f.last, -7);
}

struct LoginFailure {
    const char* name;
    std::vector<std::string> faults;
    const char* user;
    const char* password;
    uint16_t error;
};

// The first three rows fail by their log-on data, the others by a modemsim option. The slow host
// at 3000 outlasts the time-out, where SlowHostWithinTheTimeout gets through with 300.
// PasswordWithALineEnd has to end as a bad password without its tail being sent, as BYE would be a
// line of its own.
const LoginFailure kLoginFailures[] = {
    {"BadUserId", {}, "70000,999", kPassword, TAZU_ERR_BADUSER},
    {"BadPassword", {}, kUser, "wrong", TAZU_ERR_BADPASSWORD},
    {"PasswordWithALineEnd", {}, kUser, "s3cret-Pw\rBYE", TAZU_ERR_BADPASSWORD},
    {"SilenceAfterConnect", {"--silent-host"}, kUser, kPassword, TAZU_ERR_TIMEOUT},
    {"WrongPrompts", {"--wrong-prompts"}, kUser, kPassword, TAZU_ERR_TIMEOUT},
    {"Busy", {"--busy"}, kUser, kPassword, TAZU_ERR_BUSY},
    {"NoCarrier", {"--no-carrier"}, kUser, kPassword, TAZU_ERR_NOCARRIER},
    {"NoDialtone", {"--no-dialtone"}, kUser, kPassword, TAZU_ERR_NODIALTONE},
    {"SlowerThanTheTimeout", {"--slow-host", "3000"}, kUser, kPassword, TAZU_ERR_TIMEOUT},
};

void PrintTo(const LoginFailure& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace

// The login failures run as their own fixture so each row names its provider.
class LoginFailures : public plugin_test::ModemSimCall<std::tuple<Provider, LoginFailure>> {};

TEST_P(LoginFailures, EndsTheCallWithItsCode) {
    const auto& [provider, row] = GetParam();
    StartModemSim(ServiceArgs(provider.service, QuotesFile(), row.faults), 2);
    if (HasFatalFailure()) return;
    ASSERT_EQ(DYNLINK(t(), provider.dll), 1);
    SETTIMEOUT(t(), kTimeoutSecs);
    reinterpret_cast<TAZUFNTEXT>(t()->lpfnUsername)(t(), row.user);
    reinterpret_cast<TAZUFNTEXT>(t()->lpfnPassword)(t(), row.password);
    reinterpret_cast<TAZUFNTEXT>(t()->lpfnPhoneNumber)(t(), kPhone);
    EXPECT_EQ(reinterpret_cast<TAZUFNVOID>(t()->lpfnLogin)(t()), 0);
    EXPECT_EQ(t()->lUserError, row.error);
    EXPECT_EQ(t()->bIsConnected, 0) << "the line stayed open";
    EXPECT_EQ(host.handedOn.find(row.password), std::string::npos);
    // Matters for the row with the carriage return; BYE occurs in no other row.
    EXPECT_EQ(host.written.find("BYE"), std::string::npos) << "a line end in a password went out";
}

namespace {

std::string LoginFailureName(
    const ::testing::TestParamInfo<std::tuple<Provider, LoginFailure>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

}  // namespace

// Two providers by nine rows give 18 tests, with names such as Cis_Busy.
INSTANTIATE_TEST_SUITE_P(Providers, LoginFailures,
                         ::testing::Combine(::testing::ValuesIn(kProviders),
                                            ::testing::ValuesIn(kLoginFailures)),
                         LoginFailureName);

TEST_P(ServiceCall, CarrierLostAfterTwoQuotesFailsEveryLaterQuoteAtOnce) {
    Start({"--drop-after-quotes", "2"});
    ASSERT_EQ(Login(), 1);
    Figures f;
    ASSERT_EQ(Quote("XRBP", f), 1);
    ASSERT_EQ(Quote("EDA", f), 1);
    Figures lost;
    // The third quote meets the dropped carrier. The byte count is taken after it, since this
    // attempt may still have written; the one that follows must fail without a byte sent.
    EXPECT_EQ(Quote("XRJY", lost), 0);
    EXPECT_EQ(error(), TAZU_ERR_LINELOST);
    EXPECT_EQ(lost.last, -7);
    size_t sent = host.written.size();
    EXPECT_EQ(Quote("XRBP", lost), 0);
    EXPECT_EQ(error(), TAZU_ERR_LINELOST);
    EXPECT_EQ(host.written.size(), sent) << "a lost line is not talked to";
    EXPECT_EQ(Logout(), 1);
    EXPECT_EQ(t()->bIsConnected, 0);
}

TEST_P(ServiceCall, LineNoiseBetweenTheLinesOfEveryReply) {
    Start({"--line-noise"});
    ASSERT_EQ(Login(), 1);
    Figures f;
    ASSERT_EQ(Quote("EDA", f), 1);
    EXPECT_FLOAT_EQ(f.last, 154.875f);
    EXPECT_FLOAT_EQ(f.low, 0.375f);
    EXPECT_EQ(f.volume, 12500);
    EXPECT_EQ(Quote("XRQQ", f), 0);
    EXPECT_EQ(error(), TAZU_ERR_UNKNOWNSYMBOL);
    EXPECT_EQ(Logout(), 1);
    // Without this check the test would also pass on a quiet line.
    EXPECT_EQ(host.handedOn.find('\xff') != std::string::npos, true) << "no noise came";
}

TEST_P(ServiceCall, SlowHostWithinTheTimeout) {
    Start({"--slow-host", "300"});
    ASSERT_EQ(Login(), 1);
    Figures f;
    ASSERT_EQ(Quote("XRBP", f), 1);
    EXPECT_FLOAT_EQ(f.last, 155.0f);
    EXPECT_EQ(Logout(), 1);
    EXPECT_EQ(t()->bIsConnected, 0);
}

TEST_P(ServiceCall, QuoteWithoutASessionOfOurOwnEntersTheQuoteService) {
    // As after a scripted log-in: the line is up, and the plug-in was not the one
    // that logged in. Here the plug-in's own log-in stands in for the script, and
    // a fresh binding forgets it.
    Start();
    ASSERT_EQ(Login(), 1);
    // A second InitSvc with the same heap drops the plug-in's record of its log-in while the line
    // stays up; Stock then has to reach the quote service by itself.
    reinterpret_cast<TAZUFNHEAP>(t()->lpfnInitSvc)(t(), t()->wMem, t()->wHeap);
    ASSERT_EQ(Call(t()->lpfnStock), 1);
    Figures f;
    ASSERT_EQ(Quote("XRBP", f), 1);
    EXPECT_FLOAT_EQ(f.last, 155.0f);
    EXPECT_EQ(Logout(), 1);
}

// News: the cis host offers four sections; the delphi plug-in offers none.
TEST_P(ServiceCall, NewsHeadlinesAndStoriesWhereTheServiceOffersThem) {
    Start();
    ASSERT_EQ(Login(), 1);
    uint16_t opened = Call(t()->lpfnNewsBusiness);
    if (std::string(GetParam().service) != "cis") {
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(error(), TAZU_ERR_UNSUPPORTED);
        EXPECT_EQ(Call(t()->lpfnNewsAvailable), 0);
        return;
    }
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(error(), 0);
    auto head = reinterpret_cast<TAZUFNGETTEXT>(t()->lpfnNewsHead);
    auto story = reinterpret_cast<TAZUFNGETTEXT>(t()->lpfnNewsStory);
    std::vector<std::string> headlines;
    // NewsAvailable answers nonzero while a headline is waiting and NewsNext moves past it, so the
    // loop ends after the third.
    while (Call(t()->lpfnNewsAvailable)) {
        const char* text = nullptr;
        ASSERT_EQ(head(t(), &text), 1);
        headlines.push_back(text);
        // The story belongs to the current headline, and fetching it must not move on: the loop
        // still finds the third.
        if (headlines.size() == 2) {
            const char* body = nullptr;
            ASSERT_EQ(story(t(), &body), 1);
            EXPECT_EQ(
                std::string(body),
                "Chip maker raises forecast\r\nOrders rose for the third quarter in a row.\r\n");
        }
        ASSERT_EQ(Call(t()->lpfnNewsNext), 1);
    }
    EXPECT_EQ(headlines,
              (std::vector<std::string>{"Dollar firm against the pound",
                                        "Chip maker raises forecast", "Airline merger cleared"}));
    const char* none = "untouched";
    EXPECT_EQ(head(t(), &none), 0);
    Figures f;
    ASSERT_EQ(Quote("XRBP", f), 1) << "the quote service is reached from the news";
    ASSERT_EQ(Call(t()->lpfnNewsNatl), 1) << "and the news from the quote service";
    EXPECT_EQ(Call(t()->lpfnNewsAvailable), 1);
    EXPECT_EQ(Logout(), 1);
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(t()->bIsConnected, 0);
}

// The news of the one service that offers it.
class CisNews : public ServiceCall {};

TEST_P(CisNews, ThroughLineNoise) {
    Start({"--line-noise"});
    ASSERT_EQ(Login(), 1);
    ASSERT_EQ(Call(t()->lpfnNewsIntl), 1);
    const char* text = nullptr;
    ASSERT_EQ(reinterpret_cast<TAZUFNGETTEXT>(t()->lpfnNewsHead)(t(), &text), 1);
    EXPECT_STREQ(text, "Summit ends with trade accord");
    ASSERT_EQ(reinterpret_cast<TAZUFNGETTEXT>(t()->lpfnNewsStory)(t(), &text), 1);
    EXPECT_STREQ(
        text,
        "Summit ends with trade accord\r\nLeaders signed an accord on tariffs and quotas.\r\n");
    EXPECT_EQ(Logout(), 1);
}

TEST_P(ServiceCall, UnsupportedEntriesSayNoAndTouchNothing) {
    Start();
    // There is no log-in here: these entries must answer without a byte written to the line, as
    // the last check confirms.
    const char* text = "untouched";
    EXPECT_EQ(reinterpret_cast<TAZUFNGETTEXT>(t()->lpfnNewsHead)(t(), &text), 0);
    EXPECT_STREQ(text, "untouched") << "no headline before a news section was entered";
    EXPECT_EQ(Call(t()->lpfnNewsAvailable), 0);
    reinterpret_cast<TAZUFNTEXT>(t()->lpfnNewsSymbol)(t(), "XRBP");
    EXPECT_EQ(error(), TAZU_ERR_UNSUPPORTED);
    // The start values tell two outcomes apart: TrendAvailable has to overwrite -1 with 0, while
    // TrendHi has to leave -7 alone.
    int16_t waiting = -1;
    reinterpret_cast<TAZUFNGETFLAG>(t()->lpfnTrendAvailable)(t(), &waiting);
    EXPECT_EQ(waiting, 0);
    float hi = -7;
    reinterpret_cast<TAZUFNGETREAL>(t()->lpfnTrendHi)(t(), &hi);
    EXPECT_EQ(hi, -7);
    Call(t()->lpfnMailSend);
    EXPECT_EQ(error(), TAZU_ERR_UNSUPPORTED);
    EXPECT_EQ(host.written, "");
}

TEST_P(ServiceCall, ModemStringsThatDoNotFitKeepTheOldOnes) {
    Start();
    Text(t()->lpfnModemHangUp, "ATH0");
    EXPECT_STREQ(t()->szModemHangUp, "ATH0");
    // Start sets no ModemTerm text, so +++ was there already; a text that is too long is refused
    // whole, not cut to fit.
    Text(t()->lpfnModemTerm, "+++ and then far too long");
    EXPECT_STREQ(t()->szModemTerm, "+++");
}

INSTANTIATE_TEST_SUITE_P(Providers, ServiceCall, ::testing::ValuesIn(kProviders), ProviderName);
// CisNews inherits ServiceCall's helpers but not its tests, which stay with the ServiceCall suite,
// so it needs this line of its own to run.
INSTANTIATE_TEST_SUITE_P(Providers, CisNews, ::testing::Values(kProviders[0]), ProviderName);
