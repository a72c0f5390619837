// SPDX-License-Identifier: GPL-3.0-or-later
// The online update as a user runs it: the connection window, "Co&nnect", the
// call status window carrying the real client control, which starts the real
// host program; the engine binds the cis plug-in, which talks to modemsim on a
// pseudo-terminal. Message boxes are answered by a script; everything else is
// the real thing.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "app/call_status/frm_call_status.h"
#include "app/client_control/tazu_online_control.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/misreported.h"
#include "app/core/rate_update.h"
#include "app/core/settings_file.h"
#include "app/login/frm_login.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "tests/e2e_window/call_status_watch.h"
#include "tests/support/messagebox_script.h"
#include "tests/support/row_name.h"
#include "tests/support/scratch_settings.h"
#include "tests/support/service_line.h"
#include "tests/support/temp_session.h"
#include "tests/testhost/modemsim_process.h"

namespace moneta_test {
namespace {

using namespace moneta;

constexpr int kPounds = 1;
constexpr const char* kUser = "70000,100";
constexpr const char* kPassword = "s3cret-Pw";
constexpr const char* kPhone = "5551234";
// How long a host may take to end after its control went.
constexpr int kHostEndMs = 5000;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The statuses of list that appear in it in this order (others may lie between).
bool InOrder(const std::vector<std::string>& list, const std::vector<std::string>& wanted) {
    auto at = list.begin();
    for (const std::string& item : wanted) {
        at = std::find(at, list.end(), item);
        if (at == list.end()) return false;
        ++at;
    }
    return true;
}

// Waits until modemsim has obeyed a command line starting with start.
bool WaitForModemCommand(ModemSimProcess& modem, const std::string& start, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (modem.output().find("command: " + start) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        modem.WaitForLine("\x01", 20);  // takes in what it printed meanwhile
    }
    return true;
}

std::string Joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) text += "[" + item + "] ";
    return text;
}

class UpdateWindowTest : public ::testing::Test {
  protected:
    moneta::CurrencyBook book;
    void SetUp() override {
        dirs_.emplace("e2e-win");
        ASSERT_TRUE(dirs_->ok());
        WriteProfileString("Intl", "sDecimal", ".");
        WriteProfileString("Intl", "sThousand", ",");
        SetTodaySource([] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 22}; });
        book = {};
        StartUp(book);
        InstallTazuOnlineControl();
    }
    void TearDown() override {
        window_.reset();
        ExpectNoHostLeft();
        if (line_) {
            const pid_t modem = line_->pid();
            line_.reset();
            EXPECT_FALSE(ProcessRuns(modem)) << "modemsim outlived its test";
        }
        SetTodaySource({});
        book = {};
        dirs_.reset();
    }

    /// Starts modemsim's CompuServe with the test account; extra: its faults.
    void StartService(std::vector<std::string> extra = {},
                      std::vector<std::string> quotes = {"XRBP 155.00"}) {
        ServiceLineOptions options;
        options.user = kUser;
        options.password = kPassword;
        options.quotes = std::move(quotes);
        options.extra = std::move(extra);
        line_ = std::make_unique<ServiceLine>(options);
        ASSERT_TRUE(line_->ok()) << line_->error();
    }

    /// The connection window as the user finds it: account and access number
    /// stored in section "Com", the password typed, the currencies ticked.
    frmLogin& OpenWindow(bool scripting, const std::vector<int>& ticked = {kPounds},
                         const std::string& password = kPassword, const std::string& user = kUser) {
        WriteSetting("Com", "UserID", user, book.file);
        WriteSetting("Com", "Phone Number", kPhone, book.file);
        WriteSetting("Com", "Port", "1", book.file);
        WriteSetting("Com", "Scripting", scripting ? "-1" : "0", book.file);
        WriteSetting("Com", kConnectSettleKey, moneta_test::kQuickConnectSettleMs, book.file);
        window_ = std::make_unique<frmLogin>(book);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QTest::keyClicks(window_->txtPassword(), QString::fromStdString(password));
        for (int slot : ticked) window_->chkCurrency(slot)->click();
        return *window_;
    }

    /// The list offers 45 to 90 seconds; a case that waits for the time-out
    /// gets a shorter entry, which the update reads as it reads the list's own.
    void UseTimeout(int seconds) {
        QComboBox* list = window_->cboTimeOut();
        list->addItem(QString::number(seconds) + QStringLiteral(" seconds"));
        list->setCurrentIndex(list->count() - 1);
    }

    /// What a user had stored before: rates by slot, the relative currency and
    /// the "Baud" text of section "Com"; the table is then loaded from the file
    /// again, as at a start.
    void StoreBefore(const std::map<int, std::string>& rates, int relative, const char* baud) {
        for (const auto& [slot, rate] : rates)
            WriteSetting(CurrencySection(slot), "Rate", rate, book.file);
        if (relative != kUsDollarSlot)
            WriteSetting("Moneta", "Relative Currency", std::to_string(relative), book.file);
        if (baud) WriteSetting("Com", "Baud", baud, book.file);
        book = {};
        StartUp(book);
    }

    /// Presses "Co&nnect" and watches the call; the hosts seen meanwhile are kept.
    void Connect(CallStatusWatch& watch) {
        watch.OnTick([this, &watch, seen = size_t(0)](frmCallStatus&) mutable {
            // A look for the host on each new status, not on every tick.
            if (watch.statuses().size() == seen) return;
            seen = watch.statuses().size();
            for (pid_t host : SessionProcessesOf(BuiltBinary("tazu"))) hosts_.insert(host);
        });
        window_->cmdConnect()->click();
        EXPECT_TRUE(watch.sawWindow());
        EXPECT_TRUE(watch.cutTexts().empty()) << "cut off: " << Joined(watch.cutTexts());
    }

    std::string StoredRate(int slot) const {
        return GetSetting(book.file, CurrencySection(slot), "Rate");
    }
    std::string ConnectLog() const { return FileText(StateDirectory() + "/connect.log"); }

    /// Every host the tests' controls started has ended; one that has not is
    /// ended here (and the test fails), so none outlives the test.
    void ExpectNoHostLeft() {
        for (pid_t host : SessionProcessesOf(BuiltBinary("tazu"))) hosts_.insert(host);
        for (pid_t host : hosts_) {
            const bool ended = QTest::qWaitFor([&] { return !ProcessRuns(host); }, kHostEndMs);
            EXPECT_TRUE(ended) << "tazu " << host << " outlived its control";
            if (!ended) kill(host, SIGKILL);
        }
    }

    ScriptedMessageBoxes boxes_;
    std::unique_ptr<ServiceLine> line_;
    std::unique_ptr<frmLogin> window_;
    std::set<pid_t> hosts_;

  private:
    std::optional<ScratchSettingsDirs> dirs_;
};

