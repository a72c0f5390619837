// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_update.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "tests/app_core/core_test_support.h"
#include "tests/app_core/scripted_control.h"

namespace {

using namespace moneta;
using moneta_test::ScriptedControl;

// Runs the online rate update against a scripted control that records every property written to it
// and answers with prepared quotes and host replies. The fixture fills a request and a default
// book; a test then ticks currencies, scripts the service's behaviour and lets the update write
// its setup, log in, fetch quotes and log off. The results are read from the returned book and
// outcome, the recorded writes, the status lines and the messages shown. Script and ticks must be
// in place before the update runs. The constants are slots in the book.
constexpr int kPounds = 1, kYen = 8, kLire = 7, kMarks = 4;

// Holds the state that a test and its update share: the control, the request, and the lists filled
// by the status and pause callbacks. Tests change the control and request first and read the lists
// after the run.
class RateUpdateTest : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The book must be loaded before the tags are derived from it and before it is copied into
        // the request.
        ASSERT_TRUE(StartUp(book));
        request.userId = "70000,100";
        request.phoneNumber = "5551234";
        request.password = "secret";
        request.logPath = "/state/connect.log";
        request.tags = CurrencyTags(book, 13);
        request.book = book;
        // Replies are keyed by the text that is sent: the user ID draws the password prompt, the
        // password draws the host's \"!\" prompt, and so does each of the four set commands below.
        // Only the scripted login needs them.
        control.AddReply("70000,100", "Password:");
        control.AddReply("secret", "Host ready\r\n!");
        for (const char* command :
             {"set brief off", "set clear off", "set terminal vt100", "set character ascii"})
            control.AddReply(command, "!");
    }
    void Tick(int slot) { request.ticked[slot] = true; }
    // The update works on a copy of the book; the test's book takes what it brought.
    UpdateOutcome RunUpdate() {
        // Copied again here because a test may have changed the book since SetUp, for example by
        // setting the dollar's rate to 1.55.
        request.book = book;
        RateUpdate update(control, request,
                          [this](const std::string& s) { statuses.push_back(s); });
        // Pauses are recorded instead of slept, so the modem delays cost no time and their lengths
        // can be compared.
        update.SetPauseFunction([this](int ms, bool) { pauses.push_back(ms); });
        // A small limit lets the tests with a silent operation end quickly.
        update.SetWaitLimit(200);
        if (cancelOn.size()) {
            control.onWrite = [&, this](const std::string& name) {
                if (name == cancelOn) {
                    control.onWrite = nullptr;
                    update.Cancel();
                }
            };
        }
        // The line and log-on settings have to reach the control before Run starts to connect.
        update.WriteSetup();
        UpdateOutcome outcome = update.Run();
        // Taken over after failed runs too, so a check that a rate stayed the same looks at the
        // book the update handed back.
        book = outcome.book;
        return outcome;
    }
    bool Wrote(const std::string& name) const {
        for (const auto& w : control.writes)
            if (w.name == name) return true;
        return false;
    }
    bool StatusShown(const std::string& text) const {
        return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
    }

    // Stands in for the communication control: quotes are looked up by symbol without the scale
    // digit, and every write is kept in order with its name and value.
    ScriptedControl control;
    UpdateRequest request;
    std::vector<std::string> statuses;
    std::vector<int> pauses;
    std::string cancelOn;
};

