// SPDX-License-Identifier: GPL-3.0-or-later
// moneta --update in-process, with a scripted control in place of the real one.
#include "app/update_cli/update_command.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/history_rows.h"
#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "app/history/history_book.h"
#include "app/history/history_rates.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "tests/app_core/core_test_support.h"
#include "tests/app_core/scripted_control.h"
#include "tests/support/environment_guard.h"

namespace {

using namespace moneta;
using moneta_test::ScriptedControl;

// Runs the update command inside the test process and checks its exit status, its two output
// streams and the settings it leaves. SetUp ties COM1 to a pseudo-terminal, pins today to 22
// December 2026 and prepares a login script with two quotes. A test changes settings or script
// first and then calls Run, which saves the settings and starts the command. The factory gives the
// command a copy of the script, and what that control was sent reaches the fixture when the
// control is destroyed.
class UpdateCommand : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Both folders lie below the test's own directory, so state and history kept under the XDG
        // paths do not mix with the user's.
        env_.Set("XDG_STATE_HOME", (winDir() + "/state").c_str());
        env_.Set("XDG_DATA_HOME", (winDir() + "/data").c_str());
        // The slave end is a real terminal device whose name can stand for COM1. Both ends stay
        // open until TearDown, so the device exists for the whole run.
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        WriteProfileString("ports", "COM1", ttyname(slave_));
        SetTodaySource([] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 22}; });
        settings.userId = "70000,100";
        settings.phoneNumber = "5551234";
        settings.rememberPassword = true;
        settings.password = "secret";
        // The expected rates follow from these quotes: 100 / 155 = 0.6452 pounds and 10000 / 93 =
        // 107.5269 yen to the dollar. The keys are four characters long, so the blank in "XJY "
        // belongs to the symbol.
        script.quotes = {{"XRBP", 155.0f}, {"XJY ", 93.0f}};
        // The replies follow the login dialogue: the user ID is answered by the password prompt,
        // and the password and each set command by "!".
        script.AddReply("70000,100", "Password:");
        script.AddReply("secret", "!");
        for (const char* command :
             {"set brief off", "set clear off", "set terminal vt100", "set character ascii"})
            script.AddReply(command, "!");
        // The script is copied when the command asks for its control, so changes a test makes
        // before Run take effect, and the control works on its own copy.
        SetOnlineControlFactory([this](QObject*, std::string*) {
            auto control = std::make_unique<Recorded>(script, *this);
            return std::unique_ptr<OnlineControl>(std::move(control));
        });
    }
    void TearDown() override {
        // The installed factory holds a pointer to this fixture, so it has to be dropped before
        // the fixture is destroyed.
        SetOnlineControlFactory({});
        close(master_);
        close(slave_);
        CoreTest::TearDown();
    }
    int Run(std::vector<std::string> args, const std::string& input = "") {
        StartUp(book);
        // The command gets only arguments and streams, so the test's settings have to reach it
        // through the file. The password is saved under the installation's key from the state
        // directory set in SetUp.
        SaveComSettings(settings, book.file, *InstallationScrambleKey(StateDirectory()));
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = RunUpdateCommand(args, in, out, err);
        output = out.str();
        errors = err.str();
        return status;
    }
    std::string StoredRate(int slot) {
        // Returns the text as it is stored, which has no leading zero: ".65" where the printed
        // list says 0.65.
        return GetSetting(book.file, CurrencySection(slot), "Rate");
    }
    // Keeps repeated writes and their order, so a test can check how often a property was set as
    // well as to what.
    std::vector<std::string> Values(const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& w : written)
            if (w.name == name) values.push_back(w.value.toString().toStdString());
        return values;
    }

    ComSettings settings;
    ScriptedControl script;
    // Filled only when a control is destroyed; it stays empty when the command ends before
    // creating one.
    std::vector<ScriptedControl::Written> written;
    std::string output, errors;

  private:
    class Recorded : public ScriptedControl {
      public:
        Recorded(const ScriptedControl& s, UpdateCommand& test) : ScriptedControl(s), test_(test) {}
        // The command owns the control and the test never sees it, so the writes are copied out at
        // the last moment they exist. A second control in the same test would replace the writes
        // of the first.
        ~Recorded() override { test_.written = writes; }

      private:
        UpdateCommand& test_;
    };
    EnvironmentGuard env_;
    int master_ = -1, slave_ = -1;
};

