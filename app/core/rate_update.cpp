// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_update.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cstdint>

#include "app/core/com_settings.h"
#include "app/core/login_cause.h"
#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/quote_rate.h"
#include "include/cis_host.h"
#include "include/tazu.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// Goes out in place of the 0 that BaudRateCode gives for a text it has no code for.
constexpr unsigned kFallbackBaudCode = 0xFF14;
// Margin on top of the time-outs of all exchanges, so the engine's own time-out can report first.
// A quote at 60 seconds gets 4 * 60000 + 15000 = 255000 ms.
constexpr int kWaitGraceMs = 15000;
// The most exchanges with the service one operation of the plug-in makes.
constexpr int kLoginExchanges = 12;
constexpr int kQuoteExchanges = 4;
constexpr int kServiceExchanges = 3;
constexpr int kLogoutExchanges = 4;
// A modem that is online takes the cancel's ATH for data and never answers OK;
// the engine hangs up through the escape once this much time has passed.
constexpr int kCancelHangUpSeconds = 3;
constexpr const char* kTimedOut = "Timed out or other error";
constexpr const char* kCancelledLogin = "Cancelled";
constexpr const char* kPortFailed = "The port could not be opened";
// Compared with ReadLastError, which gives signed codes, so it is kept as -80 and not as 65456.
constexpr int kConnectFailed = -80;