TEST_F(RateUpdateTest, SetupWritesTheLineAndLogOnInOrder) {
    control.quotes["XRBP"] = 155.0f;
    Tick(kPounds);
    RunUpdate();
    const std::vector<std::string> names = control.Names();
    // Just the first eleven writes belong to the setup; the login and the quotes follow them and
    // are not compared here.
    const std::vector<std::string> setup(names.begin(), names.begin() + 11);
    EXPECT_EQ(setup, (std::vector<std::string>{"Provider", "ServerVisible", "LogFile", "BaudRate",
                                               "Timeout", "Parity", "ByteSize", "Username",
                                               "Password", "PhoneNumber", "Port"}));
    EXPECT_EQ(control.Values("Provider"), std::vector<std::string>{"CIS.DLL"});
    // The control gets the speed as the decimal text of a code: 0xFF16 is written as 65302, which
    // is the code for 9600 in the baud table below.
    EXPECT_EQ(control.Values("BaudRate"), std::vector<std::string>{std::to_string(0xFF16)});
    EXPECT_EQ(control.Values("Timeout"), std::vector<std::string>{"60"});
    EXPECT_EQ(control.Values("Parity"), std::vector<std::string>{"2"});
    EXPECT_EQ(control.Values("ByteSize"), std::vector<std::string>{"7"});
    EXPECT_EQ(control.Values("Port"), std::vector<std::string>{"1"});
    EXPECT_EQ(control.Values("LogFile"), std::vector<std::string>{"/state/connect.log"});
}

TEST_F(RateUpdateTest, NoLogFileIsNamedWhenTheBoxIsNotTicked) {
    // The request asks for a log file by default, as the test before shows, so it has to be turned
    // off here.
    request.logFile = false;
    RunUpdate();
    EXPECT_FALSE(Wrote("LogFile"));
}

TEST_F(RateUpdateTest, BaudTextsBecomeRateCodes) {
    struct Case {
        const char* text;
        unsigned code;
        bool message;
    };
    // A speed outside the table, like 28800 or an empty text, falls back to the code for 2400 and
    // shows one message that quotes the text as it was entered.
    const Case cases[] = {{"2400", 0xFF14, false},  {"9600", 0xFF16, false},
                          {"14400", 0xFF17, false}, {"19200", 0xFF18, false},
                          {"38400", 0xFF1B, false}, {"56000", 0xFF1F, false},
                          {"28800", 0xFF14, true},  {"", 0xFF14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new control for each speed keeps the list of BaudRate writes at one entry.
        ScriptedControl fresh;
        messages.clear();
        request.baudText = c.text;
        // The update is built without a status callback, so it must cope with having nobody to
        // report to.
        RateUpdate update(fresh, request, nullptr);
        update.WriteSetup();
        EXPECT_EQ(fresh.Values("BaudRate"), std::vector<std::string>{std::to_string(c.code)});
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages[0].text, "Baud rate of " + std::string(c.text) +
                                            " not supported. Resetting to 2400 baud.");
        }
    }
}

TEST_F(RateUpdateTest, PoundsAt155BecomeTheirRateAgainstTheDollar) {
    // 155 is the price of one pound in cents. With the divisor 100 from the ticker's last digit,
    // the rate is 100 / 155 = 0.645161 pounds per dollar.
    control.quotes["XRBP"] = 155.0f;
    Tick(kPounds);
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_TRUE(outcome.AllUpdated());
    EXPECT_NEAR(book[kPounds].Rate, 100.0 / 155.0, 1e-6);
    EXPECT_DOUBLE_EQ(book[13].Rate, 1);
    // The status line shows four decimals while the book keeps the finer value.
    EXPECT_TRUE(StatusShown("British Pounds: 0.6452"));
    EXPECT_EQ(control.Values("StockSymbol"), std::vector<std::string>{"XRBP"});
    EXPECT_EQ(control.Values("ModemInit"), std::vector<std::string>{"ATZ"});
    EXPECT_EQ(control.Names().back(), "Logout");
    EXPECT_TRUE(messages.empty());
}