// The login through the plug-in, and the same with the application's script:
// British Pounds at 155.00 become 0.6452 after the change list and the save.
struct LoginCase {
    const char* name;
    bool scripting;
    std::vector<std::string> statuses;  ///< shown in this order
};
// A failing row is named in the failure message, not dumped as bytes.
void PrintTo(const LoginCase& row, std::ostream* out) {
    *out << row.name;
}

class SuccessfulUpdate : public UpdateWindowTest,
                         public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SuccessfulUpdate, PoundsAt155AreSavedAfterTheChangeListAndTheSaveQuestion) {
    StartService();
    OpenWindow(GetParam().scripting);
    boxes_.Answer(IDYES);  // save the changes
    boxes_.Answer(IDYES);  // and today's date
    CallStatusWatch watch;
    int shots = 0;
    watch.OnStatus([&](const std::string& status, frmCallStatus& call) {
        if (status != "Connecting to Service" && status != "British Pounds: 0.6452") return;
        const std::string when = std::to_string(++shots) + ".png";
        SaveScreenshot(call, std::string("e2e_frmCallStatus_") + GetParam().name + when);
        SaveScreenshot(*window_, std::string("e2e_frmLogin_") + GetParam().name + when);
    });
    Connect(watch);

    EXPECT_EQ(watch.title(), "Connecting to CompuServe");
    EXPECT_TRUE(InOrder(watch.statuses(), GetParam().statuses)) << Joined(watch.statuses());
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 2u) << (shown.empty() ? "" : shown[0].text);
    EXPECT_EQ(shown[0].text, "British Pounds - from 0.65 to 0.6452\n\nSave these rate changes?");
    EXPECT_EQ(shown[0].title, "Changes Were Made");
    EXPECT_EQ(shown[1].title, "Date of Last Update");
    EXPECT_EQ(StoredRate(kPounds), ".6452");
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "22 December 2026");
    EXPECT_EQ(window_->result(), QDialog::Accepted);
    EXPECT_FALSE(hosts_.empty()) << "the call ran through a host of its own";
    const std::string log = ConnectLog();
    EXPECT_NE(log.find("XRBP"), std::string::npos) << "the line traffic is logged: " << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "never the password";
}

