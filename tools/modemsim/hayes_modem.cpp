// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/hayes_modem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/ascii.h"

namespace modemsim {

namespace {

// Simulates a Hayes modem between the computer's bytes and a LineService. Receive sends each byte
// by state_ to the command line or to the far end, and Poll does what time brings: a finished
// dial, a completed escape, or late output from the service. A dial ends in FinishDial, either at
// once or from a later Poll, so the caller has to poll when NextDeadline says. Far-end data
// reaches the computer through Deliver, which adds noise and may end the call. The silent option
// turns off Receive, Poll and NextDeadline.
constexpr size_t kMaxLine = 255;  // a command line, without its CR
constexpr unsigned kGuardRegister = 12;
constexpr uint32_t kGuardUnitMs = 20;  // S12 counts fiftieths of a second

// Register values a Hayes modem starts with (S2 '+', S3 CR, S4 LF, S5 BS, ...).
const std::pair<unsigned, uint8_t> kFactoryRegisters[] = {
    {2, 43}, {3, 13}, {4, 10}, {5, 8}, {6, 2}, {7, 50}, {8, 2}, {9, 6}, {10, 14}, {11, 95},
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the decimal digits at `pos` (none reads as 0); caps at 1000 to stay small.
unsigned Number(const std::string& line, size_t& pos) {
    // The cap lies above every limit the callers test, so a long run of digits is still refused,
    // and the product stays at 10009 or less and cannot overflow.
    unsigned value = 0;
    while (pos < line.size() && IsDigit(line[pos])) {
        value = std::min(1000u, value * 10 + static_cast<unsigned>(line[pos] - '0'));
        ++pos;
    }
    return value;
}

// The prefix is "AT" or "at"; a Hayes modem takes no mixed case ("At", "aT").
size_t FindPrefix(const std::string& line) {
    // Writing i + 1 < size avoids size - 1, which would wrap round on an empty line. Characters
    // before the first prefix are skipped.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if ((line[i] == 'A' && line[i + 1] == 'T') || (line[i] == 'a' && line[i + 1] == 't'))
            return i;
    return std::string::npos;
}

Result DialResult(DialOutcome outcome) {
    switch (outcome) {
        case DialOutcome::Connect:
            return Result::Connect;
        case DialOutcome::Busy:
            return Result::Busy;
        case DialOutcome::NoCarrier:
            return Result::NoCarrier;
        case DialOutcome::NoDialtone:
            return Result::NoDialtone;
        case DialOutcome::NoAnswer:
            return Result::NoAnswer;
    }
    return Result::NoCarrier;
}

}  // namespace

// The noise generator is seeded from the options, so the same seed and the same traffic give the
// same noise.
HayesModem::HayesModem(const ModemOptions& options, LineService& service, Clock clock)
    : options_(options), service_(service), clock_(std::move(clock)), noise_(options.seed) {
    FactoryReset();
}

void HayesModem::FactoryReset() {
    // Only settings, registers and the guard time are reset. The call state is untouched, so a
    // reset alone does not hang up.
    settings_ = Settings{};
    registers_.fill(0);
    for (const auto& [reg, value] : kFactoryRegisters) registers_[reg] = value;
    escape_.SetGuard(options_.guardMs);
}

std::string HayesModem::Reply(Result result, uint32_t rate) const {
    return FormatResult(result, settings_.style, rate);
}

std::string HayesModem::Receive(std::string_view bytes) {
    if (options_.silent) return {};
    std::string out = Poll();  // an escape whose guard time has passed comes first
    uint64_t now = clock_();
    for (char byte : bytes) {
        // Set after a CR so that the LF of a CR LF pair is swallowed whatever state the command
        // led to. Otherwise the LF after "ATO\r" would go to the far end, and the one after a
        // delayed dial would abort it.
        if (dropLf_) {
            dropLf_ = false;
            if (byte == '\n') {
                escape_.Heard(now);
                continue;
            }
        }
        switch (state_) {
            // The aborting byte is used up, but later bytes of the same chunk are already command
            // input, because the state is looked at for each byte.
            case ModemState::Dialing:  // any key aborts a dial
                state_ = ModemState::Command;
                escape_.Heard(now);
                out += Reply(Result::NoCarrier);
                break;
            case ModemState::Online:
                OnlineByte(byte, now, out);
                break;
            case ModemState::Command:
            case ModemState::OnlineCommand:
                escape_.Heard(now);
                CommandByte(byte, out);
                break;
        }
    }
    return out;
}

std::string HayesModem::Poll() {
    if (options_.silent) return {};
    uint64_t now = clock_();
    if (state_ == ModemState::Dialing && now >= dialDueMs_) return FinishDial();
    // A completed escape only changes the mode; the carrier stays up, so ATO can return to the
    // call.
    if (state_ == ModemState::Online && escape_.TakeEscape(now)) {
        state_ = ModemState::OnlineCommand;
        if (trace_) trace_("escape");
        return Reply(Result::Ok);
    }
    std::string out;
    // The service is polled only in data mode, so its timed output is not collected while commands
    // are being typed.
    if (state_ == ModemState::Online) Deliver(service_.Poll(now), out);
    return out;
}

std::optional<uint64_t> HayesModem::NextDeadline() const {
    if (options_.silent) return std::nullopt;
    if (state_ == ModemState::Dialing) return dialDueMs_;
    if (state_ != ModemState::Online) return std::nullopt;
    std::optional<uint64_t> escape = escape_.Deadline();
    std::optional<uint64_t> reply = service_.NextDeadline();
    // Both the escape and the service can be waiting; the earlier one decides when Poll is needed
    // next.
    if (escape && reply) return std::min(*escape, *reply);
    return escape ? escape : reply;
}

// Ends the call and forgets a half-typed command. Settings and registers are kept.
void HayesModem::LineClosed() {
    if (carrier()) DropCarrier();
    state_ = ModemState::Command;
    line_.clear();
    lineOverflow_ = false;
    dropLf_ = false;
}

void HayesModem::CommandByte(char byte, std::string& out) {
    if (byte == '\n') return;  // a stray LF is no part of a command
    // Echo comes before the byte is acted on, so the CR that ends ATE0 is still echoed.
    if (echo()) out += byte;
    if (byte == '\r') {
        std::string line;
        // The swap empties line_ for the next command before this one runs.
        line.swap(line_);
        bool overflow = lineOverflow_;
        lineOverflow_ = false;
        dropLf_ = true;
        out += overflow ? Reply(Result::Error) : ExecuteLine(line);
        return;
    }
    if (byte == '\b' || byte == 0x7F) {
        if (!line_.empty()) line_.pop_back();
        return;
    }
    // The 256th character sets the overflow flag, and the whole line then gets ERROR at its CR.
    // Backspacing does not clear the flag.
    if (line_.size() < kMaxLine)
        line_ += byte;
    else
        lineOverflow_ = true;
}

void HayesModem::OnlineByte(char byte, uint64_t nowMs, std::string& out) {
    // The trace notes only the first data byte of a call; FinishDial clears the flag for the next
    // one.
    if (!heardOnline_ && trace_) trace_("data");
    heardOnline_ = true;
    std::string data = options_.ignoreEscape ? std::string(1, byte) : escape_.Feed(byte, nowMs);
    // Empty means that the byte was held back as part of a possible escape, so the service must
    // not see it yet.
    if (data.empty()) return;
    Deliver(service_.Receive(data), out);
}

std::string HayesModem::ExecuteLine(const std::string& line) {
    size_t pos = FindPrefix(line);
    if (pos == std::string::npos) return {};  // not a command: a modem ignores it
    if (trace_) trace_("command: " + line);
    pos += 2;
    std::string out;
    // Every command moves pos on by at least one, so the loop ends. An error stops the rest of the
    // line but does not undo what ran before: "ATE0K" leaves echo off and answers ERROR.
    while (pos < line.size()) {
        switch (ExecuteCommand(line, pos, out)) {
            case Step::Next:
                break;
            case Step::Error:
                return out + Reply(Result::Error);
            case Step::Answered:
            // Answered means the reply, if already due, is in out; NoReply means nothing is owed.
            // In both cases the closing OK is left out.
            case Step::NoReply:
                return out;
        }
    }
    return out + Reply(Result::Ok);
}

HayesModem::Step HayesModem::ExecuteCommand(const std::string& line, size_t& pos,
                                            std::string& out) {
    char command = AsciiUpper(line[pos++]);
    if (command == ' ') return Step::Next;
    if (command == 'D') {
        // The rest of the line is the dial string, so no command can follow D on the same line.
        std::string dialString = line.substr(pos);
        pos = line.size();
        return Dial(dialString, out);
    }
    if (command == 'S') return Register(line, pos, out);
    if (command == '&') {
        if (pos >= line.size()) return Step::Error;
        char extended = AsciiUpper(line[pos++]);
        // The number is read only to move past it: "&C1" and "&C0" are treated alike.
        Number(line, pos);
        if (extended == 'F') FactoryReset();
        return std::string_view("FCDKW").find(extended) == std::string_view::npos ? Step::Error
                                                                                  : Step::Next;
    }
    // A missing number reads as 0, so "ATH" hangs up just as "ATH0" does.
    unsigned value = Number(line, pos);
    switch (command) {
        case 'E':
            settings_.echo = value == 1;
            return value <= 1 ? Step::Next : Step::Error;
        case 'V':
            settings_.style.verbose = value == 1;
            return value <= 1 ? Step::Next : Step::Error;
        case 'Q':
            settings_.style.quiet = value == 1;
            return value <= 1 ? Step::Next : Step::Error;
        case 'M':
            settings_.speaker = value;
            return value <= 3 ? Step::Next : Step::Error;
        case 'X':
            return value <= 4 ? Step::Next : Step::Error;
        case 'L':
            return value <= 3 ? Step::Next : Step::Error;
        case 'H':
            return value == 0 ? Hangup() : value == 1 ? Step::Next : Step::Error;
        case 'Z':
            // Z ends the call before resetting, unlike &F, and the commands after it on the line
            // run with factory settings.
            if (carrier()) DropCarrier();
            FactoryReset();
            return Step::Next;
        case 'O':
            if (!carrier()) {
                out += Reply(Result::NoCarrier);
            } else {
                state_ = ModemState::Online;
                out += Reply(Result::Connect, options_.connectRate);
            }
            return Step::Answered;
        default:
            return Step::Error;
    }
}

HayesModem::Step HayesModem::Dial(const std::string& dialString, std::string& out) {
    if (carrier()) return Step::Error;
    std::string number;
    // Digits, * and # are kept while dial modifiers and punctuation are skipped: "T555-1234" gives
    // 5551234. Any other character refuses the whole dial.
    for (char c : dialString) {
        if (IsDigit(c) || c == '*' || c == '#') {
            number += c;
        } else if (std::string_view("TtPpWw,@!; -().").find(c) == std::string_view::npos) {
            return Step::Error;
        }
    }
    if (number.empty()) return Step::Error;
    // The number is stored because the service may only be called from a later Poll, when this
    // line is gone.
    dialled_ = number;
    if (options_.dialDelayMs == 0) {
        out += FinishDial();
    } else {
        state_ = ModemState::Dialing;
        dialDueMs_ = clock_() + options_.dialDelayMs;
    }
    return Step::Answered;
}

std::string HayesModem::FinishDial() {
    Result result = DialResult(options_.dialOutcome);
    if (result != Result::Connect) {
        state_ = ModemState::Command;
        return Reply(result);
    }
    // The state must be Online before Deliver is called, since Deliver drops data in any other
    // state. The per-call counters are cleared here too.
    state_ = ModemState::Online;
    if (trace_) trace_("connected");
    heardOnline_ = false;
    delivered_ = 0;
    escape_.Clear();
    // CONNECT is put in first so that it comes before the greeting.
    std::string out = Reply(Result::Connect, options_.connectRate);
    std::string greeting = service_.Answer(dialled_);
    // Zero needs its own branch: Deliver tests the limit after passing a byte on, so it would let
    // one through.
    if (options_.dropAfter == 0) {
        DropCarrier();
        out += Reply(Result::NoCarrier);
    } else {
        Deliver(greeting, out);
    }
    return out;
}

HayesModem::Step HayesModem::Hangup() {
    // The carrier stays up, no result is sent, and any commands left on the line are not run.
    if (options_.ignoreHangup) return Step::NoReply;
    if (carrier()) DropCarrier();
    return Step::Next;
}

HayesModem::Step HayesModem::Register(const std::string& line, size_t& pos, std::string& out) {
    unsigned reg = Number(line, pos);
    // This limit keeps the index within a byte's range, and the cap in Number means that even
    // "S99999" is refused here.
    if (reg > 255) return Step::Error;
    if (pos < line.size() && line[pos] == '?') {
        ++pos;
        // S12 is worked out from the guard time in use, not from the stored register: 1000 ms
        // reads as 1000 / 20 = 50, shown as "050". The limit of 255 keeps a longer guard time to
        // three digits.
        unsigned value = reg == kGuardRegister ? std::min(255u, escape_.guard() / kGuardUnitMs)
                                               : registers_[reg];
        char text[4];
        snprintf(text, sizeof text, "%03u", value);
        out += FormatInformation(text, settings_.style);
        return Step::Next;
    }
    if (pos < line.size() && line[pos] == '=') {
        ++pos;
        unsigned value = Number(line, pos);
        if (value > 255) return Step::Error;
        registers_[reg] = static_cast<uint8_t>(value);
        // Writing S12 takes effect at once: "S12=50" sets 50 * 20 = 1000 ms.
        if (reg == kGuardRegister) escape_.SetGuard(value * kGuardUnitMs);
    }
    return Step::Next;
}

void HayesModem::Deliver(std::string_view data, std::string& out) {
    // Scales the rate to the generator's range: at 0.01 a draw below about 42.9 million, roughly
    // one in a hundred, adds noise.
    const auto threshold = static_cast<double>(std::mt19937::max()) * options_.noiseRate;
    for (char byte : data) {
        // The drop below changes the state in mid-loop, and the rest of the data is then
        // discarded.
        if (state_ != ModemState::Online) return;
        out += byte;
        ++delivered_;
        // Noise is an extra byte after the real one, taken from a second draw, and is not counted
        // in delivered_. At rate 0 nothing is drawn.
        if (options_.noiseRate > 0 && noise_() < threshold)
            out += static_cast<char>(noise_() & 0xFF);
        // A negative limit never drops the call. With 5, the fifth byte is passed on and NO
        // CARRIER follows it.
        if (options_.dropAfter >= 0 && delivered_ >= options_.dropAfter) {
            DropCarrier();
            out += Reply(Result::NoCarrier);
        }
    }
    // The far end may end the call itself: after its sign-off, or at once.
    if (state_ == ModemState::Online && service_.CallEnded()) {
        // Checked after the loop so that a sign-off goes out first; the state test prevents a
        // second NO CARRIER when the byte limit has already ended the call.
        DropCarrier();
        out += Reply(Result::NoCarrier);
    }
}

// Tells the service and returns to command mode, throwing away held escape characters. It sends
// nothing to the computer, so callers that owe a NO CARRIER add it themselves.
void HayesModem::DropCarrier() {
    service_.HangUp();
    state_ = ModemState::Command;
    escape_.Clear();
}

}  // namespace modemsim