TEST_F(RateUpdateTest, RelativePoundsAreFetchedThroughTheDollarRowFirst) {
    book[13].Rate = 1.55;  // dollars per pound, as the table holds them
    request.tags = CurrencyTags(book, kPounds);
    // With pounds as the relative currency the pound's ticker moves to the dollar row, and the
    // pound's own row stays empty because its rate against itself needs no quote.
    ASSERT_EQ(request.tags[13], "XRBP2");
    ASSERT_EQ(request.tags[kPounds], "");
    // 160 / 100 gives 1.6 dollars per pound. The yen quote of 93 gives 10000 / 93 = 107.527 yen
    // per dollar, and times 1.6 that is 172.043 yen per pound.
    control.quotes["XRBP"] = 160.0f;
    control.quotes["XJY "] = 93.0f;
    Tick(13);
    Tick(kYen);
    RunUpdate();
    // The dollar row is asked first although slot 13 comes after slot 8, because the yen's rate is
    // multiplied by the dollar's new one.
    EXPECT_EQ(control.Values("StockSymbol"), (std::vector<std::string>{"XRBP", "XJY "}));
    EXPECT_NEAR(book[13].Rate, 1.6, 1e-6);
    EXPECT_NEAR(book[kYen].Rate, 10000.0 / 93.0 * 1.6, 1e-3);
    EXPECT_TRUE(StatusShown("US Dollars: 1.6"));
}

