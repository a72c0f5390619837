// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/sent_log.h"

#include <unistd.h>

#include <string>

namespace {

constexpr size_t kTailBytes = 16;  // a result split across two blocks is still seen

// What a modem result says about the line. The results other than CONNECT
// and NO CARRIER count only while no call is up: during a call the same words
// may be the service's own text. With no call up, a modem that confirms a
// command (OK) is in command mode as much as one whose dial failed.
enum class Says { CallUp, Offline, OfflineUnlessCallUp };
struct ModemResult {
    const char* text;
    Says says;
};
const ModemResult kResults[] = {
    {"CONNECT", Says::CallUp},
    {"NO CARRIER", Says::Offline},
    {"BUSY", Says::OfflineUnlessCallUp},
    {"NO DIALTONE", Says::OfflineUnlessCallUp},
    {"NO ANSWER", Says::OfflineUnlessCallUp},
    {"OK", Says::OfflineUnlessCallUp},
};

bool callUp = false;
bool saidOffline = false;  // the modem's last word: it is in command mode, no call up
std::string tail;          // the last bytes received, for results split across blocks

void WriteAll(int fd, const char* bytes, size_t len) {
    while (len > 0) {
        const ssize_t written = ::write(fd, bytes, len);
        if (written <= 0) return;  // a failing log never disturbs the line
        bytes += written;
        len -= static_cast<size_t>(written);
    }
}

/// The result that ends last in the tail and counts now, or null.
const ModemResult* LatestResult(size_t& end) {
    const ModemResult* latest = nullptr;
    for (const ModemResult& result : kResults) {
        if (result.says == Says::OfflineUnlessCallUp && callUp) continue;
        const size_t at = tail.rfind(result.text);
        if (at == std::string::npos) continue;
        const size_t resultEnd = at + std::char_traits<char>::length(result.text);
        if (!latest || resultEnd > end) {
            latest = &result;
            end = resultEnd;
        }
    }
    return latest;
}

}  // namespace

void NoteLineReceived(const char* lpBlock, size_t len) {
    if (!lpBlock || len == 0) return;
    tail.append(lpBlock, len);
    size_t end = 0;
    if (const ModemResult* result = LatestResult(end)) {
        callUp = result->says == Says::CallUp;
        saidOffline = !callUp;
        tail.erase(0, end);  // each result counts once
    }
    if (tail.size() > kTailBytes) tail.erase(0, tail.size() - kTailBytes);
}

void NoteLineOpenedOrClosed() {
    callUp = false;
    saidOffline = false;
    tail.clear();
}

void NoteLineSent() {
    saidOffline = false;  // whatever went out (a new dial, say) may bring a call up
}

bool CallIsUp() {
    return callUp;
}

bool ModemSaidOffline() {
    return saidOffline;
}

void LogSentWhileOffline(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    if (!lpTazu || !lpTazu->hLogFile || callUp || !lpBlock || sLen <= 0) return;
    WriteAll(lpTazu->hLogFile, "> ", 2);
    WriteAll(lpTazu->hLogFile, lpBlock, static_cast<size_t>(sLen));
}
