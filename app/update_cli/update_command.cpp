// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update_cli/update_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>

#include "app/core/change_list.h"
#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "app/core/number_text.h"
#include "app/core/online_control.h"
#include "app/core/password_scramble.h"
#include "app/core/port_check.h"
#include "app/core/rate_update.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/core/update_review.h"
#include "app/core/update_save.h"
#include "app/keyring/remembered_password.h"
#include "platform/windir.h"

namespace moneta {

namespace {

// Runs an online rate update from the command line, without a window. RunUpdateCommandLine accepts
// only --update without --source, provides an application object and passes the remaining
// arguments to RunUpdateCommand. That builds an UpdateRequest from the stored settings and the
// options, runs a RateUpdate and hands the outcome to ReviewUpdate. A bad option, a missing
// setting or a failed port check ends the run with an exit status before the update starts.
// Meanwhile ErrorMessages sends messages to the error stream, and InterruptCancels turns a signal
// into a cancel, after which the review is skipped.
constexpr const char* kUsage =
    "Usage: moneta --update [--password-stdin] [--currencies all|N,N,...] [--scripted]\n"
    "                       [--timeout S] [--dry-run]\n"
    "\n"
    "Fetches the rates from CompuServe with the connection settings of the window\n"
    "(section \"Com\" of moneta.ini), checks them, prints the changes and saves them\n"
    "with today's date.\n"
    "\n"
    "  --password-stdin   read the password from the first line of standard input\n"
    "                     (else the remembered password is used)\n"
    "  --currencies LIST  \"all\" (default: every currency with a ticker symbol) or\n"
    "                     slot numbers 0 to 13 separated by commas\n"
    "  --scripted         log in with Moneta's own script instead of the plug-in's\n"
    "  --timeout S        seconds for each exchange, for this run only\n"
    "  --dry-run          fetch and check, but save nothing\n"
    "\n"
    "moneta --update --source SOURCE|FILE takes published rates instead (see\n"
    "moneta --help).\n"
    "\n"
    "Exit status: 0 every asked currency was updated or already current; 1 the\n"
    "login, the line or a quote failed (each currency not updated is named on\n"
    "standard error); 2 usage error; 130 or 143 interrupted by SIGINT or SIGTERM\n"
    "(nothing is saved).\n";

struct UpdateOptions {
    bool help = false;
    bool passwordStdin = false;
    bool scripted = false;
    bool dryRun = false;
    // While this is true, chosen is ignored. Each --currencies sets it anew, so the last one on
    // the command line wins.
    bool all = true;
    std::vector<int> chosen;
    int timeout = 0;  // 0: the stored one
};

// A whole number in [low, high], nothing else.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    // Six digits at most keep value under 1,000,000, so the sum below cannot overflow an int.
    // Signs and spaces are refused by the digit test; leading zeros pass, so "007" is 7.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> SlotList(const std::string& text) {
    std::vector<int> chosen;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos, and the count npos - start still reaches past the end,
        // so substr gives the rest. An empty piece, as in "1,,2" or after a trailing comma, is
        // refused by WholeNumber. Duplicates stay in the list and do no harm, since BuildRequest
        // only sets a flag per slot.
        const std::optional<int> slot =
            WholeNumber(text.substr(start, comma - start), 0, kCurrencyCount - 1);
        if (!slot) return std::nullopt;
        chosen.push_back(*slot);
        if (comma == std::string::npos) return chosen;
        start = comma + 1;
    }
}