TEST_F(RateUpdateTest, QuotesThatCannotBeRatesLeaveTheirCurrenciesAlone) {
    struct Case {
        const char* what;
        QVariant quote;  // invalid: the symbol is unknown to the service
    };
    const Case cases[] = {{"zero quote", QVariant(0.0f)},
                          {"negative quote", QVariant(-3.0f)},
                          {"not a number", QVariant(std::nanf(""))},
                          {"text that is no number", QVariant(QStringLiteral("Not Available."))},
                          {"unknown symbol", QVariant()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round put new rates into the book, so it is loaded again before the next
        // one.
        LoadCurrencies(book);
        // Clears the recorded writes and the quotes. The log-on replies from SetUp go as well,
        // which does not matter here because the plug-in login does not use them.
        control = ScriptedControl();
        control.quotes["XRBP"] = 155.0f;
        // An invalid value means that the symbol gets no entry, so the service does not know it.
        if (c.quote.isValid()) control.quotes["XRGM"] = c.quote;
        control.quotes["XJY "] = 93.0f;
        request.ticked = {};
        Tick(kPounds);
        // The marks sit between two good currencies in slot order, so the round shows that a bad
        // quote stops neither the one before nor the one after it.
        Tick(kMarks);
        Tick(kYen);
        const double marksBefore = book[kMarks].Rate;
        const UpdateOutcome outcome = RunUpdate();
        EXPECT_FALSE(outcome.AllUpdated());
        // A quote that cannot be used is a problem of one currency and must not be mistaken for a
        // lost line, which would end the update.
        EXPECT_FALSE(outcome.lineLost);
        EXPECT_DOUBLE_EQ(book[kMarks].Rate, marksBefore);
        EXPECT_TRUE(outcome.results[kPounds].updated);
        EXPECT_TRUE(outcome.results[kYen].updated);
        EXPECT_NEAR(book[kYen].Rate, 10000.0 / 93.0, 1e-6);
        const std::string message = UpdateProblemsMessage(outcome);
        EXPECT_NE(message.find("German DEM - "), std::string::npos) << message;
        // The message lists the failed currencies alone; a currency that was updated has no place
        // in it.
        EXPECT_EQ(message.find("British Pounds"), std::string::npos);
    }
}

TEST_F(RateUpdateTest, AFailedQuoteDoesNotTakeThePreviousCurrencysQuote) {
    // The service keeps the last quote after a failure; the reset error and the
    // check of LastError keep it from becoming the next currency's rate.
    control.quotes["XRBP"] = 155.0f;
    Tick(kPounds);
    // No quote is prepared for the marks, so this request fails right after the good one for
    // pounds.
    Tick(kMarks);
    const double marksBefore = book[kMarks].Rate;
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_DOUBLE_EQ(book[kMarks].Rate, marksBefore);
    EXPECT_FALSE(outcome.results[kMarks].updated);
    // One reset goes with each of the two quotes. Without it an old error could be taken for the
    // result of the next request.
    EXPECT_EQ(control.Values("ResetError").size(), 2u);
}

TEST_F(RateUpdateTest, HostLostAfterTwoQuotesEndsTheUpdateAndChangesNothingMore) {
    control.quotes = {{"XRBP", 155.0f}, {"XRGM", 66.0f}, {"XRIL", 6.25f}, {"XJY ", 93.0f}};
    // The third request, for lire, is still sent and finds the line gone; yen is then never asked.
    // Both get the same reason in the message, while pounds and marks keep the rates that came in
    // before the loss.
    control.loseHostAfterQuotes = 2;
    for (int slot : {kPounds, kMarks, kLire, kYen}) Tick(slot);
    const double lireBefore = book[kLire].Rate, yenBefore = book[kYen].Rate;
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_TRUE(outcome.lineLost);
    EXPECT_TRUE(outcome.results[kPounds].updated);
    EXPECT_TRUE(outcome.results[kMarks].updated);
    EXPECT_DOUBLE_EQ(book[kLire].Rate, lireBefore);
    EXPECT_DOUBLE_EQ(book[kYen].Rate, yenBefore);
    EXPECT_EQ(control.Values("StockSymbol"), (std::vector<std::string>{"XRBP", "XRGM", "XRIL"}));
    const std::string message = UpdateProblemsMessage(outcome);
    // The loss is told first, ahead of the list of currencies, hence the search for it at position
    // 0.
    EXPECT_EQ(message.rfind("The connection to CompuServe was lost", 0), 0u) << message;
    EXPECT_NE(message.find("Italian Lire - the connection was lost"), std::string::npos);
    EXPECT_NE(message.find("Japanese Yen - the connection was lost"), std::string::npos);
}

TEST_F(RateUpdateTest, APluginThatSawTheCarrierDropEndsTheUpdate) {
    // The plug-in reports the dropped carrier as its own code (-87), not as a
    // closed server: no later quote is asked on a line that is gone.
    control.quotes = {{"XRBP", 155.0f}, {"XJY ", 93.0f}};
    // The control reports errors as unsigned 16-bit numbers: 65449 - 65536 = -87.
    control.unknownSymbolError = 65449;  // -87
    // The order of ticking has no effect. Quotes are asked in slot order, so pounds succeed, marks
    // meet the error and yen is left out.
    for (int slot : {kMarks, kPounds, kYen}) Tick(slot);
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_TRUE(outcome.lineLost);
    EXPECT_TRUE(outcome.results[kPounds].updated);
    EXPECT_EQ(control.Values("StockSymbol"), (std::vector<std::string>{"XRBP", "XRGM"}));
    EXPECT_EQ(outcome.results[kMarks].reason, "the connection was lost");
    EXPECT_EQ(outcome.results[kYen].reason, "the connection was lost");
}

TEST_F(RateUpdateTest, AnUnknownSymbolIsNamedAsSuch) {
    control.quotes = {{"XRBP", 155.0f}};
    // 65448 - 65536 = -88. One number away from the dropped carrier, this code concerns a single
    // symbol and must not end the update.
    control.unknownSymbolError = 65448;  // -88
    Tick(kMarks);
    Tick(kPounds);
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_FALSE(outcome.lineLost);
    EXPECT_TRUE(outcome.results[kPounds].updated);
    EXPECT_EQ(outcome.results[kMarks].reason, "the service does not know the symbol");
}

TEST_F(RateUpdateTest, AQuoteThatNeverCompletesCountsAsALostLine) {
    control.quotes = {{"XRBP", 155.0f}, {"XJY ", 93.0f}};
    // The quote request is written but its completion never arrives, so only the wait limit ends
    // it. The prepared 155 must then not be used.
    control.silentOperations = {"StockSymbol"};
    Tick(kPounds);
    Tick(kYen);
    const double poundsBefore = book[kPounds].Rate;
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_TRUE(outcome.lineLost);
    EXPECT_DOUBLE_EQ(book[kPounds].Rate, poundsBefore);
    EXPECT_EQ(control.Values("StockSymbol").size(), 1u);
    // After a wait that ran out no further quote is sent, and the currencies still waiting get the
    // same reason as after a real loss.
    EXPECT_EQ(outcome.results[kYen].reason, "the connection was lost");
}

TEST_F(RateUpdateTest, FailedDollarQuoteLeavesTheRatesThatDependOnIt) {
    request.tags = CurrencyTags(book, kPounds);
    control.quotes["XJY "] = 93.0f;  // the pound's own quote is missing
    // The dollar row carries the pound's ticker here, so the missing XRBP quote fails this row and
    // takes away the factor the yen needs.
    Tick(13);
    Tick(kYen);
    const double yenBefore = book[kYen].Rate, dollarBefore = book[13].Rate;
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_DOUBLE_EQ(book[13].Rate, dollarBefore);
    EXPECT_DOUBLE_EQ(book[kYen].Rate, yenBefore);
    // Even a good yen quote cannot be turned into yen per pound without the new dollar rate;
    // combining it with the old one would mix two days' values.
    EXPECT_EQ(outcome.results[kYen].reason, "the quote of the relative currency did not come in");
}

TEST_F(RateUpdateTest, FailedPluginLoginShowsBothMessagesAndDoesNotLogOff) {
    // 65456 - 65536 = -80, the number expected in the outcome and in the title of the message.
    control.loginError = 65456;
    Tick(kPounds);
    const double before = book[kPounds].Rate;
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_TRUE(outcome.loginFailed);
    EXPECT_EQ(outcome.lastError, -80);
    // The first message reports the error and the second suggests the scripted login, which makes
    // sense only because this run used the plug-in's.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Error: -80");
    EXPECT_EQ(messages[0].text.rfind("Modem not responding/Login Failed.\n\n", 0), 0u);
    EXPECT_NE(messages[1].text.find("'Use scripting to login'"), std::string::npos);
    // A login that failed leaves no session to end, so neither a log-off nor a quote may be
    // written.
    EXPECT_FALSE(Wrote("Logout"));
    EXPECT_FALSE(Wrote("StockSymbol"));
    EXPECT_DOUBLE_EQ(book[kPounds].Rate, before);
}

TEST_F(RateUpdateTest, ScriptedLoginTalksToTheHostStepByStep) {
    request.scripting = true;
    // These two options shape the modem lines: silence adds ATM0 after the reset, and pulse
    // dialing makes the dial command ATDP.
    request.silenceModem = true;
    request.pulseDialing = true;
    control.quotes["XRBP"] = 155.0f;
    Tick(kPounds);
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_FALSE(outcome.loginFailed) << outcome.loginError;
    // Each line ends in a carriage return. The empty one after the dial calls up the host's
    // prompt; then come the service name, the user ID, the password and the four set commands. The
    // order matters, since each line answers what the host sent before.
    EXPECT_EQ(
        control.Values("PassThru"),
        (std::vector<std::string>{"ATZ\r", "ATM0\r", "ATDP5551234\r", "\r", "CIS\r", "70000,100\r",
                                  "secret\r", "set brief off\r", "set clear off\r",
                                  "set terminal vt100\r", "set character ascii\r"}));
    // The 3000 is the default time to settle after the connect, which the next test replaces with
    // 40. The 500 stays the same in both.
    EXPECT_EQ(pauses, (std::vector<int>{3000, 500}));
    // The whole list is compared, so an added, missing or moved status line fails the test. \"set
    // brief off\" is sent without a line of its own.
    const std::vector<std::string> expectedStatuses = {"Initializing Modem",
                                                       "Connecting to Service",
                                                       "Modem Initialized",
                                                       "Dialing...",
                                                       "Connected, initiating login...",
                                                       "Sending User ID",
                                                       "Sending User Password",
                                                       "Login and password authenticated",
                                                       "Set clear off",
                                                       "Set terminal vt100",
                                                       "Set character ASCII",
                                                       "Entering MicroQuote Interface",
                                                       "Login successful, obtaining rate(s)",
                                                       "British Pounds: 0.6452",
                                                       "Logging off host, please wait..."};
    EXPECT_EQ(statuses, expectedStatuses);
    EXPECT_EQ(control.Values("Block"), (std::vector<std::string>{"true", "false", "false"}));
    EXPECT_EQ(control.Values("Connect"), std::vector<std::string>{"true"});
    EXPECT_EQ(control.Values("Service"), std::vector<std::string>{"0"});
    // Scripting opens the port through Connect and talks to the host itself; starting the
    // plug-in's login as well would log on twice.
    EXPECT_FALSE(Wrote("Login"));
    EXPECT_NEAR(book[kPounds].Rate, 100.0 / 155.0, 1e-6);
}

TEST_F(RateUpdateTest, ScriptedLoginWaitsTheConfiguredTimeAfterConnect) {
    request.scripting = true;
    request.connectSettleMs = 40;
    control.quotes["XRBP"] = 155.0f;
    Tick(kPounds);
    const UpdateOutcome outcome = RunUpdate();
    EXPECT_FALSE(outcome.loginFailed) << outcome.loginError;
    EXPECT_EQ(pauses, (std::vector<int>{40, 500}));
}

TEST_F(RateUpdateTest, ScriptedLoginFailuresNameWhatWentWrong) {
    struct Case {
        const char* what;
        std::function<void(ScriptedControl&)> host;
        std::string error;
        bool marksLastError = true;  // the failures from the dial on write -1 to LastError
    };
    // Each case starts from a host that cooperates and spoils one step, in the order of the login:
    // port, dial, host prompt, user ID, password.
    const Case cases[] = {
        {"port that cannot be opened", [](ScriptedControl& c) { c.connectError = 65456; },
         "The port could not be opened", false},
        {"busy", [](ScriptedControl& c) { c.dialReply = "BUSY"; }, "BUSY"},
        {"no carrier", [](ScriptedControl& c) { c.dialReply = "NO CARRIER"; }, "NO CARRIER"},
        {"no dial tone", [](ScriptedControl& c) { c.dialReply = "NO DIALTONE"; }, "NO DIALTONE"},
        {"silence after the dial", [](ScriptedControl& c) { c.dialReply = ""; },
         "Timed out or other error"},
        {"no host prompt", [](ScriptedControl& c) { c.AddReply("", "Welcome"); },
         "Timed out or other error"},
        {"bad user ID",
         [](ScriptedControl& c) {
             // SetUp already prepared a reply to this user ID; the case relies on the later one
             // being used.
             c.AddReply("70000,100", "?? LOGISX - Illegal syntax - try again");
         },
         "Bad User ID"},
        {"bad password", [](ScriptedControl& c) { c.AddReply("secret", "Password:"); },
         "Incorrect Password"},
        {"silence after the password", [](ScriptedControl& c) { c.AddReply("secret", ""); },
         "Timed out or other error, verify password"},
    };
    request.scripting = true;
    Tick(kPounds);
    // Copied before the loop, while the control holds the good replies and no writes.
    const ScriptedControl cooperative = control;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Working on a copy keeps one case's spoiled reply and recorded writes out of the next.
        ScriptedControl fresh = cooperative;
        c.host(fresh);
        control = fresh;
        messages.clear();
        const UpdateOutcome outcome = RunUpdate();
        EXPECT_TRUE(outcome.loginFailed);
        EXPECT_EQ(outcome.loginError, c.error);
        ASSERT_EQ(messages.size(), 1u);  // no hint about scripting: it was used
        EXPECT_EQ(messages[0].text.rfind("ERROR REPORTED: " + c.error + "\n\n", 0), 0u);
        // The update itself writes -1 here to mark a failed login. A port that cannot be opened
        // has already left its own error, so nothing is written over it.
        EXPECT_EQ(control.Values("LastError"),
                  c.marksLastError ? std::vector<std::string>{"-1"} : std::vector<std::string>{});
        EXPECT_FALSE(Wrote("StockSymbol"));
        EXPECT_FALSE(Wrote("Logout"));
    }
}

