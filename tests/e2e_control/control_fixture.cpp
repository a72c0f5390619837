// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e_control/control_fixture.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "include/tazu.h"
#include "platform/profile.h"
#include "platform/session.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "tests/support/temp_session.h"

namespace fs = std::filesystem;

// Prepares private surroundings for controls that each start a real host, and sees every recorded
// host ended afterwards. SetUp fills the environment and the port map before a control exists,
// because hosts inherit the environment when they start. Place records each host's window and
// process id; Running and WaitForHostExit poll that process and keep its exit status for the check
// in TearDown. The dialog helpers work from a timer, since the write that opens the log-on dialog
// is still in progress while they act.
bool HostProgramBuilt() {
    return fs::exists(BuiltBinary("tazu"));
}

tagTAZUCLI* Instance(const TazuControl& control) {
    return static_cast<tagTAZUCLI*>(CtlInstanceData(control.handle()));
}

void MapPorts(const std::vector<std::string>& devices) {
    // Rewrites all four ports each time, so no earlier mapping lingers. With one device given,
    // COM1 gets it and COM2 to COM4 get paths such as /nonexistent/com2.
    for (int n = 1; n <= 4; ++n) {
        std::string key = "COM" + std::to_string(n);
        std::string device = size_t(n) <= devices.size() ? devices[n - 1] : "";
        if (device.empty()) device = "/nonexistent/com" + std::to_string(n);
        WriteProfileString("ports", key.c_str(), device.c_str());
    }
}

void ControlWithHost::SetUp() {
    // A skip leaves only this SetUp: a derived one must check IsSkipped itself, and TearDown still
    // runs, with no hosts to wait for.
    if (!HostProgramBuilt()) GTEST_SKIP() << "the host program tazu is not built in this tree";
    ASSERT_TRUE(scratch_.isValid());
    // Hosts that WinExec starts detached become our children again.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The providers the log-on dialog names are the test plug-in here.
    const fs::path plugins = fs::path(scratch_.path().toStdString()) / "plugins";
    fs::create_directories(plugins);
    const fs::path testPlugin = BuiltBinary("plugins/libtestplug.so");
    ASSERT_TRUE(fs::exists(testPlugin)) << "the test plug-in is not built";
    // All three names lead to the same library, so whichever provider a test picks, the calls land
    // in the one journal.
    for (const char* name : {"libtestplug.so", "libcis.so", "libdelphi.so"})
        fs::create_symlink(testPlugin, plugins / name);
    journalPath_ = (fs::path(scratch_.path().toStdString()) / "journal.txt").string();
    setenv("TAZU_PLUGIN_DIR", plugins.c_str(), 1);
    setenv("TAZU_TEST_JOURNAL", journalPath_.c_str(), 1);
    setenv("TAZU_TEST_QUOTE", "1.25", 1);
    // A null key removes the whole section, so log-on values saved by an earlier test don't show
    // up in this one.
    WritePrivateProfileString("LOGIN", nullptr, nullptr, "CORVANE.INI");
    MapPorts({});
    form_ = std::make_unique<QWidget>();
    form_->show();
}

void ControlWithHost::TearDown() {
    // Must come before the waiting below, as a host ends only once its control is gone.
    controls_.clear();  // each control tells its host to end
    for (size_t i = 0; i < hosts_.size(); ++i) {
        std::optional<int> code = WaitForHostExit(i);
        // A host killed by a signal has no exit code, so the check for 0 would fail for it.
        if (!hosts_[i].killed) {
            EXPECT_EQ(code, std::optional<int>(0)) << "host " << i << " did not end cleanly";
        }
        // Still running here means the wait above timed out. The second wait collects the killed
        // process.
        if (Running(hosts_[i])) {
            ::kill(hosts_[i].pid, SIGKILL);  // leave none behind
            WaitForHostExit(i, 2000);
        }
    }
    form_.reset();
    unsetenv("TAZU_TEST_JOURNAL");
    unsetenv("TAZU_TEST_QUOTE");
    unsetenv("TAZU_PLUGIN_DIR");
}

TazuControl& ControlWithHost::Place() {
    // The vector holds pointers, so the returned reference stays valid when later controls are
    // placed.
    controls_.push_back(std::make_unique<TazuControl>(form_.get()));
    TazuControl& control = *controls_.back();
    // A control without a host adds no entry, so the index taken by Host and KillHost matches the
    // order of placing only while every control got one.
    if (const tagTAZUCLI* cli = Instance(control); cli && cli->hTTY)
        hosts_.push_back({cli->hTTY, SessionNameOwner("handles", cli->hTTY)});
    return control;
}

void ControlWithHost::Remove(size_t i) {
    // Empties the slot but keeps it, so the indexes of the other controls don't shift.
    controls_.at(i).reset();
}

