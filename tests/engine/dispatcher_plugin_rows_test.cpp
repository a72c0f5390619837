// SPDX-License-Identifier: GPL-3.0-or-later
// Property writes that call an entry of the bound plug-in: which entry, with
// what, under which guard, and whether the client hears of the end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/testhost/test_window.h"
#include "tests/testplugin/server_fixture.h"

namespace {

namespace journal = plugin_journal;

// Checks the property writes that end in a plug-in call, using a table that gives each property
// its entry, argument kind, guard and notice. Each row runs as its own test with the guard met and
// again with no plug-in bound, while a loop over the guarded rows checks refusal. The remaining
// tests cover writes with further effects: logout, service choice, error codes in notices and
// writes nested inside a waiting plug-in. The fixture's request blocks are counted after most
// writes, because a request must be freed whether it was served or refused.
enum class Arg { kText, kNone, kValue };
// What the write demands of the line: kLineAvailable means connected with no capture running.
enum class Needs { kNothing, kConnected, kLineAvailable };

// One property write and its expected effects; notice says whether a completion notice is posted
// to the client.
struct PluginRow {
    uint16_t wProp;
    const char* entry;
    Arg arg;
    Needs needs;
    bool notice;
};

// A new row joins the parameterised tests and, if it has a guard, the refusal loop. Some entries
// are not named after their property, as with TrendSymbol for the price symbol, and NewsSymbol
// posts a notice although it has no guard.
const PluginRow kRows[] = {
    {TAZU_PROP_USERNAME, "Username", Arg::kText, Needs::kNothing, false},
    {TAZU_PROP_PASSWORD, "Password", Arg::kText, Needs::kNothing, false},
    {TAZU_PROP_PHONENUMBER, "PhoneNumber", Arg::kText, Needs::kNothing, false},
    {TAZU_PROP_LOGIN, "Login", Arg::kNone, Needs::kNothing, true},
    {TAZU_PROP_LOGOUT, "Logout", Arg::kNone, Needs::kNothing, true},
    {TAZU_PROP_MODEMINIT, "ModemInit", Arg::kText, Needs::kNothing, false},
    {TAZU_PROP_MODEMTERM, "ModemTerm", Arg::kText, Needs::kNothing, false},
    {TAZU_PROP_MODEMHANGUP, "ModemHangUp", Arg::kText, Needs::kNothing, false},
    {TAZU_PROP_NEWSNEXT, "NewsNext", Arg::kNone, Needs::kLineAvailable, false},
    {TAZU_PROP_MAILSENDTO, "MailSendTo", Arg::kText, Needs::kLineAvailable, false},
    {TAZU_PROP_MAILSENDSUBJ, "MailSendSubj", Arg::kText, Needs::kLineAvailable, false},
    {TAZU_PROP_MAILSENDMSG, "MailSendBody", Arg::kText, Needs::kLineAvailable, false},
    {TAZU_PROP_MAILSEND, "MailSend", Arg::kNone, Needs::kLineAvailable, true},
    {TAZU_PROP_NEWSSYMBOL, "NewsSymbol", Arg::kText, Needs::kNothing, true},
    {TAZU_PROP_PRICESYMBOL, "TrendSymbol", Arg::kText, Needs::kLineAvailable, false},
    {TAZU_PROP_PRICEDATESTART, "TrendStartDate", Arg::kText, Needs::kLineAvailable, false},
    {TAZU_PROP_PRICEDATEEND, "TrendEndDate", Arg::kText, Needs::kLineAvailable, false},
    {TAZU_PROP_PRICEPERIOD, "TrendPeriod", Arg::kValue, Needs::kNothing, false},
    {TAZU_PROP_PRICENEXT, "TrendNext", Arg::kNone, Needs::kLineAvailable, false},
    {TAZU_PROP_PRICEFETCH, "TrendFetch", Arg::kNone, Needs::kLineAvailable, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PluginRow; otherwise a failing row may be printed as raw bytes.
void PrintTo(const PluginRow& row, std::ostream* os) {
    *os << row.wProp << " " << row.entry;
}

// The two halves differ, so a value cut to 16 bits would arrive as 0x5678 and fail the comparison.
constexpr int32_t kValue = 0x12345678;

// Sends the row's write in the form its entry expects; rows without an argument send -1, which the
// tests do not look for in the call.
int32_t WriteRow(ServerFixture& server, const PluginRow& row) {
    if (row.arg == Arg::kText) return server.WriteText(row.wProp, "value of the row");
    return server.Write(row.wProp, row.arg == Arg::kValue ? kValue : -1);
}

class PluginRows : public ::testing::TestWithParam<PluginRow> {};

TEST_P(PluginRows, WhenTheGuardHoldsTheEntryRunsOnceWithTheRequestAndEverythingIsFreed) {
    const PluginRow& row = GetParam();
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    // Rows without a guard are left unconnected on purpose, which shows that they do not need the
    // line.
    if (row.needs != Needs::kNothing) server.Connect();
    server.TakeNotices();
    // Only calls made by the write itself may count, so the journal is emptied after the set-up.
    journal::Calls().clear();

    EXPECT_EQ(WriteRow(server, row), 0);

    // This has to stop the test on failure, because the record of the last call is dereferenced
    // below.
    ASSERT_EQ(journal::Count(row.entry), 1);
    const PluginCallRecord* call = journal::Last(row.entry);
    EXPECT_EQ(call->tazu, server.tazu());
    if (row.arg == Arg::kText) {
        EXPECT_EQ(call->text, "value of the row");
    }
    if (row.arg == Arg::kValue) {
        EXPECT_EQ(call->value, kValue);
    }
    EXPECT_EQ(server.TakeNotices().size(), row.notice ? 1u : 0u);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(GuardedPluginRows, WhenTheLineIsNeededButBusyOrClosedTheWriteIsRefusedSilently) {
    for (const PluginRow& row : kRows) {
        if (row.needs == Needs::kNothing) continue;
        // Each guarded row is refused in two ways: with the line closed, and with the line open
        // but taken by a capture.
        for (bool connected : {false, true}) {
            SCOPED_TRACE(std::string(row.entry) +
                         (connected ? ": capture running" : ": not connected"));
            ServerFixture server;
            ASSERT_TRUE(server.Bind());
            if (connected) {
                server.Connect();
                server.tazu()->bIsCapturing = 1;  // a capture waits for its strings
            }
            server.TakeNotices();
            journal::Calls().clear();

            // A refused write returns 0 just as a served one does, so only the journal and the
            // notices tell them apart.
            EXPECT_EQ(WriteRow(server, row), 0);

            EXPECT_EQ(journal::Count(row.entry), 0);
            EXPECT_TRUE(server.TakeNotices().empty());
            EXPECT_EQ(server.RequestBlocksInUse(), 0u);
            // Takes back the flag set by hand before the fixture is destroyed at the end of this
            // pass.
            server.tazu()->bIsCapturing = 0;
        }
    }
}

// The notice does not depend on an entry having run: a client waiting for the end of a write hears
// of it even with nothing bound.
TEST_P(PluginRows, WithNoPluginBoundNothingIsCalledAndAListedNoticeIsStillPosted) {
    const PluginRow& row = GetParam();
    ServerFixture server;
    if (row.needs != Needs::kNothing) server.Connect();
    server.TakeNotices();

    EXPECT_EQ(WriteRow(server, row), 0);

    EXPECT_EQ(journal::Count(row.entry), 0);
    EXPECT_EQ(server.TakeNotices().size(), row.notice ? 1u : 0u);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

// The entry name becomes part of the test name, so entries in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Writes, PluginRows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.entry); });

TEST(LogoutWrite, RunsLogoutThenEndsThePluginAndEmptiesTheBinding) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    journal::Calls().clear();
    server.Write(TAZU_PROP_LOGOUT, -1);
    // The order matters: Logout needs the plug-in alive, TermSvc ends it, and the library can go
    // only after both have returned.
    EXPECT_EQ(journal::Entries(), (std::vector<std::string>{"Logout", "TermSvc", "unload"}));
    EXPECT_EQ(server.tazu()->hSvcDLL, 0);
    EXPECT_EQ(+server.tazu()->lpfnLogin, nullptr);
    EXPECT_EQ(+server.tazu()->lpfnStockSymbol, nullptr);
}

TEST(NoticeCarriesLastError, TheCodeThePluginLeftTravelsZeroExtended) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    journal::Script().onCall = [](const std::string& entry, tagTAZU* t) {
        // 0xFFB0 is -80 in 16 bits; widened with zeros it reaches the client as 65456, whereas
        // sign extension would give -80.
        if (entry == "Login") t->lUserError = 0xFFB0;
    };
    server.TakeNotices();
    server.Write(TAZU_PROP_LOGIN, -1);
    EXPECT_EQ(server.TakeNotices(), std::vector<int32_t>{65456});
}

TEST(ServiceWrite, EachServiceNumberCallsItsEntryAndEveryWriteWhileConnectedIsAnswered) {
    // Only the low 16 bits choose the entry: 0x10003 has the low word 3 and calls NewsIntl. The
    // numbers 1, 6 and -1 have no entry, yet while connected they still get their notice.
    const struct {
        int32_t value;
        const char* entry;
    } services[] = {{0, "Stock"},         {2, "NewsNatl"},     {3, "NewsIntl"},
                    {4, "NewsEntertain"}, {5, "NewsBusiness"}, {0x10003, "NewsIntl"},
                    {1, nullptr},         {6, nullptr},        {-1, nullptr}};
    for (const auto& service : services) {
        SCOPED_TRACE(service.value);
        // A new server for each number keeps one service's effects out of the next case.
        ServerFixture server;
        ASSERT_TRUE(server.Bind());
        server.Connect();
        server.TakeNotices();
        journal::Calls().clear();
        EXPECT_EQ(server.Write(TAZU_PROP_SERVICE, service.value), 0);
        if (service.entry) {
            EXPECT_EQ(journal::Entries(), std::vector<std::string>{service.entry});
        } else {
            EXPECT_TRUE(journal::Calls().empty());
        }
        EXPECT_EQ(server.TakeNotices().size(), 1u);
        EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    }
}

TEST(ServiceWrite, WhileNotConnectedNothingIsCalledOrPosted) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.TakeNotices();
    journal::Calls().clear();
    server.Write(TAZU_PROP_SERVICE, 0);
    EXPECT_TRUE(journal::Calls().empty());
    // Unlike a number without an entry, a closed line also suppresses the notice.
    EXPECT_TRUE(server.TakeNotices().empty());
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(UsernameWrite, IsRefusedWhileItsEntryIsNotBound) {
    ServerFixture server;
    // No plug-in was bound, so the entry is empty; the request block must still be freed.
    server.WriteText(TAZU_PROP_USERNAME, "76543,210");
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    EXPECT_TRUE(server.TakeNotices().empty());
}

TEST(NestedWrites, AWriteArrivingDuringAPluginsWaitIsServedAtOnceWithTheGuardOfThatMoment) {
    ScaledClock clock{10};  // the capture's second of time-out passes in a tenth
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.Connect();
    // While Login waits in a capture, the client's next writes arrive.
    journal::Script().onCall = [&server](const std::string& entry, tagTAZU* t) {
        // The nested Username write calls this script again, so without this test each nested call
        // would post more writes and start another capture.
        if (entry != "Login") return;
        // Both writes are queued before the capture starts and are dispatched by its wait, so they
        // run inside Login.
        PostMessage(server.hostWindow(), WM_SVRREQUEST, SVRREQ_SETPROP,
                    static_cast<LPARAM>(server.MakeTextRecord(TAZU_PROP_USERNAME, "nested user")));
        PostMessage(
            server.hostWindow(), WM_SVRREQUEST, SVRREQ_SETPROP,
            static_cast<LPARAM>(server.MakeTextRecord(TAZU_PROP_PRICESYMBOL, "nested symbol")));
        t->dwMaxTime = 1;
        char expected[] = "never comes";
        char* list[] = {expected};
        // The awaited text never comes, so the wait lasts for the whole time-out, and the line
        // counts as busy throughout.
        STARTCAPTURE(t, list, 1);
    };
    server.Write(TAZU_PROP_LOGIN, -1);
    EXPECT_EQ(journal::Count("Username"), 1);     // no guard on the line: served
    EXPECT_EQ(journal::Count("TrendSymbol"), 0);  // the line was busy: refused
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    EXPECT_EQ(server.tazu()->lUserError, 0xFFFF);  // the capture timed out
}

}  // namespace