TEST_F(UpdateCommand, FetchesPrintsAndSavesWithTodaysDate) {
    EXPECT_EQ(Run({"--currencies", "1,8"}), kUpdateExitDone) << errors;
    EXPECT_EQ(output,
              "British Pounds - from 0.65 to 0.6452\nJapanese Yen - from 107.01 to 107.5269\n");
    EXPECT_EQ(StoredRate(1), ".6452");
    EXPECT_EQ(StoredRate(8), "107.5269");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "22 December 2026");
    EXPECT_EQ(Values("Password"), std::vector<std::string>{"secret"});
    EXPECT_EQ(errors, "");
}

TEST_F(UpdateCommand, FetchedRatesGoIntoTheHistoryAsTheModemsOfToday) {
    SetHistorySaver(SaveWithHistory);
    EXPECT_EQ(Run({"--currencies", "1,8"}), kUpdateExitDone) << errors;
    // The saver is set outside the fixture and TearDown does not clear it, so it is removed here
    // to keep later tests from writing a history.
    SetHistorySaver({});
    std::string notice;
    auto opened = HistoryStore::Open(HistoryStore::DefaultPath(), notice);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<HistoryStore>>(opened));
    auto rates = RatesOnDay(*std::get<std::unique_ptr<HistoryStore>>(opened), "2026-12-22", "USD",
                            {"GBP", "JPY"});
    auto& found = std::get<std::map<std::string, HistoricRate>>(rates);
    ASSERT_EQ(found.size(), 2u);
    // An exact comparison holds because the history has the rate rounded to four decimals, not the
    // quotient 0.645161...
    EXPECT_EQ(found["GBP"].value, 0.6452);
    EXPECT_EQ(found["GBP"].source, "modem");
    EXPECT_EQ(found["JPY"].day, "2026-12-22");
    // The rates stored before the update are the history of their own day.
    auto before =
        RatesOnDay(*std::get<std::unique_ptr<HistoryStore>>(opened), "2026-12-21", "USD", {"GBP"});
    auto& stored = std::get<std::map<std::string, HistoricRate>>(before);
    EXPECT_EQ(stored["GBP"].value, 0.65);
}

TEST_F(UpdateCommand, AllMeansEveryCurrencyWithATicker) {
    // The script has quotes for only two of the symbols, so the status is not checked; the test is
    // about which symbols are asked for.
    Run({});
    const std::vector<std::string> symbols = Values("StockSymbol");
    // Of the 14 slots, 0 to 13, slot 12 has no ticker and slot 13 is the relative currency's own,
    // which leaves 12.
    EXPECT_EQ(symbols.size(), 12u);
    EXPECT_EQ(symbols.front(), "EDA ");
}

TEST_F(UpdateCommand, DryRunSavesNothing) {
    EXPECT_EQ(Run({"--currencies=1", "--dry-run"}), kUpdateExitDone);
    // The list is the same as in a real run; only the file, checked next, shows the difference.
    EXPECT_EQ(output, "British Pounds - from 0.65 to 0.6452\n");
    EXPECT_EQ(StoredRate(1), ".65");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "4 April 96");
}

TEST_F(UpdateCommand, PasswordFromStandardInputAndTimeoutForThisRun) {
    // With this off the saved settings give the command no password, so "secret" cannot stand in
    // for the typed one.
    settings.rememberPassword = false;
    EXPECT_EQ(Run({"--currencies", "1", "--password-stdin", "--timeout", "5"}, "typed\n"),
              kUpdateExitDone)
        << errors;
    // The line end of the input is not part of the password.
    EXPECT_EQ(Values("Password"), std::vector<std::string>{"typed"});
    EXPECT_EQ(Values("Timeout"), std::vector<std::string>{"5"});
    EXPECT_EQ(GetSetting(book.file, "Com", "TimeOut"), "1") << "the stored time-out stays";
}

TEST_F(UpdateCommand, NoPasswordAtAll) {
    settings.rememberPassword = false;
    EXPECT_EQ(Run({"--currencies", "1"}), kUpdateExitFailed);
    EXPECT_EQ(errors, "No password given. Login aborted.\n");
    // Without a password the command gives up before it writes anything to a control.
    EXPECT_TRUE(written.empty());
}

TEST_F(UpdateCommand, ScriptedLoginFailureIsReportedAndNothingChanges) {
    script.dialReply = "BUSY";
    EXPECT_EQ(Run({"--currencies", "1", "--scripted"}), kUpdateExitFailed);
    // rfind with position 0 matches only at the start, so the report has to open the error output.
    EXPECT_EQ(errors.rfind("ERROR REPORTED: BUSY\n\nModem not responding/Login Failed.", 0), 0u)
        << errors;
    // The hint about scripting would be pointless in a run that already has --scripted.
    EXPECT_EQ(errors.find("scripting. To use it"), std::string::npos);
    EXPECT_EQ(StoredRate(1), ".65");
    EXPECT_EQ(output, "");
}