TEST_F(RateUpdateTest, CancelDuringTheDialHangsUpAndFetchesNothing) {
    request.scripting = true;
    control.quotes["XRBP"] = 155.0f;
    Tick(kPounds);
    cancelOn = "PassThru";  // the first line sent is the modem reset; the dial follows
    control.onWrite = nullptr;
    int passThrus = 0;
    // Built here and not through RunUpdate, because the hook has to count the writes and reach
    // this object to cancel it.
    RateUpdate update(control, request, [this](const std::string& s) { statuses.push_back(s); });
    update.SetPauseFunction([](int, bool) {});
    control.onWrite = [&](const std::string& name) {
        // Cancel is called from within a write, while Run is still busy with the login, so the
        // update must notice the request between its own steps.
        if (name == "PassThru" && ++passThrus == 3) update.Cancel();
    };
    update.WriteSetup();
    const UpdateOutcome outcome = update.Run();
    EXPECT_TRUE(outcome.cancelled);
    // A cancelled login is not a failed one: no error is set and no message is shown.
    EXPECT_FALSE(outcome.loginFailed);
    // The modem is told to hang up, and unlike after a failed login the log-off is still written
    // as the last step.
    EXPECT_EQ(control.Values("ModemCommand"), std::vector<std::string>{"ATH"});
    EXPECT_FALSE(Wrote("StockSymbol"));
    EXPECT_TRUE(StatusShown("Cancel request acknowledged."));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(control.Names().back(), "Logout");
}