INSTANTIATE_TEST_SUITE_P(
    Login, SuccessfulUpdate,
    ::testing::Values(
        LoginCase{"plugin",
                  false,
                  {"Connecting to Service", "Login successful, obtaining rate(s)",
                   "British Pounds: 0.6452", "Logging off host, please wait..."}},
        LoginCase{"script",
                  true,
                  {"Modem Initialized", "Dialing...", "Connected, initiating login...",
                   "Sending User ID", "Sending User Password", "Login and password authenticated",
                   "Entering MicroQuote Interface", "Login successful, obtaining rate(s)",
                   "British Pounds: 0.6452", "Logging off host, please wait..."}}),
    [](const auto& info) { return RowName(info.index, info.param.name); });

// A box the update shows, and what the user answers.
struct ExpectedBox {
    std::string title;
    std::string text;
    int answer;
};

const ExpectedBox kDateQuestion{"Date of Last Update", "", IDYES};  // text not compared

ExpectedBox SaveQuestion(const std::string& changes) {
    return {"Changes Were Made", changes + "\nSave these rate changes?", IDYES};
}

// A login that succeeds, with the quotes as they come: relative currencies,
// the plausibility check, quotes the service does not give, a line lost.
struct RatesCase {
    const char* name = "";
    std::vector<int> ticked = {};
    std::vector<std::string> quotes = {};
    std::vector<std::string> faults = {};          ///< modemsim options
    std::map<int, std::string> storedBefore = {};  ///< slot -> rate stored before
    int relative = kUsDollarSlot;
    const char* storedBaud = nullptr;          ///< section "Com", key "Baud", as it is
    std::map<int, std::string> expected = {};  ///< slot -> stored rate after (others unchanged)
    std::vector<std::string> statuses = {};    ///< shown in this order
    std::vector<ExpectedBox> boxes = {};       ///< every box, in order
    bool closes = true;                        ///< the connection window closes afterwards
    std::vector<std::string> logHolds = {};    ///< line traffic connect.log must show
};

const RatesCase kRatesCases[] = {
    {.name = "Relative British Pounds, the yen through the US Dollars row",
     .ticked = {kUsDollarSlot, 8},
     .quotes = {"XRBP 155.00", "XJY 93.00"},
     .relative = kPounds,
     .expected = {{kUsDollarSlot, "1.55"}, {8, "166.6667"}},
     .statuses = {"US Dollars: 1.55", "Japanese Yen: 166.6667"},
     .boxes = {SaveQuestion("Japanese Yen - from 107.01 to 166.6667\n"
                            "US Dollars - from 1.0 to 1.55\n"),
               kDateQuestion},
     .logHolds = {"XRBP", "XJY"}},
    {.name = "118 against a stored 1.3 is put back",
     .ticked = {2},
     .quotes = {"XRCD 0.8474576"},
     .storedBefore = {{2, "1.3"}},
     .statuses = {"Canadian Dollar: 118.0"},
     .boxes = {{kMisreportedTitle, MisreportedMessage("Canadian Dollar - from 1.3 to 118.0\n"),
                IDOK}},
     .closes = false,
     .logHolds = {"XRCD"}},
    {.name = "117 against a stored 1.3 is taken",
     .ticked = {2},
     .quotes = {"XRCD 0.8547009"},
     .storedBefore = {{2, "1.3"}},
     .expected = {{2, "117."}},
     .statuses = {"Canadian Dollar: 117.0"},
     .boxes = {SaveQuestion("Canadian Dollar - from 1.3 to 117.0\n"), kDateQuestion},
     .logHolds = {"XRCD"}},
    {.name = "The carrier lost after two quotes",
     .ticked = {0, kPounds, 2},
     .quotes = {"XRBP 155.00", "EDA 78.00", "XRCD 0.8474576"},
     .faults = {"--drop-after-quotes", "2"},
     .expected = {{0, "1.2821"}, {kPounds, ".6452"}},
     .statuses = {"Australian Dollars: 1.2821", "British Pounds: 0.6452"},
     .boxes = {{"Rates Not Updated",
                "The connection to CompuServe was lost during the update. No rate was changed "
                "from that point on.\n\nThese rates were not updated and keep their previous "
                "values:\n\nCanadian Dollar - the connection was lost\n",
                IDOK},
               SaveQuestion("Australian Dollars - from 1.28 to 1.2821\n"
                            "British Pounds - from 0.65 to 0.6452\n"),
               kDateQuestion},
     .logHolds = {"EDA", "XRBP", "NO CARRIER"}},
    {.name = "An unknown symbol",
     .ticked = {kPounds, 2},
     .quotes = {"XRBP 155.00"},
     .expected = {{kPounds, ".6452"}},
     .statuses = {"British Pounds: 0.6452"},
     .boxes = {{"Rates Not Updated",
                "These rates were not updated and keep their previous values:\n\n"
                "Canadian Dollar - the service does not know the symbol\n",
                IDOK},
               SaveQuestion("British Pounds - from 0.65 to 0.6452\n"),
               kDateQuestion},
     .logHolds = {"XRBP", "XRCD"}},
    // The stored Baud is an index into the list; a value past its end is the
    // list's default, and modemsim only hears a computer set to 9600.
    {.name = "A stored baud of 28800 is no list entry: the update runs at 9600",
     .ticked = {kPounds},
     .quotes = {"XRBP 155.00"},
     .faults = {"--answer-speed", "9600"},
     .storedBaud = "28800",
     .expected = {{kPounds, ".6452"}},
     .statuses = {"British Pounds: 0.6452"},
     .boxes = {SaveQuestion("British Pounds - from 0.65 to 0.6452\n"), kDateQuestion},
     .logHolds = {"XRBP"}},
};