TEST_F(UpdateCommand, RatesThatCameInAreSavedWhenALaterQuoteFails) {
    // Slot 1 is asked first and still has its quote; only the yen of slot 8 fails. The exit status
    // reports the failure although the pound rate is saved.
    script.quotes.erase("XJY ");
    EXPECT_EQ(Run({"--currencies", "1,8"}), kUpdateExitFailed);
    EXPECT_NE(errors.find("Japanese Yen: not updated, the service reported error"),
              std::string::npos)
        << errors;
    EXPECT_EQ(StoredRate(1), ".6452");
    EXPECT_EQ(StoredRate(8), "107.01");
}

TEST_F(UpdateCommand, LostHostEndsTheUpdateAndSavesWhatCameBefore) {
    // The line drops after the pound quote, so the yen request is the one that finds no host.
    script.loseHostAfterQuotes = 1;
    EXPECT_EQ(Run({"--currencies", "1,8"}), kUpdateExitFailed);
    EXPECT_NE(errors.find("Japanese Yen: not updated, the connection was lost"), std::string::npos)
        << errors;
    EXPECT_EQ(StoredRate(1), ".6452");
    EXPECT_EQ(StoredRate(8), "107.01");
}

TEST_F(UpdateCommand, ImplausibleRateIsRestoredAndCountsAsAFailure) {
    script.quotes["XRBP"] = 1.0f;  // 100 pounds to the dollar: more than 90 times 0.65
    EXPECT_EQ(Run({"--currencies", "1"}), kUpdateExitFailed);
    EXPECT_NE(errors.find("British Pounds - from 0.65 to 100.0"), std::string::npos) << errors;
    EXPECT_EQ(StoredRate(1), ".65");
    // 100 is above 90 * 0.65 = 58.5, so the pound goes back to 0.65. Nothing then differs from the
    // stored rates, which is why standard output reports no change while the error output names
    // the refused rate.
    EXPECT_EQ(output, "No rate changes made.  All rates are current.\n");
}

TEST_F(UpdateCommand, InterruptCancelsHangsUpAndLogsOff) {
    // The symbol request gets no answer, so the command is still waiting for it when the signal
    // has to be noticed.
    script.silentOperations = {"StockSymbol"};
    script.onWrite = [](const std::string& name) {
        // The signal is raised in the test's own process. The command must have its handler in
        // place by now, or SIGINT would end the whole test program.
        if (name == "StockSymbol") raise(SIGINT);
    };
    // An interrupted run saves nothing and ends with the signal's status.
    EXPECT_EQ(Run({"--currencies", "1"}), kUpdateExitSignalBase + SIGINT);
    EXPECT_NE(errors.find("Interrupted (SIGINT): the update was cancelled and nothing was saved."),
              std::string::npos)
        << errors;
    // ATH is the modem's hang-up command, and it must be sent exactly once.
    EXPECT_EQ(Values("ModemCommand"), std::vector<std::string>{"ATH"});
    EXPECT_FALSE(Values("Logout").empty());
    EXPECT_EQ(StoredRate(1), ".65");
}

TEST_F(UpdateCommand, UsageErrors) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"unknown option", {"--fast"}},
        {"slot out of range", {"--currencies", "14"}},
        {"slot list with a gap", {"--currencies", "1,,2"}},
        {"no list", {"--currencies"}},
        {"negative time-out", {"--timeout", "-3"}},
        {"time-out that is no number", {"--timeout", "soon"}},
        {"password on the command line", {"--password", "secret"}},
        {"a currency without a ticker", {"--currencies", "12"}},
        {"the relative currency's own box", {"--currencies", "13"}},
    };
    // The cases share one fixture, and written is not cleared between them. It stays empty only if
    // no case gets as far as writing to a control.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.args), kUpdateExitUsage);
        EXPECT_FALSE(errors.empty());
        EXPECT_TRUE(written.empty());
    }
}

TEST_F(UpdateCommand, APortInUseStopsBeforeTheControl) {
    // Replaces the pseudo-terminal from SetUp with a path where no device exists, so the port
    // check fails before anything is written to a control.
    WriteProfileString("ports", "COM1", (winDir() + "/no-device").c_str());
    EXPECT_EQ(Run({"--currencies", "1"}), kUpdateExitFailed);
    EXPECT_NE(errors.find("COM1"), std::string::npos) << errors;
    EXPECT_TRUE(written.empty());
}

}  // namespace