// Parses the options; "" when they are fine, else what is wrong.
std::string ParseOptions(const std::vector<std::string>& args, UpdateOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the value from the same argument ("--timeout=30" gives "30") or from the next one,
        // moving i past it so that the loop does not read it as an option. Only a missing next
        // argument gives nullopt; "--timeout=" gives an empty text, which WholeNumber refuses. It
        // must be called after is() has matched the same name, because the substr relies on the
        // "=".
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            if (arg == name) {
                if (i + 1 >= args.size()) return std::nullopt;
                return args[++i];
            }
            return arg.substr(name.size() + 1);
        };
        auto is = [&](const std::string& name) {
            return arg == name || arg.rfind(name + "=", 0) == 0;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--password-stdin") {
            options.passwordStdin = true;
        } else if (arg == "--scripted") {
            options.scripted = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (is("--currencies")) {
            const std::optional<std::string> list = value("--currencies");
            if (!list) return "--currencies needs a list";
            if (*list == "all") {
                options.all = true;
                continue;
            }
            const std::optional<std::vector<int>> chosen = SlotList(*list);
            if (!chosen) return "--currencies takes \"all\" or slot numbers 0 to 13: " + *list;
            options.all = false;
            options.chosen = *chosen;
        } else if (is("--timeout")) {
            const std::optional<std::string> text = value("--timeout");
            const std::optional<int> seconds = text ? WholeNumber(*text, 1, 32767) : std::nullopt;
            if (!seconds) return "--timeout takes whole seconds from 1 to 32767";
            options.timeout = *seconds;
        } else if (arg.rfind("--password", 0) == 0) {
            // The exact --password-stdin was matched earlier, so this catches "--password",
            // "--password=..." and other endings. Unlike the branch below, the message does not
            // repeat the argument, which may contain a password.
            return "the password is never given on the command line; use --password-stdin";
        } else {
            return "unknown option: " + arg;
        }
    }
    return "";
}

// Messages of the update as lines on standard error.
class ErrorMessages {
  public:
    explicit ErrorMessages(std::ostream& err) {
        // The installed function keeps a reference to err, so the stream must outlive this object.
        // The destructor installs an empty function, not the one that was there before.
        SetMessageService([&err](const std::string& text, const std::string&, unsigned) {
            err << EveryCrAsLf(text) << "\n";
            return 6;  // IDYES: the questions of the window are not asked here
        });
    }
    ~ErrorMessages() { SetMessageService({}); }
    ErrorMessages(const ErrorMessages&) = delete;
    ErrorMessages& operator=(const ErrorMessages&) = delete;
};

