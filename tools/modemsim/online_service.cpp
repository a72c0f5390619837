// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/online_service.h"

#include <algorithm>

namespace modemsim {

namespace {

// Turns raw caller bytes into lines for a derived service's dialogue, and its replies into a timed
// queue. Receive gathers and echoes bytes, hands a line to Line at CR and queues the reply; Poll
// releases what is due and sets ended_ once a sign-off reply has gone. The two ways to finish
// differ: endAfterReply_ travels with the queued reply, while lost_ discards what still waits.
// HangUp resets the call, and Answer runs it first, so no queued bytes or counts carry over.
constexpr size_t kMaxLine = 255;  // longer input is cut, as a host's line editor does
constexpr char kBackspace = '\b';
constexpr char kDelete = 0x7F;
constexpr int kPasswordTries = 3;

// Junk a noisy line brings: control and high bytes and a few punctuation marks,
// never a digit, a letter, CR, LF, XON/XOFF or any mark a prompt or price uses,
// so the dialogue stays readable for a caller that skips what it does not know.
constexpr char kJunk[] = {'\0',   '\x01', '\x02', '\x07', '\x0b', '\x0c', '\x1b', '\x7f',
                          '\x80', '\x9b', '\xb1', '\xe4', '\xfe', '\xff', '~',    '{',
                          '}',    '|',    '^',    '`',    '#',    '%',    '&',    '='};

}  // namespace

OnlineService::OnlineService(ServiceSettings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)), junk_(settings_.faults.seed) {}

std::string OnlineService::Answer(const std::string&) {
    HangUp();
    if (settings_.faults.silentHost) return {};
    Queue(Start(), settings_.faults.slowHostMs, false);
    return Poll(clock_());
}

std::string OnlineService::Receive(std::string_view bytes) {
    if (settings_.faults.silentHost || ended_ || lost_) return {};
    for (char byte : bytes) {
        if (ended_ || lost_) break;
        if (byte == '\n') continue;
        if (byte == '\r') {
            // Asked before Line runs, because the answer must fit the line just typed, and Line
            // may move the dialogue into or out of a password.
            if (Echoes()) Queue("\r\n", 0, false);
            std::string line;
            line.swap(line_);
            std::string reply = Line(line);
            if (lost_) {
                ended_ = true;  // the carrier goes now; nothing more leaves
                // This also drops the echo of this CR and any slow replies still waiting.
                pending_.clear();
                break;
            }
            bool ends = endAfterReply_;
            endAfterReply_ = false;
            Queue(Noisy(reply), settings_.faults.slowHostMs, ends);
            continue;
        }
        if (byte == kBackspace || byte == kDelete) {
            // On an empty line nothing is echoed, so the prompt cannot be rubbed out.
            if (!line_.empty()) {
                line_.pop_back();
                if (Echoes()) Queue("\b \b", 0, false);
            }
            continue;
        }
        // Excess bytes are neither kept nor echoed, but CR and the erase keys, handled above,
        // still work.
        if (line_.size() >= kMaxLine) continue;
        line_ += byte;
        if (Echoes()) Queue(std::string(1, byte), 0, false);
    }
    return Poll(clock_());
}

void OnlineService::HangUp() {
    pending_.clear();
    line_.clear();
    endAfterReply_ = false;
    ended_ = false;
    lost_ = false;
    quotesAnswered_ = 0;
    wrongPasswords_ = 0;
}

std::string OnlineService::Poll(uint64_t nowMs) {
    std::string out;
    while (!ended_ && !pending_.empty() && pending_.front().dueMs <= nowMs) {
        out += pending_.front().bytes;
        // The loop stops at an entry that ends the call, and whatever was queued behind it is
        // thrown away.
        ended_ = pending_.front().endsCall;
        pending_.pop_front();
    }
    if (ended_) pending_.clear();
    return out;
}

std::optional<uint64_t> OnlineService::NextDeadline() const {
    if (pending_.empty()) return std::nullopt;
    return pending_.front().dueMs;
}

bool OnlineService::AnswerAnotherQuote() {
    const int64_t limit = settings_.faults.dropAfterQuotes;
    // A negative limit never drops the call. With a limit of 2, two quotes are answered and the
    // third request sets lost_.
    if (limit >= 0 && quotesAnswered_ >= limit) {
        lost_ = true;
        return false;
    }
    ++quotesAnswered_;
    return true;
}

std::string OnlineService::Prompt(const char* right, const char* wrong) const {
    return settings_.faults.wrongPrompts ? wrong : right;
}

bool OnlineService::LastPasswordTry() {
    if (++wrongPasswords_ < kPasswordTries) return false;
    EndAfterReply();
    return true;
}

std::string OnlineService::QuoteReply(const std::string& symbol, const std::string& unknown,
                                      std::string (*format)(const QuoteEntry&),
                                      const std::string& prompt) {
    const QuoteEntry* entry = settings_.quotes.Find(symbol);
    // An unknown symbol is answered before the count, so it does not use up the limit.
    if (!entry) return unknown + prompt;
    if (!AnswerAnotherQuote()) return {};
    return format(*entry) + prompt;
}

void OnlineService::Queue(std::string bytes, uint32_t delayMs, bool endsCall) {
    // An empty reply that ends the call is still queued, or Poll would not set ended_ for it.
    if (bytes.empty() && !endsCall) return;
    uint64_t due = clock_() + delayMs;
    // Replies leave in the order they were made, whatever their delays.
    if (!pending_.empty()) due = std::max(due, pending_.back().dueMs);
    pending_.push_back({due, std::move(bytes), endsCall});
}

std::string OnlineService::Noisy(const std::string& reply) {
    if (!settings_.faults.lineNoise) return reply;
    std::string out;
    std::uniform_int_distribution<size_t> length(2, 10);
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<size_t> pick(0, sizeof kJunk - 1);
    for (size_t at = 0; at < reply.size(); ++at) {
        out += reply[at];
        if (reply[at] != '\n') continue;
        for (size_t n = length(junk_); n > 0; --n) out += kJunk[pick(junk_)];
        out += "\r\n";
    }
    return out;
}

}  // namespace modemsim
