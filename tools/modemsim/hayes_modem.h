// SPDX-License-Identifier: GPL-3.0-or-later
// A Hayes command interpreter with its data mode, as a passive component: bytes
// from the computer go in, the bytes the modem answers come out, and time comes
// from an injected clock so guard times and dial delays are testable.
//
// Command mode: a line starts with "AT" or "at" and ends with CR; an LF right
// after the CR is dropped, so CR LF ends a line too. Each byte is echoed as it
// arrives while echo is on (E1). Commands: E, V, Q, M, X, L, H, Z, O, &F, &C,
// &D, &K, &W, Sn=v, Sn?, and D with T or P and a number. One result ends each
// line: OK, ERROR, or a dial result (CONNECT with the rate, BUSY, NO CARRIER,
// NO DIALTONE, NO ANSWER). Data mode: bytes go to the line service and its
// replies come back, until +++ with guard times returns to command mode (the
// carrier stays up: ATH hangs up, ATO goes back on line).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "tools/modemsim/escape_detector.h"
#include "tools/modemsim/line_service.h"
#include "tools/modemsim/result_codes.h"

namespace modemsim {

/// What a dial leads to.
enum class DialOutcome { Connect, Busy, NoCarrier, NoDialtone, NoAnswer };

/// The modem's behaviour and the faults chosen for it.
struct ModemOptions {
    DialOutcome dialOutcome = DialOutcome::Connect;
    bool silent = false;          ///< never answers anything, not even an echo
    bool echoOff = false;         ///< never echoes, whatever E says
    bool ignoreHangup = false;    ///< ATH is echoed but neither answered nor obeyed
    bool ignoreEscape = false;    ///< "+++" online is data like any other, never an escape
    int64_t dropAfter = -1;       ///< carrier lost after this many data bytes to the computer
    uint32_t guardMs = 1000;      ///< escape guard time (S12 is this / 20)
    uint32_t dialDelayMs = 0;     ///< time from the dial command to its result
    uint32_t connectRate = 2400;  ///< the rate CONNECT reports
    double noiseRate = 0;         ///< chance of a noise byte after each data byte
    uint32_t seed = 1;            ///< seed of the noise
};

/// Where the modem is in a call.
enum class ModemState { Command, Dialing, Online, OnlineCommand };

/// The Hayes modem: command interpreter, dialler and data pump.
class HayesModem {
  public:
    using Clock = std::function<uint64_t()>;  ///< milliseconds, monotonic

    /// A modem with factory settings, its calls answered by `service`.
    HayesModem(const ModemOptions& options, LineService& service, Clock clock);

    /// Takes bytes from the computer; returns what the modem sends back at once.
    std::string Receive(std::string_view bytes);
    /// Acts on deadlines that have passed (dial result, escape guard time).
    std::string Poll();
    /// The clock time of the next deadline Poll acts on, if any.
    std::optional<uint64_t> NextDeadline() const;
    /// The computer closed the line (DTR dropped): the call ends, nothing is sent.
    void LineClosed();
    /// Receives "escape" for each escape to command mode and "command: LINE" for
    /// each command line obeyed (for tests watching the modem from outside).
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

    ModemState state() const { return state_; }
    bool carrier() const {
        return state_ == ModemState::Online || state_ == ModemState::OnlineCommand;
    }
    bool echo() const { return settings_.echo && !options_.echoOff; }
    bool verbose() const { return settings_.style.verbose; }
    unsigned speaker() const { return settings_.speaker; }
    uint32_t guardMs() const { return escape_.guard(); }
    /// The number of the last dial, without its modifiers.
    const std::string& dialled() const { return dialled_; }

  private:
    struct Settings {
        bool echo = true;
        ResultStyle style;
        unsigned speaker = 1;
    };
    enum class Step { Next, Error, Answered, NoReply };

    void CommandByte(char byte, std::string& out);
    void OnlineByte(char byte, uint64_t nowMs, std::string& out);
    std::string ExecuteLine(const std::string& line);
    Step ExecuteCommand(const std::string& line, size_t& pos, std::string& out);
    Step Dial(const std::string& dialString, std::string& out);
    Step Hangup();
    Step Register(const std::string& line, size_t& pos, std::string& out);
    void FactoryReset();
    std::string FinishDial();
    void Deliver(std::string_view data, std::string& out);
    void DropCarrier();
    std::string Reply(Result result, uint32_t rate = 0) const;

    ModemOptions options_;
    LineService& service_;
    Clock clock_;
    Settings settings_;
    std::array<uint8_t, 256> registers_{};
    ModemState state_ = ModemState::Command;
    EscapeDetector escape_;
    std::string line_;
    bool lineOverflow_ = false;
    bool dropLf_ = false;
    std::string dialled_;
    uint64_t dialDueMs_ = 0;
    int64_t delivered_ = 0;
    bool heardOnline_ = false;  ///< a data byte came from the computer since the carrier
    std::mt19937 noise_;
    std::function<void(const std::string&)> trace_;
};

}  // namespace modemsim
