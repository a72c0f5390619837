// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated online services share: the host's side of a terminal
// dialogue. The caller's bytes are gathered into lines (CR ends one, LF is
// dropped, backspace erases) and echoed as they arrive, except while a
// password is typed; each complete line goes to the service's own dialogue,
// whose reply leaves after the slow-host delay, with junk lines mixed in when
// line noise is chosen. A service may end the call after a reply (sign-off)
// or at once (the carrier is lost); the modem then drops the carrier.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "tools/modemsim/line_service.h"
#include "tools/modemsim/service_settings.h"

namespace modemsim {

/// The common part of the cis and delphi services.
class OnlineService : public LineService {
  public:
    using Clock = std::function<uint64_t()>;  ///< milliseconds, monotonic

    OnlineService(ServiceSettings settings, Clock clock);

    std::string Answer(const std::string& number) final;
    std::string Receive(std::string_view bytes) final;
    void HangUp() final;
    std::string Poll(uint64_t nowMs) final;
    std::optional<uint64_t> NextDeadline() const final;
    bool CallEnded() const final { return ended_; }

  protected:
    /// A call was answered: the dialogue starts afresh; returns the greeting.
    virtual std::string Start() = 0;
    /// The caller typed `line` (without its CR); returns the reply.
    virtual std::string Line(const std::string& line) = 0;
    /// False while the caller types something the host must not echo.
    virtual bool Echoes() const = 0;

    const ServiceSettings& settings() const { return settings_; }
    /// The call ends once the reply being made has left (a sign-off).
    void EndAfterReply() { endAfterReply_ = true; }
    /// True when one more quote may be answered; false when the carrier is
    /// lost now (the call ends without a reply).
    bool AnswerAnotherQuote();
    /// The prompt `right`, or `wrong` when the service is to show other prompts.
    std::string Prompt(const char* right, const char* wrong) const;
    /// Counts a wrong password of this call; true when it was the last one
    /// allowed, and the call then ends after the reply.
    bool LastPasswordTry();
    /// The reply to `symbol` at the quote prompt: `unknown` for a symbol the
    /// quotes file lacks, `format` of its entry for one it holds, each followed
    /// by `prompt`; empty when the carrier is lost now.
    std::string QuoteReply(const std::string& symbol, const std::string& unknown,
                           std::string (*format)(const QuoteEntry&), const std::string& prompt);

  private:
    struct Pending {
        uint64_t dueMs;
        std::string bytes;
        bool endsCall;
    };
    void Queue(std::string bytes, uint32_t delayMs, bool endsCall);
    std::string Noisy(const std::string& reply);

    ServiceSettings settings_;
    Clock clock_;
    std::deque<Pending> pending_;
    std::string line_;
    bool endAfterReply_ = false;
    bool ended_ = false;
    bool lost_ = false;
    int64_t quotesAnswered_ = 0;
    int wrongPasswords_ = 0;
    std::mt19937 junk_;
};

}  // namespace modemsim