using RatesRow = std::tuple<size_t, bool>;  ///< row of kRatesCases, scripted login

class RatesAfterTheUpdate : public UpdateWindowTest,
                            public ::testing::WithParamInterface<RatesRow> {};

TEST_P(RatesAfterTheUpdate, StoresExactlyTheRatesThatCameInAndNamesTheRest) {
    const auto [index, scripting] = GetParam();
    const RatesCase& c = kRatesCases[index];
    StoreBefore(c.storedBefore, c.relative, c.storedBaud);
    StartService(c.faults, c.quotes);
    std::map<int, std::string> before;
    for (int slot = 0; slot < kCurrencyCount; ++slot) before[slot] = StoredRate(slot);
    const std::string dateBefore = GetSetting(book.file, "Moneta", "Last Rate Change");
    OpenWindow(scripting, c.ticked);
    for (const ExpectedBox& box : c.boxes) boxes_.Answer(box.answer);
    CallStatusWatch watch;
    Connect(watch);

    EXPECT_TRUE(InOrder(watch.statuses(), c.statuses)) << Joined(watch.statuses());
    const auto shown = boxes_.Boxes();
    EXPECT_EQ(shown.size(), c.boxes.size()) << (shown.empty() ? "" : shown.back().text);
    for (size_t i = 0; i < std::min(shown.size(), c.boxes.size()); ++i) {
        EXPECT_EQ(shown[i].title, c.boxes[i].title) << "box " << i;
        if (!c.boxes[i].text.empty()) {
            EXPECT_EQ(shown[i].text, c.boxes[i].text) << "box " << i;
        }
    }
    for (int slot = 0; slot < kCurrencyCount; ++slot) {
        const auto wanted = c.expected.find(slot);
        EXPECT_EQ(StoredRate(slot), wanted == c.expected.end() ? before[slot] : wanted->second)
            << "slot " << slot;
    }
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"),
              c.expected.empty() ? dateBefore : "22 December 2026");
    EXPECT_EQ(window_->isVisible(), !c.closes);
    const std::string log = ConnectLog();
    EXPECT_NE(log.find("ATDT" + std::string(kPhone)), std::string::npos) << log;
    for (const std::string& text : c.logHolds)
        EXPECT_NE(log.find(text), std::string::npos) << text << " is not logged:\n" << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "never the password";
}

std::string RatesRowName(const ::testing::TestParamInfo<RatesRow>& info) {
    const size_t index = std::get<0>(info.param);
    return RowName(index, kRatesCases[index].name) +
           (std::get<1>(info.param) ? "_ScriptedLogin" : "_PluginLogin");
}

INSTANTIATE_TEST_SUITE_P(Login, RatesAfterTheUpdate,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kRatesCases)),
                                            ::testing::Bool()),
                         RatesRowName);