TEST_F(RateUpdateTest, CancelDuringTheQuotesKeepsTheRatesFetchedSoFar) {
    control.quotes = {{"XRBP", 155.0f}, {"XRGM", 66.0f}, {"XJY ", 93.0f}};
    Tick(kPounds);
    Tick(kMarks);
    Tick(kYen);
    const double yenBefore = book[kYen].Rate;
    RateUpdate update(control, request, nullptr);
    int quotes = 0;
    control.onWrite = [&](const std::string& name) {
        // The second quote is the one for marks. Its value of 66 is prepared, but the cancel comes
        // during the request, so the result must be dropped.
        if (name == "StockSymbol" && ++quotes == 2) update.Cancel();
    };
    update.SetWaitLimit(200);
    // Run is called without WriteSetup; the scripted control needs no line settings to answer.
    const UpdateOutcome outcome = update.Run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.results[kPounds].updated);
    EXPECT_FALSE(outcome.results[kMarks].updated);
    EXPECT_DOUBLE_EQ(book[kYen].Rate, yenBefore);
    // Pounds and marks were asked; yen was still waiting and must not be requested after the
    // cancel.
    EXPECT_EQ(control.Values("StockSymbol").size(), 2u);
}

TEST_F(RateUpdateTest, WaitForCompletionWaitsForTheEventAndNotLonger) {
    RateUpdate update(control, request, nullptr);
    update.SetWaitLimit(50);
    // No currency is ticked, so the run goes from login straight to log-off, and it is the log-off
    // that never reports completion. The wait limit of 50 has to end the wait, or Run would not
    // return.
    control.silentOperations = {"Logout"};
    const UpdateOutcome outcome = update.Run();  // login completes; the log-off never does
    // A log-off that runs out of time must not turn the successful login into a failed one.
    EXPECT_FALSE(outcome.loginFailed);
    EXPECT_EQ(control.Names().back(), "Logout");
}

}  // namespace
