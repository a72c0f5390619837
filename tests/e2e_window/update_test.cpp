// The online update as a user runs it: the connection window, "Co&nnect", the
// call status window carrying the real client control, which starts the real
// host program; the engine binds the cis plug-in, which talks to modemsim on a
// pseudo-terminal. Message boxes are answered by a script; everything else is
// the real thing.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCheckBox>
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
#include <memory>
#include <set>
#include <thread>

#include "app/call_status/frm_call_status.h"
#include "app/client_control/tazu_online_control.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/dates.h"
#include "app/core/settings_file.h"
#include "app/login/frm_login.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/windir.h"
#include "tests/e2e_window/call_status_watch.h"
#include "tests/support/environment_guard.h"
#include "tests/support/messagebox_script.h"
#include "tests/support/row_name.h"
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
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/e2e-win-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/windows");
        std::filesystem::create_directories(root_ + "/state");
        env_.Set("TAZU_WINDIR", (root_ + "/windows").c_str());
        env_.Set("XDG_STATE_HOME", (root_ + "/state").c_str());
        WriteProfileString("Intl", "sDecimal", ".");
        WriteProfileString("Intl", "sThousand", ",");
        SetTodaySource([] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 22}; });
        ResetCurrencyTable();
        StartUp();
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
        ResetCurrencyTable();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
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
                         const std::string& password = kPassword) {
        WriteSetting("Com", "UserID", kUser, IniFile);
        WriteSetting("Com", "Phone Number", kPhone, IniFile);
        WriteSetting("Com", "Port", "1", IniFile);
        WriteSetting("Com", "Scripting", scripting ? "-1" : "0", IniFile);
        window_ = std::make_unique<frmLogin>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QTest::keyClicks(window_->txtPassword(), QString::fromStdString(password));
        for (int slot : ticked) window_->chkCurrency(slot)->click();
        return *window_;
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
        return GetSetting(IniFile, CurrencySection(slot), "Rate");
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
    EnvironmentGuard env_;
    std::string root_;
};

// The login through the plug-in, and the same with the application's script:
// British Pounds at 155.00 become 0.6452 after the change list and the save.
struct LoginCase {
    const char* name;
    bool scripting;
    std::vector<std::string> statuses;  ///< shown in this order
};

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
    EXPECT_EQ(GetSetting(IniFile, "Moneta", "Last Rate Change"), "22 December 2026");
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

// A login that fails: the message names why, nothing is asked or saved, and the
// connection window stays open for another try.
struct FailureCase {
    const char* name;
    bool scripting;
    std::vector<std::string> faults;  ///< modemsim options
    std::string password;             ///< what the user typed
    std::string messageStart;         ///< the failure message begins so
};

class FailedUpdate : public UpdateWindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedUpdate, ShowsWhyAndChangesNoRate) {
    const FailureCase& c = GetParam();
    StartService(c.faults);
    OpenWindow(c.scripting, {kPounds}, c.password);
    const std::string before = StoredRate(kPounds);
    CallStatusWatch watch;
    Connect(watch);

    const auto shown = boxes_.Boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text.rfind(c.messageStart, 0), 0u) << shown[0].text;
    EXPECT_EQ(shown[0].title.rfind("Error: ", 0), 0u) << shown[0].title;
    for (const auto& box : shown)
        EXPECT_EQ(box.text.find("Save these rate changes?"), std::string::npos) << box.text;
    EXPECT_EQ(StoredRate(kPounds), before);
    EXPECT_DOUBLE_EQ(Currencies[kPounds].Rate, 0.65);
    EXPECT_TRUE(window_->isVisible()) << "the window stays for another try";
    EXPECT_EQ(ConnectLog().find(c.password), std::string::npos) << "never the password";
}

INSTANTIATE_TEST_SUITE_P(
    Login, FailedUpdate,
    ::testing::Values(
        FailureCase{"busy, plug-in login", false, {"--busy"}, kPassword,
                    "Modem not responding/Login Failed."},
        FailureCase{"busy, scripted login", true, {"--busy"}, kPassword,
                    "ERROR REPORTED: BUSY\n\nModem not responding/Login Failed."},
        FailureCase{"bad password, plug-in login", false, {}, "wrong-Pw",
                    "Modem not responding/Login Failed."},
        FailureCase{"bad password, scripted login", true, {}, "wrong-Pw",
                    "ERROR REPORTED: Incorrect Password\n\nModem not responding/Login Failed."}),
    [](const auto& info) { return RowName(info.index, info.param.name); });

// Cancel while the modem dials: the dial is broken off with ATH, no quote is
// asked for and no rate changes.
struct CancelCase {
    const char* name;
    bool scripting;
};

class CancelledUpdate : public UpdateWindowTest, public ::testing::WithParamInterface<CancelCase> {};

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
    const bool dialAborted = dial != std::string::npos &&
                             log.find("NO CARRIER", dial) != std::string::npos;
    const bool hungUp = !dialAborted && WaitForModemCommand(line_->modem(), "ATH", 5000);
    EXPECT_TRUE(dialAborted || hungUp)
        << "the call was not broken off:\n" << log << "\n" << line_->modem().output();
    for (const auto& box : boxes_.Boxes())
        EXPECT_EQ(box.text.find("Save these rate changes?"), std::string::npos) << box.text;
    EXPECT_EQ(StoredRate(kPounds), before);
    EXPECT_DOUBLE_EQ(Currencies[kPounds].Rate, 0.65);
    EXPECT_EQ(ConnectLog().find("XRBP"), std::string::npos) << "no quote was asked for";
}

INSTANTIATE_TEST_SUITE_P(Login, CancelledUpdate,
                         ::testing::Values(CancelCase{"plugin", false}, CancelCase{"script", true}),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

}  // namespace
}  // namespace moneta_test