// A login that fails: the message names why, nothing is asked or saved, and the
// connection window stays open for another try.
struct FailureCase {
    const char* name;
    bool scripting;
    std::vector<std::string> faults;  ///< modemsim options
    std::string password;             ///< what the user typed
    std::string messageStart;         ///< the failure message begins so
    std::string user = kUser;         ///< the user ID stored in section "Com"
    int timeoutSeconds = 0;           ///< a time-out shorter than the list's (0: the list's)
    std::string logHolds = "";        ///< what connect.log shows of the failure
};
// A failing row is named in the failure message, not dumped as bytes.
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class FailedUpdate : public UpdateWindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedUpdate, ShowsWhyAndChangesNoRate) {
    const FailureCase& c = GetParam();
    StartService(c.faults);
    OpenWindow(c.scripting, {kPounds}, c.password, c.user);
    if (c.timeoutSeconds > 0) UseTimeout(c.timeoutSeconds);
    const std::string before = StoredRate(kPounds);
    const std::string fileBefore = FileText(book.file);
    CallStatusWatch watch;
    Connect(watch);

    const auto shown = boxes_.Boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text.rfind(c.messageStart, 0), 0u) << shown[0].text;
    EXPECT_EQ(shown[0].title.rfind("Error: ", 0), 0u) << shown[0].title;
    // The plug-in's failure points to the other login method; nothing else is shown.
    ASSERT_EQ(shown.size(), c.scripting ? 1u : 2u) << shown.back().text;
    if (!c.scripting) {
        EXPECT_EQ(shown[1].text.rfind("There is another method Moneta can use to login called "
                                      "scripting.",
                                      0),
                  0u)
            << shown[1].text;
    }
    for (const auto& box : shown)
        EXPECT_EQ(box.text.find("Save these rate changes?"), std::string::npos) << box.text;
    EXPECT_EQ(StoredRate(kPounds), before);
    EXPECT_EQ(FileText(book.file), fileBefore) << "a failed update changed moneta.ini";
    EXPECT_DOUBLE_EQ(book[kPounds].Rate, 0.65);
    EXPECT_TRUE(window_->isVisible()) << "the window stays for another try";
    const std::string log = ConnectLog();
    EXPECT_NE(log.find("ATDT" + std::string(kPhone)), std::string::npos) << log;
    EXPECT_NE(log.find(c.logHolds), std::string::npos) << log;
    EXPECT_EQ(log.find(c.password), std::string::npos) << "never the password";
}

INSTANTIATE_TEST_SUITE_P(
    Login, FailedUpdate,
    ::testing::Values(
        FailureCase{"busy, plug-in login",
                    false,
                    {"--busy"},
                    kPassword,
                    "Modem not responding/Login Failed."},
        FailureCase{"busy, scripted login",
                    true,
                    {"--busy"},
                    kPassword,
                    "ERROR REPORTED: BUSY\n\nModem not responding/Login Failed."},
        FailureCase{"bad password, plug-in login",
                    false,
                    {},
                    "wrong-Pw",
                    "Modem not responding/Login Failed."},
        FailureCase{"bad password, scripted login",
                    true,
                    {},
                    "wrong-Pw",
                    "ERROR REPORTED: Incorrect Password\n\nModem not responding/Login Failed."},
        FailureCase{.name = "NO CARRIER, plug-in login",
                    .scripting = false,
                    .faults = {"--no-carrier"},
                    .password = kPassword,
                    .messageStart = "Modem not responding/Login Failed.",
                    .logHolds = "NO CARRIER"},
        FailureCase{
            .name = "NO CARRIER, scripted login",
            .scripting = true,
            .faults = {"--no-carrier"},
            .password = kPassword,
            .messageStart = "ERROR REPORTED: NO CARRIER\n\nModem not responding/Login Failed.",
            .logHolds = "NO CARRIER"},
        FailureCase{.name = "NO DIALTONE, plug-in login",
                    .scripting = false,
                    .faults = {"--no-dialtone"},
                    .password = kPassword,
                    .messageStart = "Modem not responding/Login Failed.",
                    .logHolds = "NO DIALTONE"},
        FailureCase{
            .name = "NO DIALTONE, scripted login",
            .scripting = true,
            .faults = {"--no-dialtone"},
            .password = kPassword,
            .messageStart = "ERROR REPORTED: NO DIALTONE\n\nModem not responding/Login Failed.",
            .logHolds = "NO DIALTONE"},
        FailureCase{.name = "bad user ID, plug-in login",
                    .scripting = false,
                    .faults = {},
                    .password = kPassword,
                    .messageStart = "Modem not responding/Login Failed.",
                    .user = "70000,999",
                    .logHolds = "70000,999"},
        FailureCase{
            .name = "bad user ID, scripted login",
            .scripting = true,
            .faults = {},
            .password = kPassword,
            .messageStart = "ERROR REPORTED: Bad User ID\n\nModem not responding/Login Failed.",
            .user = "70000,999",
            .logHolds = "70000,999"},
        FailureCase{.name = "silence after CONNECT, plug-in login",
                    .scripting = false,
                    .faults = {"--silent-host"},
                    .password = kPassword,
                    .messageStart = "Modem not responding/Login Failed.",
                    .timeoutSeconds = 2,
                    .logHolds = "CONNECT"},
        FailureCase{.name = "silence after CONNECT, scripted login",
                    .scripting = true,
                    .faults = {"--silent-host"},
                    .password = kPassword,
                    .messageStart = "ERROR REPORTED: Timed out or other error\n\nModem not "
                                    "responding/Login Failed.",
                    .timeoutSeconds = 2,
                    .logHolds = "CONNECT"}),
    [](const auto& info) { return RowName(info.index, info.param.name); });