// LastError travels as 16 bits, zero-extended: 65535 is -1, 65456 is -80.
int SignedErrorCode(qlonglong value) {
    // The mask drops everything above 16 bits, so a value that arrives already negative gives the
    // same code: both -1 and 65535 end as 0xFFFF and come out as -1.
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// The codes the CompuServe plug-in leaves for a quote, beside the engine's own.
const int kPluginLineLost = SignedErrorCode(TAZU_ERR_LINELOST);
// The plug-in's constants go through the same conversion as LastError, so the two compare equal
// however the header writes them.
const int kPluginUnknownSymbol = SignedErrorCode(TAZU_ERR_UNKNOWNSYMBOL);
const int kPluginNotOnline = SignedErrorCode(TAZU_ERR_NOTONLINE);

// True when a quote's error says the line is gone: the server window closed, or
// the plug-in saw the carrier drop (or found no session left to ask).
bool LineLostError(int lastError) {
    // A true result ends the whole fetching; other error codes cost just the one quote.
    return lastError == -2 || lastError == kPluginLineLost || lastError == kPluginNotOnline;
}

// These constants are computed at run time and cannot be case labels, hence the separate test
// before the switch. FetchQuote has already taken out 0 and the codes that mean a lost line.
std::string QuoteFailureReason(int lastError) {
    if (lastError == kPluginUnknownSymbol) return "the service does not know the symbol";
    switch (lastError) {
        case -1:
            return "no answer from the service in time";
        case -4:
            return "the answer did not fit into the capture buffer";
        default:
            return "the service reported error " + std::to_string(lastError);
    }
}

// A quote as the control gives it: a number, or a text to read strictly.
std::optional<double> QuoteValue(const QVariant& value) {
    // A property without a value must count as no quote, not as a quote of 0.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // Text goes to the strict quote parser instead of QVariant's own conversion.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return ParseQuoteText(value.toString().toStdString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace

// With relative 4, slot 4 stays empty and slot 13 takes the ticker of book[4]. With relative 13
// the loop finds no match, so slot 13 stays empty; the book's own ticker for slot 13 is not used
// in either case.
std::array<std::string, kCurrencyCount> CurrencyTags(const CurrencyBook& book, int relative) {
    std::array<std::string, kCurrencyCount> tags{};
    for (int i = 0; i < kUsDollarSlot; ++i) {
        if (i == relative)
            tags[kUsDollarSlot] = book[i].Ticker;
        else
            tags[i] = book[i].Ticker;
    }
    return tags;
}

// The book is copied whole, with old rates beside new ones; perSlot is what tells the updated
// slots from those that kept their rate.
UpdateResult UpdateOutcome::ForReview(Date date) const {
    UpdateResult result;
    result.book = book;
    result.date = date;
    result.suspectWarning = MisreportedMessage;
    for (size_t i = 0; i < results.size(); ++i)
        result.perSlot[i] = {results[i].asked, results[i].updated, results[i].reason};
    return result;
}

// The flags are tested first because a failed login leaves before any slot is marked as asked, and
// the loop alone would then report success. An update with nothing ticked and no flag set counts
// as complete.
bool UpdateOutcome::AllUpdated() const {
    if (loginFailed || cancelled || lineLost) return false;
    for (const SlotOutcome& slot : results)
        if (slot.asked && !slot.updated) return false;
    return true;
}

// An empty error text drops the first line and an unknown cause drops its paragraph, so neither
// leaves a gap. The text "BUSY" gives "ERROR REPORTED: BUSY", a blank line, then the cause if
// there is one.
std::string LoginFailureMessage(const std::string& errorText, int lastError) {
    std::string text;
    if (!errorText.empty()) text = "ERROR REPORTED: " + errorText + "\n\n";
    const std::string cause = LoginFailureCause(lastError);
    return text + "Modem not responding/Login Failed.\n\n" + (cause.empty() ? "" : cause + "\n\n") +
           " Please make sure you have the correct\n port "
           "and baud rate selected, the\n modem is on, and the login information\n (phone "
           "number, username and password)\n are correct.\r\r You may also wish to lower the "
           "baud\r rate and increase the timeout length.\r\r You should view the connect.log "
           "file now\r to get an indication of what is wrong.";
}

// Lists a slot when it was asked, not updated and has a reason; a slot without a reason is left
// out, so every path that gives up on a currency has to set one.
std::string UpdateProblemsMessage(const UpdateOutcome& outcome) {
    std::string list;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const SlotOutcome& slot = outcome.results[i];
        if (slot.asked && !slot.updated && !slot.reason.empty())
            list += outcome.book[i].Name + " - " + slot.reason + "\n";
    }
    // Tested before the lost line is looked at: a lost line with no currency to name gives no
    // message.
    if (list.empty()) return "";
    std::string text;
    if (outcome.lineLost)
        text =
            "The connection to CompuServe was lost during the update. No rate was changed "
            "from that point on.\n\n";
    return text + "These rates were not updated and keep their previous values:\n\n" + list;
}

// Both handlers capture this and do the same two things: record what happened, then wake the wait
// in progress, if there is one. The object must therefore stay at its address, and the control
// must outlive it.
RateUpdate::RateUpdate(OnlineControl& control, UpdateRequest request, StatusSink status)
    : control_(control), request_(std::move(request)), status_(std::move(status)) {
    // Reads the member, since the parameter was moved from above. The control takes seconds, the
    // waits here take milliseconds.
    timeoutMs_ = TimeoutSeconds(request_.timeoutText) * 1000;
    control_.SetCompleteHandler([this] {
        // done_ is 1 while an operation is awaited, -1 once it completed or was cancelled, and 0
        // when idle or after a wait ran out.
        done_ = -1;
        if (waiting_) waiting_->quit();
    });
    control_.SetLostHandler([this] {
        // Nothing sets this back, so once the host is lost every later write and wait of this
        // object fails.
        hostLost_ = true;
        if (waiting_) waiting_->quit();
    });
}

// The control outlives this object; a handler left in place would call into freed memory at the
// next event.
RateUpdate::~RateUpdate() {
    control_.SetCompleteHandler({});
    control_.SetLostHandler({});
}

void RateUpdate::Status(const std::string& text) {
    if (status_) status_(text);
}

bool RateUpdate::Write(const char* name, const QVariant& value) {
    // A lost host turns the remaining writes into immediate failures, so callers may run on
    // through a series of writes without testing each one.
    if (hostLost_) return false;
    return control_.SetProperty(name, value);
}

// Returns true just for an operation that completed uncancelled. False can mean a refused write, a
// lost host, a wait that ran out or a Cancel; callers tell these apart by hostLost_ and cancel_.
bool RateUpdate::WriteAndWait(const char* name, const QVariant& value, int exchanges) {
    // Armed before the write: a control that completes within the write itself
    // must not leave the wait hanging.
    done_ = 1;
    if (!Write(name, value)) return false;
    // Each exchange of the operation ends within the time-out, so the operation
    // does within all of them; beyond that its Complete will not come (a write
    // the server refused, a host that hangs).
    waitLimitMs_ =
        waitLimitOverrideMs_ > 0 ? waitLimitOverrideMs_ : exchanges * timeoutMs_ + kWaitGraceMs;
    // A wait ended by Cancel completed nothing: what the control holds then
    // (the last quote, for one) belongs to an earlier operation.
    return WaitForCompletion() && !cancel_;
}

bool RateUpdate::WaitForCompletion() {
    // If Complete came during the write itself, done_ is already -1 and no loop is entered.
    if (done_ == 1 && !hostLost_) {
        QEventLoop loop;
        QTimer limit;
        // A single-shot timer turns inactive when it fires, which is what ends the loop below; a
        // quit from elsewhere with nothing settled just starts another round.
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Without a limit from WriteAndWait, the wait gets one time-out plus the grace.
        limit.start(waitLimitMs_ > 0 ? waitLimitMs_ : timeoutMs_ + kWaitGraceMs);
        // Events handled in the loop may start another wait. Saving the pointer lets the inner one
        // hand waiting_ back, so it does not point to a loop that is gone.
        QEventLoop* outer = waiting_;
        waiting_ = &loop;
        while (done_ == 1 && !hostLost_ && limit.isActive()) loop.exec();
        waiting_ = outer;
    }
    const bool completed = done_ != 1;
    // A wait that ran out is disarmed, so the 1 does not keep a later wait hanging.
    done_ = completed ? done_ : 0;
    // A lost host outranks a Complete that arrived as well.
    return completed && !hostLost_;
}

// Without pumping, the thread sleeps and a Cancel is not seen until afterwards. With pumping,
// Cancel can run inside the pause, so callers test cancel_ after it.
void RateUpdate::Pause(int milliseconds, bool pumpMessages) {
    if (pause_) return pause_(milliseconds, pumpMessages);
    if (!pumpMessages) return QThread::msleep(static_cast<unsigned long>(milliseconds));
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void RateUpdate::WriteSetup() {
    Write("Provider", QString::fromLatin1(kUpdateProvider));
    Write("ServerVisible", true);
    if (request_.logFile) Write("LogFile", QString::fromStdString(request_.logPath));
    unsigned code = BaudRateCode(request_.baudText);
    if (code == 0) {
        ShowMessage("Baud rate of " + request_.baudText + " not supported. Resetting to 2400 baud.",
                    kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        // The update goes on after the message instead of stopping.
        code = kFallbackBaudCode;
    }
    Write("BaudRate", static_cast<qlonglong>(code));
    Write("Timeout", TimeoutSeconds(request_.timeoutText));
    Write("Parity", 2);
    Write("ByteSize", 7);
    Write("Username", QString::fromStdString(request_.userId));
    Write("Password", QString::fromStdString(request_.password));
    Write("PhoneNumber", QString::fromStdString(request_.phoneNumber));
    // The index counts from 0 and the control from 1: index 0 writes port 1.
    Write("Port", request_.portIndex + 1);
}

// A property that cannot be read gives 0, the same as no error, so a caller that must be sure also
// looks at hostLost_.
int RateUpdate::ReadLastError() {
    const QVariant value = control_.Property("LastError");
    return value.isValid() ? SignedErrorCode(value.toLongLong()) : 0;
}

// The carriage return ends the line for modem and host alike; an empty line sends just the return.
bool RateUpdate::SendLine(const std::string& line) {
    return Write("PassThru", QString::fromStdString(line + "\r"));
}

// One expected-answer cycle. The buffer is emptied and the expected texts set
// before the line goes out, so an answer that comes back at once is not
// emptied away; the capture then finds it in the buffer. Returns the index of
// the text that came, or -1.
int RateUpdate::CaptureCycle(const std::string& send, std::initializer_list<const char*> expected) {
    if (hostLost_) return -1;
    Write("ResetCapture", true);
    // The order of the texts fixes the index the caller gets back.
    for (const char* text : expected) Write("CaptureString", QString::fromLatin1(text));
    SendLine(send);
    if (!Write("Capture", true)) return -1;
    // Read straight after the write, without waiting for Complete; RunSteps sets Block to true
    // around the script for this.
    const QVariant index = control_.Property("CaptureIndex");
    if (!index.isValid()) return -1;
    const int matched = SignedErrorCode(index.toLongLong());
    // An index outside the list becomes -1, so callers can use the result to index their own table
    // of answers. A 65535 from the control is -1 here and counts as no answer.
    return matched >= 0 && matched < static_cast<int>(expected.size()) ? matched : -1;
}

// Returns "" when the service is ready for quotes, otherwise the text to report. The steps run in
// strict order, each waiting for its prompt. CaptureCycle does not look at cancel_, so it is
// tested between steps.
std::string RateUpdate::ScriptLogin() {
    // Steps 1 and 2: the modem. A refusal to set it up is reported and passed.
    // A port that cannot be opened refuses every capture after it; the captures
    // would then read an index left from before and look answered.
    if (!Write("Connect", true) || ReadLastError() == kConnectFailed) return kPortFailed;
    if (CaptureCycle("ATZ", {"OK", "ERROR"}) == 0)
        Status("Modem Initialized");
    else
        Status("Error Setting Modem Init String");
    if (cancel_) return kCancelledLogin;
    const std::string volume = request_.silenceModem ? "ATM0" : "ATM1";
    if (CaptureCycle(volume, {"OK", "ERROR"}) == 0)
        Status("Dialing...");
    else
        Status("Error Setting Modem volume, continuing");
    if (cancel_) return kCancelledLogin;

    // From the dial on, every failure also marks LastError.
    auto fail = [this](const std::string& why) {
        // RunSteps reads LastError after the script, so this is how a failed script shows up as
        // error -1 there. Cancelled returns skip it, as they are not reported as failures.
        Write("LastError", -1);
        return why;
    };
    // ATDP dials by pulse, ATDT by tone.
    const std::string dial = (request_.pulseDialing ? "ATDP" : "ATDT") + request_.phoneNumber;
    // Success must stay first: index 0 goes on, and a higher index doubles as the error text, so 2
    // reports "BUSY".
    static const char* const kDialAnswers[] = {"CONNECT", "NO CARRIER", "BUSY", "NO DIALTONE"};
    const int dialed =
        CaptureCycle(dial, {kDialAnswers[0], kDialAnswers[1], kDialAnswers[2], kDialAnswers[3]});
    if (cancel_) return kCancelledLogin;
    if (dialed < 0) return fail(kTimedOut);
    if (dialed > 0) return fail(kDialAnswers[dialed]);
    Status("Connected, initiating login...");

    Pause(request_.connectSettleMs, true);
    if (cancel_) return kCancelledLogin;
    // The empty line sends a bare return, which wakes the host into showing its prompt.
    if (CaptureCycle("", {CIS_HOST_PROMPT}) != 0) return fail(kTimedOut);
    if (CaptureCycle(CIS_HOST_NAME, {CIS_USER_PROMPT}) != 0) return fail(kTimedOut);
    if (cancel_) return kCancelledLogin;
    Status("Sending User ID");
    const int afterUser = CaptureCycle(request_.userId, {CIS_PASSWORD_PROMPT, CIS_BAD_USER_LINE});
    if (afterUser == 1) return fail("Bad User ID");
    if (afterUser != 0) return fail(kTimedOut);
    if (cancel_) return kCancelledLogin;
    Status("Sending User Password");
    // A second password prompt is the host's way of refusing the first answer.
    const int afterPassword =
        CaptureCycle(request_.password, {CIS_MAIN_PROMPT, CIS_PASSWORD_PROMPT});
    if (afterPassword == 1) return fail("Incorrect Password");
    if (afterPassword != 0) return fail("Timed out or other error, verify password");
    Status("Login and password authenticated");
    Pause(500, true);

    struct Setting {
        const char* command;
        // Names the next command, not the one just done: after "set brief off" the status reads
        // "Set clear off". The last entry announces the command sent after the loop.
        const char* statusAfter;  // shown once the prompt after the command came
    };
    static constexpr Setting kSettings[] = {{"set brief off", "Set clear off"},
                                            {"set clear off", "Set terminal vt100"},
                                            {"set terminal vt100", "Set character ASCII"}};
    for (const Setting& setting : kSettings) {
        if (cancel_) return kCancelledLogin;
        if (CaptureCycle(setting.command, {CIS_MAIN_PROMPT}) != 0) return fail(kTimedOut);
        Status(setting.statusAfter);
    }
    if (cancel_) return kCancelledLogin;
    if (CaptureCycle("set character ascii", {CIS_MAIN_PROMPT}) != 0) return fail(kTimedOut);
    Write("State", 0);
    // The script's captures are over; from here on completion comes as an event, which
    // WriteAndWait needs.
    Write("Block", false);
    Status("Entering MicroQuote Interface");
    if (!WriteAndWait("Service", 0, kServiceExchanges)) return fail(kTimedOut);
    return "";
}

// The result of the wait is ignored, so the pointer is restored even when the log-off fails. After
// a Cancel, WriteAndWait arms done_ afresh, and the log-off still gets its own wait.
void RateUpdate::Logout() {
    Status("Logging off host, please wait...");
    if (!hostLost_) WriteAndWait("Logout", true, kLogoutExchanges);
    if (restoreArrow_) restoreArrow_();
}

bool RateUpdate::FetchQuote(int slot, double& quote, UpdateOutcome& outcome) {
    SlotOutcome& result = outcome.results[slot];
    // A failure stays in LastError until it is reset, so every quote starts clean.
    Write("ResetError", true);
    // The server sets State to 1 when it opens or closes the connection: a 1
    // after the quote means the line went down while it was asked.
    Write("State", 0);
    const QString symbol = QString::fromStdString(QuoteSymbol(request_.tags[slot]));
    const bool completed = WriteAndWait("StockSymbol", symbol, kQuoteExchanges);
    // Looked at before completed, because the line can go down whether or not Complete arrived.
    if (!cancel_ && !hostLost_ && control_.Property("State").toInt() == 1) {
        outcome.lineLost = true;
        result.reason = "the connection was lost";
        return false;
    }
    // With no Cancel, a missing Complete means a refused write, a lost host or a wait that ran
    // out; all three are treated as a lost line.
    if (!completed) {
        if (cancel_) {
            result.reason = "the update was cancelled";
            return false;
        }
        outcome.lineLost = true;
        result.reason = "the connection was lost";
        return false;
    }
    const int error = ReadLastError();
    // The host may go while LastError is read, and the 0 that comes back then says nothing about
    // the quote.
    if (hostLost_) {
        outcome.lineLost = true;
        result.reason = "the connection was lost";
        return false;
    }
    if (LineLostError(error)) {
        outcome.lineLost = true;
        result.reason = "the connection was lost";
        return false;
    }
    if (error != 0) {
        result.reason = QuoteFailureReason(error);
        return false;
    }
    const std::optional<double> value = QuoteValue(control_.Property("StockQuote"));
    if (!value || !UsableQuote(*value)) {
        result.reason = value ? "the service gave a quote of " + NumberText(*value)
                              : "the service gave no quote";
        return false;
    }
    quote = *value;
    return true;
}

// Marks every asked currency from fromSlot on as lost with the line.
void RateUpdate::LoseLine(int fromSlot, UpdateOutcome& outcome) {
    // Slots before fromSlot keep their results, and a slot that already has a reason keeps it.
    // Slot 13 is not visited: it is fetched first and has its own result by then.
    for (int i = fromSlot; i < kUsDollarSlot; ++i) {
        SlotOutcome& slot = outcome.results[i];
        if (slot.asked && !slot.updated && slot.reason.empty())
            slot.reason = "the connection was lost";
    }
}

// The relative currency in slot 13 goes first, since the other rates are computed from its rate.
// If it is not ticked, they use the rate the book already holds. New rates go into request_.book,
// which Run copies out.
void RateUpdate::FetchRates(UpdateOutcome& outcome) {
    // Marked before the first fetch, so a lost line or a Cancel can give a reason to currencies
    // not reached yet.
    for (int i = 0; i < kCurrencyCount; ++i) outcome.results[i].asked = request_.ticked[i];
    bool carrierFailed = false;
    if (request_.ticked[kUsDollarSlot]) {
        const std::string& tag = request_.tags[kUsDollarSlot];
        double quote = 0;
        std::optional<double> rate;
        if (FetchQuote(kUsDollarSlot, quote, outcome)) {
            rate = CarrierRate(quote, QuoteDivisor(tag));
            if (!rate) outcome.results[kUsDollarSlot].reason = "the quote gave no usable rate";
        }
        // Starts at 0 because none of the other currencies has been asked yet.
        if (outcome.lineLost) return LoseLine(0, outcome);
        if (rate) {
            request_.book[kUsDollarSlot].Rate = *rate;
            outcome.results[kUsDollarSlot].updated = true;
            Status(std::string(kUsDollarName) + ": " + NumberText(*rate));
        } else {
            carrierFailed = true;
        }
    }
    for (int i = 0; i < kUsDollarSlot; ++i) {
        // Rates taken before the Cancel stay in the book; the currencies left over get their
        // reason after the loop.
        if (cancel_) break;
        QCoreApplication::processEvents();
        if (!request_.ticked[i]) continue;
        SlotOutcome& slot = outcome.results[i];
        if (carrierFailed) {
            // Without the relative currency's own quote no rate can be expressed against it.
            slot.reason = "the quote of the relative currency did not come in";
            continue;
        }
        double quote = 0;
        if (!FetchQuote(i, quote, outcome)) {
            if (outcome.lineLost) return LoseLine(i, outcome);
            continue;
        }
        // Uses the slot 13 rate as it stands now, with the value just fetched if there was one.
        const std::optional<double> rate = RateFromQuote(
            quote, QuoteDivisor(request_.book[i].Ticker), request_.book[kUsDollarSlot].Rate);
        if (!rate) {
            slot.reason = "the quote gave no usable rate";
            continue;
        }
        // Reached after both the quote and the computed rate passed their checks, so a failure
        // leaves the old rate untouched.
        request_.book[i].Rate = *rate;
        slot.updated = true;
        Status(request_.book[i].Name + ": " + Format(*rate, "##,##0.0###"));
    }
    if (cancel_)
        for (SlotOutcome& slot : outcome.results)
            if (slot.asked && !slot.updated && slot.reason.empty())
                slot.reason = "the update was cancelled";
}

// The book is copied here once, so every way out of RunSteps, a failed login included, hands back
// the book.
UpdateOutcome RateUpdate::Run() {
    UpdateOutcome outcome = RunSteps();
    outcome.book = request_.book;
    return outcome;
}

// Logs in, reads LastError, fetches, then logs off. A failed login returns early without the
// log-off. Resetting cancel_ means that a Cancel from before Run has no effect.
UpdateOutcome RateUpdate::RunSteps() {
    UpdateOutcome outcome;
    cancel_ = false;
    Status("Initializing Modem");
    // The status sink may handle events, so a Cancel can already have come during the call above.
    if (!cancel_) {
        Status("Connecting to Service");
        std::string error;
        if (request_.scripting) {
            Write("Block", true);
            error = ScriptLogin();
            Write("Block", false);
        } else {
            Write("ModemInit", QString::fromLatin1("ATZ"));
            Write("Block", false);
            // A Cancel also makes the wait fail, but must not be reported as a time-out.
            if (!WriteAndWait("Login", true, kLoginExchanges) && !cancel_) error = kTimedOut;
        }
        if (!cancel_) {
            outcome.lastError = ReadLastError();
            // Either sign is enough: a plug-in login can complete and still leave an error code,
            // with loginError empty, and a script can fail with a text while LastError is 0.
            if (outcome.lastError != 0 || !error.empty()) {
                // Before the message box, so the user does not face it with a busy pointer.
                if (restoreArrow_) restoreArrow_();
                outcome.loginFailed = true;
                outcome.loginError = error;
                ShowMessage(LoginFailureMessage(error, outcome.lastError),
                            "Error: " + std::to_string(outcome.lastError),
                            MB_OK | MB_ICONEXCLAMATION);
                if (!request_.scripting && request_.offerScriptingHint)
                    ShowMessage(
                        "There is another method Moneta can use to login called "
                        "scripting. To use it, click the checkbox titled 'Use scripting "
                        "to login' and try to connect again. To read more about this "
                        "feature, click the help button below.",
                        kAppTitle, MB_OK | MB_ICONINFORMATION);
                return outcome;
            }
            Status("Login successful, obtaining rate(s)");
            if (!cancel_) FetchRates(outcome);
        }
    }
    outcome.cancelled = cancel_;
    if (cancel_)
        for (int i = 0; i < kCurrencyCount; ++i) {
            SlotOutcome& slot = outcome.results[i];
            // A Cancel during login comes before FetchRates has marked anything, so the ticks are
            // brought in here; otherwise those currencies would drop out of the report.
            slot.asked = slot.asked || request_.ticked[i];
            if (slot.asked && !slot.updated && slot.reason.empty())
                slot.reason = "the update was cancelled";
        }
    Logout();
    return outcome;
}

// Runs from an event handled inside a wait or pause. The quit takes effect once this returns, so
// the writes below reach the control before RunSteps goes on.
void RateUpdate::Cancel() {
    cancel_ = true;
    // Ends the wait as if it were complete; cancel_ is what makes WriteAndWait still return false.
    done_ = -1;
    if (waiting_) waiting_->quit();
    Status("Cancel request acknowledged.");
    QCoreApplication::processEvents();
    Write("Timeout", kCancelHangUpSeconds);
    Write("ModemCommand", QString::fromLatin1("ATH"));
    // Puts the user's time-out back, since the log-off that follows needs the full one.
    Write("Timeout", TimeoutSeconds(request_.timeoutText));
}

}  // namespace moneta
