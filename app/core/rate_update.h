// SPDX-License-Identifier: GPL-3.0-or-later
// The online rate update: set up the line, log in (through the plug-in or with
// the application's own script), fetch one quote per ticked currency, turn each
// into a rate of the request's copy of the book, log off.
//
// Shared by the call status window and `moneta --update`. It drives an
// OnlineControl by property names and waits for Complete in an event loop, so
// Cancel and the control's events are handled while it waits. A quote that is
// zero, missing or failed never becomes a rate; a host or line lost ends the
// fetching at once and no rate changes from that point.
#pragma once

#include <QEventLoop>
#include <array>
#include <functional>
#include <string>

#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/online_control.h"
#include "app/core/update_review.h"

namespace moneta {

/// Name of the log file, in the state directory.
inline constexpr const char* kConnectLogName = "connect.log";
/// The plug-in every update uses.
inline constexpr const char* kUpdateProvider = "CIS.DLL";

/// What one update needs from the connection window.
struct UpdateRequest {
    std::string userId;
    std::string phoneNumber;
    std::string password;
    int portIndex = 0;  ///< 0 for "Com 1"
    std::string baudText = "9600";
    std::string timeoutText = "60 seconds";
    bool scripting = false;  ///< "Use Scripting to Login"
    bool pulseDialing = false;
    bool silenceModem = false;
    bool logFile = true;
    std::string logPath;  ///< written as LogFile when logFile is set
    /// The scripted login's wait after CONNECT, before it wakes the host.
    int connectSettleMs = kDefaultConnectSettleMs;
    /// After a failed plug-in login, point to the scripted login (the window's check box).
    bool offerScriptingHint = true;
    std::array<bool, kCurrencyCount> ticked{};
    /// The quote symbol of each box: slot tickers, the relative currency's in 13.
    std::array<std::string, kCurrencyCount> tags{};
    /// The copy of the book the update brings the new rates into.
    CurrencyBook book;
};

/// The boxes' tags for relative currency r: Ticker(i) of book for every slot
/// 0..12 but r, whose ticker goes to 13 (13 stays empty when r is 13).
std::array<std::string, kCurrencyCount> CurrencyTags(const CurrencyBook& book, int relative);

/// What became of one asked currency.
struct SlotOutcome {
    bool asked = false;
    bool updated = false;
    std::string reason;  ///< why it was not updated
};

/// The outcome of one update.
struct UpdateOutcome {
    bool loginFailed = false;
    std::string loginError;  ///< the error text of the login ("" for a failed plug-in login)
    int lastError = 0;
    bool cancelled = false;
    bool lineLost = false;  ///< the host or the line went away while quotes were fetched
    std::array<SlotOutcome, kCurrencyCount> results{};
    /// The request's book with every rate that came in.
    CurrencyBook book;

    /// True when every asked currency was updated.
    bool AllUpdated() const;
    /// What the review takes: the book, each slot's result, rates of date.
    UpdateResult ForReview(Date date) const;
};

/// The failure message of a login, from its error text; the cause LastError
/// names (see login_cause.h) follows the first line, after a blank one.
std::string LoginFailureMessage(const std::string& errorText, int lastError = 0);
/// The one message naming every asked currency that was not updated (and why
/// the update ended early); "" when there is none.
std::string UpdateProblemsMessage(const UpdateOutcome& outcome);

/// One update on one control. Create it, WriteSetup, Run; Cancel may come at
/// any time from the event loop (the window's button).
class RateUpdate {
  public:
    using StatusSink = std::function<void(const std::string&)>;
    using PauseFunction = std::function<void(int milliseconds, bool pumpMessages)>;

    RateUpdate(OnlineControl& control, UpdateRequest request, StatusSink status);
    ~RateUpdate();
    RateUpdate(const RateUpdate&) = delete;
    RateUpdate& operator=(const RateUpdate&) = delete;

    /// Writes Provider, ServerVisible, LogFile (when asked), BaudRate, Timeout,
    /// Parity, ByteSize, Username, Password, PhoneNumber and Port, in that order.
    /// A baud text without a rate code shows the 2400-baud message and writes 0xFF14.
    void WriteSetup();
    /// Runs the update. Login failures show their messages; rates change in
    /// the outcome's book for every currency whose quote came in usable.
    UpdateOutcome Run();
    /// The Cancel button: ends a wait in progress and sends "ATH" to the modem.
    void Cancel();

    /// Waits for Complete (after the write that asks for it was armed by ArmWait);
    /// processes events meanwhile, without spinning. False when the wait ended
    /// without Complete: the host was lost or no answer came in time.
    bool WaitForCompletion();
    /// Waits at least milliseconds, processing events when pumpMessages is set.
    void Pause(int milliseconds, bool pumpMessages);

    /// Replaces the pause (tests record the pauses instead of waiting).
    void SetPauseFunction(PauseFunction pause) { pause_ = std::move(pause); }
    /// What puts the mouse pointer back to the arrow (before a login failure is
    /// shown, and after the log-off).
    void SetArrowRestorer(std::function<void()> restore) { restoreArrow_ = std::move(restore); }
    /// How long a wait for Complete may last before the host counts as lost; by
    /// default the time-out times the exchanges the operation makes, plus 15 seconds.
    void SetWaitLimit(int milliseconds) { waitLimitOverrideMs_ = milliseconds; }

  private:
    UpdateOutcome RunSteps();
    void Status(const std::string& text);
    bool Write(const char* name, const QVariant& value);
    bool WriteAndWait(const char* name, const QVariant& value, int exchanges);
    int ReadLastError();
    std::string ScriptLogin();
    int CaptureCycle(const std::string& send, std::initializer_list<const char*> expected);
    bool SendLine(const std::string& line);
    void Logout();
    bool FetchQuote(int slot, double& quote, UpdateOutcome& outcome);
    void FetchRates(UpdateOutcome& outcome);
    void LoseLine(int fromSlot, UpdateOutcome& outcome);

    OnlineControl& control_;
    UpdateRequest request_;
    StatusSink status_;
    PauseFunction pause_;
    std::function<void()> restoreArrow_;
    int timeoutMs_ = 0;
    int waitLimitMs_ = 0;
    int waitLimitOverrideMs_ = 0;
    bool cancel_ = false;
    int done_ = 0;
    bool hostLost_ = false;
    QEventLoop* waiting_ = nullptr;
};

}  // namespace moneta