// Cancels the running update on SIGINT and SIGTERM, through a pipe the event
// loop watches (a signal handler may do nothing else safely).
class InterruptCancels {
  public:
    InterruptCancels() {
        // Without a pipe the notifier stays null, no handler is installed and the destructor has
        // nothing to undo. Non-blocking ends let the read loop below stop at an empty pipe and
        // keep the handler from waiting on a full one.
        if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        // Set before sigaction, so the handler has a valid descriptor from its first call.
        writeEnd() = fds_[1];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char drained[16];
            ssize_t n = 0;
            // Reads until the pipe is empty, or the notifier would fire again for the leftover
            // bytes. Only the first byte is kept: SIGINT followed by SIGTERM still reports SIGINT.
            while ((n = read(fds_[0], drained, sizeof drained)) > 0)
                if (!signal_) signal_ = drained[0];
            interrupted_ = true;
            if (update_) update_->Cancel();
        });
        struct sigaction action {};
        action.sa_handler = [](int signal) {
            // The signal number travels as the byte itself, which is how Signal() can later tell
            // which one came. write is among the few calls permitted in a signal handler.
            const char byte = char(signal);
            [[maybe_unused]] ssize_t n = write(writeEnd(), &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~InterruptCancels() {
        if (!notifier_) return;
        // The old handlers return first, so no late signal writes to a closed descriptor, and the
        // notifier goes before the descriptor it watches is closed.
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        notifier_.reset();
        writeEnd() = -1;
        close(fds_[0]);
        close(fds_[1]);
    }
    InterruptCancels(const InterruptCancels&) = delete;
    InterruptCancels& operator=(const InterruptCancels&) = delete;

    void Watch(RateUpdate* update) { update_ = update; }
    bool Interrupted() const { return interrupted_; }
    /// The first signal that came (0: none).
    int Signal() const { return signal_; }

  private:
    // Static because a signal handler receives no object pointer. Two of these objects alive at
    // once would share the one descriptor, so there may be only one at a time.
    static int& writeEnd() {
        static int fd = -1;
        return fd;
    }

    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {
    }, oldTerm_{};
    RateUpdate* update_ = nullptr;
    bool interrupted_ = false;
    int signal_ = 0;
};

// The request from the stored settings and the options; "" or what is missing.
std::string BuildRequest(const CurrencyBook& book, const UpdateOptions& options, std::istream& in,
                         UpdateRequest& request) {
    const std::string key =
        PasswordRemembered(book.file) ? InstallationScrambleKey(StateDirectory()).value_or("") : "";
    ComSettings s = LoadComSettings(book.file, key);
    // With --password-stdin the remembered password is not fetched, and the line read below
    // replaces any password from the settings.
    if (!options.passwordStdin) TakeRememberedPassword(s, book.file, nullptr);
    if (s.userId.empty())
        return "A valid CompuServe user ID must be entered in order to login properly.";
    if (s.phoneNumber.empty())
        return "An access number must be entered in order to login properly.";
    request.userId = s.userId;
    request.phoneNumber = s.phoneNumber;
    request.password = s.rememberPassword ? s.password : "";
    if (options.passwordStdin) {
        std::string line;
        std::getline(in, line);
        // getline removes only the line feed, so input with CRLF endings would otherwise add a
        // carriage return to the password. An empty line or the end of input leaves the password
        // empty, which is refused below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        request.password = line;
    }
    if (request.password.empty()) return "No password given. Login aborted.";
    // The settings count ports from 1 and the request from 0; RunUpdateCommand adds the 1 back for
    // CheckCommPort.
    request.portIndex = s.portNumber - 1;
    request.baudText = kBaudTexts[s.baudIndex];
    // A timeout of 30 becomes "30 seconds"; 0 means the option was not given, and the stored
    // choice applies.
    request.timeoutText = options.timeout ? std::to_string(options.timeout) + " seconds"
                                          : kTimeoutTexts[s.timeoutIndex];
    request.scripting = s.scripting || options.scripted;
    request.pulseDialing = s.pulseDialing;
    request.silenceModem = s.modemSoundOff;
    request.logFile = s.log;
    request.logPath = StateDirectory() + "/" + kConnectLogName;
    request.connectSettleMs = ConnectSettleMs(book.file);
    request.offerScriptingHint = true;
    const int relative = GetSettingNumber("Moneta", "Relative Currency", kUsDollarSlot, book.file);
    request.tags = CurrencyTags(book, relative);
    request.book = book;
    if (options.all) {
        // "all" quietly passes over slots without a tag, whereas a slot named in the list without
        // one is an error.
        for (int i = 0; i < kCurrencyCount; ++i) request.ticked[i] = !request.tags[i].empty();
    } else {
        for (int slot : options.chosen) {
            // RunUpdateCommand recognises this message by its opening words "The currency " and
            // returns the usage status for it. Changing those words here alone would change the
            // exit status.
            if (request.tags[slot].empty())
                return "The currency " + book[slot].Name + " (" + std::to_string(slot) +
                       ") has no ticker symbol or is the relative currency; it cannot be updated.";
            request.ticked[slot] = true;
        }
    }
    // Reached with nothing ticked when "all" was in force and no slot has a tag.
    bool any = false;
    for (bool ticked : request.ticked) any = any || ticked;
    if (!any) return "Please select an exchange rate to download.";
    return "";
}

// An interrupted run keeps none of what it fetched: half an update saved with
// today's date would pass for a whole one. The status tells the signal, as a
// shell's does for a program the signal ended.
int ReportInterrupted(const UpdateResult& result, int signal, ReviewPresenter& presenter,
                      std::ostream& err) {
    presenter.NotUpdated(result.book, result.perSlot);
    err << "Interrupted (" << (signal == SIGINT ? "SIGINT" : "SIGTERM")
        << "): the update was cancelled and nothing was saved.\n";
    // The sum gives the 130 and 143 of the usage text for SIGINT (2) and SIGTERM (15).
    return kUpdateExitSignalBase + signal;
}

}  // namespace

int RunUpdateCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    UpdateOptions options;
    // Options are checked before StartUp, so a usage error or --help ends the run without touching
    // the settings.
    if (const std::string wrong = ParseOptions(args, options); !wrong.empty()) {
        err << "moneta: " << wrong << "\n\n" << kUsage;
        return kUpdateExitUsage;
    }
    if (options.help) {
        out << kUsage;
        return kUpdateExitDone;
    }
    // Installed ahead of StartUp so that messages raised there also reach err, and kept until the
    // function returns, which covers the review.
    ErrorMessages messages(err);
    CurrencyBook book;
    StartUp(book);
    UpdateRequest request;
    if (const std::string missing = BuildRequest(book, options, in, request); !missing.empty()) {
        err << EveryCrAsLf(missing) << "\n";
        return missing.rfind("The currency ", 0) == 0 ? kUpdateExitUsage : kUpdateExitFailed;
    }
    if (const PortCheck port = CheckCommPort(request.portIndex + 1); !port.ok) {
        err << EveryCrAsLf(port.message) << "\n";
        return kUpdateExitFailed;
    }
    std::string why;
    std::unique_ptr<OnlineControl> control = MakeOnlineControl(nullptr, &why);
    if (!control) {
        err << why << "\n";
        return kUpdateExitFailed;
    }
    // Keeps the ticks of the request for marking the result slots after the run.
    const std::array<bool, kCurrencyCount> asked = request.ticked;
    UpdateOutcome outcome;
    int interruptedBy = 0;
    {
        // Declared before update and so destroyed after it: the signal handlers stay in place for
        // the whole life of the update. The signal is copied out because interrupt is gone after
        // this block.
        InterruptCancels interrupt;
        RateUpdate update(*control, request, nullptr);
        interrupt.Watch(&update);
        update.WriteSetup();
        outcome = update.Run();
        interruptedBy = interrupt.Signal();
    }
    control.reset();  // ends the control's processes before anything is saved

    UpdateResult result = outcome.ForReview(Today());
    // The marks must be set before the result is used, since both the interruption report and the
    // review below receive it.
    for (int i = 0; i < kCurrencyCount; ++i)
        result.perSlot[static_cast<size_t>(i)].asked = asked[i];
    StreamPresenter streams(out, err);
    // Tested ahead of the failed login, so the exit status names the signal even when both
    // happened.
    if (interruptedBy) return ReportInterrupted(result, interruptedBy, streams, err);
    if (outcome.loginFailed) {
        if (!request.scripting) err << "On the command line, add --scripted to log in that way.\n";
        return kUpdateExitFailed;
    }
    ReviewPolicy policy;
    policy.dryRun = options.dryRun;
    const ReviewResult review = ReviewUpdate(result, streams, policy);
    // Success needs both a complete review and an outcome with everything updated; if either is
    // lacking the status is the failure one.
    return review.complete && outcome.AllUpdated() ? kUpdateExitDone : kUpdateExitFailed;
}

bool IsOnlineUpdateCommand(int argc, char** argv) {
    // Both flags are gathered over the whole command line before deciding, so the order of
    // --update and --source does not matter.
    bool update = false;
    bool referenceSource = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--update") update = true;
        if (arg == "--source" || arg.rfind("--source=", 0) == 0) referenceSource = true;
    }
    // With a source the rates come from the internet: the command line's own
    // reference-rate update takes it.
    return update && !referenceSource;
}

std::optional<int> RunUpdateCommandLine(int argc, char** argv) {
    // No value means the command line is not for this command, as opposed to an exit status from a
    // run.
    if (!IsOnlineUpdateCommand(argc, argv)) return std::nullopt;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) != "--update") args.push_back(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    // The arguments are copied above first, because Qt may remove options it recognises from argc
    // and argv. An existing application object is reused, as Qt allows only one, and a new one
    // lives until the command has returned, since the signal notifier needs its event loop.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    return RunUpdateCommand(args, std::cin, std::cout, std::cerr);
}

}  // namespace moneta
