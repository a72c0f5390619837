// SPDX-License-Identifier: GPL-3.0-or-later
// The control on a form through the platform's custom-control host, with the
// real host program it starts for itself. The host loads the test plug-in, which
// also answers for the providers "CIS.DLL" and "DELPHI.DLL" here and journals
// every call into a file the test reads, and talks to modemsim on a
// pseudo-terminal that win.ini of the private Windows directory maps to a port.
//
// The test process adopts every host it starts (it is a child subreaper), so it
// knows each one's process id and exit code: at the end each host must have
// ended with code 0 once its control went, and one that did not is killed, so no
// test leaves a tazu behind.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/face/tazu_control.h"
#include "include/tazuv.h"
#include "tests/support/log_on_dialog.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testplugin/plugin_journal.h"

class QWidget;

/// True when the host program is built beside the tests.
bool HostProgramBuilt();
/// The instance record of a placed control.
tagTAZUCLI* Instance(const TazuControl& control);
/// Maps COM1 to COM4 in [ports] of win.ini: a device path for each, "" for a
/// port that does not exist.
void MapPorts(const std::vector<std::string>& devices);

class ControlWithHost : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Places one more control on the form; it starts its own host.
    TazuControl& Place();
    /// Destroys the control placed i-th (its host is told to end).
    void Remove(size_t i);
    /// The host started by the i-th control: its window and its process.
    HWND Host(size_t i) const { return hosts_.at(i).window; }
    pid_t HostPid(size_t i) const { return hosts_.at(i).pid; }
    /// Waits for the i-th host to end; its exit code, or nullopt while it runs
    /// (or when it ended by a signal).
    std::optional<int> WaitForHostExit(size_t i, int timeoutMs = 8000);
    /// Kills the i-th host (as a crash would end it) and waits until it is gone.
    void KillHost(size_t i);

    /// The calls the host's plug-in made so far, in order.
    std::vector<PluginCallRecord> Journal() const;
    std::vector<std::string> JournalEntries() const;
    int JournalCount(const std::string& entry) const;
    /// The last journalled call of `entry`; an entry "<none>" when there was none.
    PluginCallRecord LastCall(const std::string& entry) const;

    /// A modemsim reporting its commands and escapes, with a short guard time.
    static std::unique_ptr<ModemSimProcess> Modem(std::vector<std::string> args = {});
    /// Opens the line of control on port n and dials, so the host is in a call.
    static void Call(TazuControl& control, int n);

    std::unique_ptr<QWidget> form_;

  private:
    struct HostProcess {
        HWND window = 0;
        pid_t pid = 0;
        bool reaped = false;
        bool killed = false;  // by the test, which then expects no exit code
        int status = 0;
    };
    bool Running(HostProcess& host);

    QTemporaryDir scratch_;
    std::string journalPath_;
    std::vector<std::unique_ptr<TazuControl>> controls_;
    std::vector<HostProcess> hosts_;
};

/// Answers the "Log on" dialog when a Login write opens it: `act` runs on the
/// dialog's widget inside the dialog's own loop and presses a button. shown()
/// tells afterwards whether the dialog came up at all.
class LogOnAnswer {
  public:
    explicit LogOnAnswer(std::function<void(QWidget* dialog)> act);
    ~LogOnAnswer();
    bool shown() const { return shown_; }

  private:
    QTimer timer_;
    std::function<void(QWidget*)> act_;
    bool shown_ = false;
};

/// Types text into the dialog's user name, password or phone number field.
enum class LogOnField { Username = 0, Password = 1, PhoneNumber = 2 };
void Type(QWidget* dialog, LogOnField field, const QString& text);
/// The current texts of the baud and the port list.
QString BaudShown(QWidget* dialog);
QString PortShown(QWidget* dialog);

/// The text of CORVANE.INI in the Windows directory; "" when there is none.
std::string ProfileText();