// Cancel while the modem dials: the dial is broken off with ATH, no quote is
// asked for and no rate changes.
struct CancelCase {
    const char* name;
    bool scripting;
};
// A failing row is named in the failure message, not dumped as bytes.
void PrintTo(const CancelCase& row, std::ostream* out) {
    *out << row.name;
}

class CancelledUpdate : public UpdateWindowTest,
                        public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledUpdate, CancelDuringTheDialHangsUpAndChangesNothing) {
    StartService({"--dial-delay", "3000", "--trace"});
    OpenWindow(GetParam().scripting);
    const std::string before = StoredRate(kPounds);
    CallStatusWatch watch;
    std::atomic<QPushButton*> cancel = nullptr;
    watch.OnShown([&](frmCallStatus& call) { cancel = call.cmdCancel(); });
    bool dialled = false;
    {
        // A scripted step holds the window while the modem dials, so the click
        // comes from outside its event loop and waits in the queue, as a user's does.
        std::thread user([&] {
            dialled = WaitForModemCommand(line_->modem(), "ATD", 10000);
            if (QPushButton* button = cancel.load(); dialled && button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        });
        Connect(watch);
        user.join();
    }
    ASSERT_TRUE(dialled) << "the modem never dialled: " << Joined(watch.statuses());
    EXPECT_TRUE(InOrder(watch.statuses(),
                        {"Cancel request acknowledged.", "Logging off host, please wait..."}))
        << Joined(watch.statuses());
    // Any key aborts a dial; a call already through is hung up after the escape.
    const std::string log = ConnectLog();
    const size_t dial = log.find("ATDT");
    const bool dialAborted =
        dial != std::string::npos && log.find("NO CARRIER", dial) != std::string::npos;
    const bool hungUp = !dialAborted && WaitForModemCommand(line_->modem(), "ATH", 5000);
    EXPECT_TRUE(dialAborted || hungUp) << "the call was not broken off:\n"
                                       << log << "\n"
                                       << line_->modem().output();
    // The one message names the currency the cancel left; nothing claims the
    // rates are current.
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? "" : shown.back().text);
    EXPECT_EQ(shown[0].title, "Rates Not Updated");
    EXPECT_EQ(shown[0].text,
              "These rates were not updated and keep their previous values:\n\n"
              "British Pounds - the update was cancelled\n");
    EXPECT_EQ(StoredRate(kPounds), before);
    EXPECT_DOUBLE_EQ(book[kPounds].Rate, 0.65);
    EXPECT_TRUE(window_->isVisible()) << "the window stays for another try";
    EXPECT_EQ(ConnectLog().find("XRBP"), std::string::npos) << "no quote was asked for";
    EXPECT_EQ(ConnectLog().find(kPassword), std::string::npos) << "never the password";
}

INSTANTIATE_TEST_SUITE_P(Login, CancelledUpdate,
                         ::testing::Values(CancelCase{"plugin", false}, CancelCase{"script", true}),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

}  // namespace
}  // namespace moneta_test