void ControlWithHost::KillHost(size_t i) {
    HostProcess& host = hosts_.at(i);
    host.killed = true;
    // Signals only a host found running, because the id of a collected process may by then belong
    // to another.
    if (Running(host)) ::kill(host.pid, SIGKILL);
    WaitForHostExit(i, 5000);
}

bool ControlWithHost::Running(HostProcess& host) {
    // An id of 0 or below would make waitpid and kill address whole groups of processes. A reaped
    // host is not asked about again.
    if (host.pid <= 0 || host.reaped) return false;
    int status = 0;
    pid_t done = waitpid(host.pid, &status, WNOHANG);
    if (done == host.pid) {
        host.reaped = true;
        // The system hands out an exit status only once, so it is kept for WaitForHostExit.
        host.status = status;
        return false;
    }
    // ECHILD means the process is not our child, as before it is adopted. Signal 0 sends nothing
    // and only tests that it exists.
    if (done < 0 && errno == ECHILD) return ::kill(host.pid, 0) == 0;
    return true;
}

std::optional<int> ControlWithHost::WaitForHostExit(size_t i, int timeoutMs) {
    HostProcess& host = hosts_.at(i);
    QElapsedTimer clock;
    clock.start();
    while (Running(host)) {
        if (clock.elapsed() >= timeoutMs) return std::nullopt;
        // Waits with the event loop running, so this process goes on handling its own events
        // meanwhile.
        QTest::qWait(10);
    }
    // Only a normal exit yields a code; a death by signal, or an end whose status was not
    // collected, gives nullopt.
    if (!host.reaped || !WIFEXITED(host.status)) return std::nullopt;
    return WEXITSTATUS(host.status);
}

std::vector<PluginCallRecord> ControlWithHost::Journal() const {
    return plugin_journal::ReadFile(journalPath_);
}

std::vector<std::string> ControlWithHost::JournalEntries() const {
    return plugin_journal::EntriesInFile(journalPath_);
}

int ControlWithHost::JournalCount(const std::string& entry) const {
    int n = 0;
    for (const std::string& name : JournalEntries()) n += name == entry;
    return n;
}

PluginCallRecord ControlWithHost::LastCall(const std::string& entry) const {
    std::vector<PluginCallRecord> calls = Journal();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->entry == entry) return *it;
    PluginCallRecord none;
    none.entry = "<none>";
    return none;
}

std::unique_ptr<ModemSimProcess> ControlWithHost::Modem(std::vector<std::string> args) {
    args.insert(args.end(), {"--trace", "--guard", "100"});
    auto modem = std::make_unique<ModemSimProcess>(args);
    EXPECT_TRUE(modem->ok()) << modem->error();
    return modem;
}

void ControlWithHost::Call(TazuControl& control, int n) {
    control.write("Port", int32_t(n));
    control.write("Connect", int32_t(-1));
    ASSERT_EQ(control.readNumber("LastError"), 0) << "the line did not open";
    // The capture is cleared and its string set before dialing, so CaptureIndex 0 below refers to
    // this CONNECT.
    control.write("ResetCapture", int32_t(-1));
    control.write("CaptureString", std::string("CONNECT"));
    control.write("PassThru", std::string("ATDT5551234\r\n"));
    control.write("Capture", int32_t(-1));  // Block is 1: returns when CONNECT came
    ASSERT_EQ(control.readNumber("CaptureIndex"), 0) << "no CONNECT";
}

LogOnAnswer::LogOnAnswer(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* dialog = LogOnDialog();
        if (!dialog) return;
        // Stopped before act runs: act may process events, and another tick would then answer the
        // same dialog twice.
        timer_.stop();
        shown_ = true;
        act_(dialog);
    });
    timer_.start();
}

LogOnAnswer::~LogOnAnswer() = default;

void Type(QWidget* dialog, LogOnField field, const QString& text) {
    QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    // The enum's values are positions among the dialog's line edits in child order, hence the
    // check for exactly three. The echo mode confirms that position 1 is the password.
    QLineEdit* edit = fields[int(field)];
    if (field == LogOnField::Password) {
        ASSERT_EQ(edit->echoMode(), QLineEdit::Password);
    }
    // Removes any prefilled text first, as the key clicks would otherwise add to it.
    edit->clear();
    QTest::keyClicks(edit, text);
}

namespace {
QString ListShown(QWidget* dialog, int which) {
    QList<QComboBox*> lists = dialog->findChildren<QComboBox*>();
    // A missing list gives a marker text, so a comparison fails readably instead of indexing past
    // the end.
    return which < lists.size() ? lists[which]->currentText() : QStringLiteral("<no list>");
}
}  // namespace

QString BaudShown(QWidget* dialog) {
    return ListShown(dialog, 0);
}

QString PortShown(QWidget* dialog) {
    return ListShown(dialog, 1);
}

std::string ProfileText() {
    std::ifstream in(WindowsPath("CORVANE.INI"));
    std::stringstream text;
    // If the file could not be opened nothing is inserted, and the result is an empty string.
    text << in.rdbuf();
    return text.str();
}
