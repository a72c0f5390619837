// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/sent_log.h"

#include <unistd.h>

#include <string>

namespace {

constexpr const char* kConnect = "CONNECT";
constexpr const char* kNoCarrier = "NO CARRIER";
constexpr size_t kTailBytes = 16;  // a result split across two blocks is still seen

bool callUp = false;
std::string tail;  // the last bytes received, for results split across blocks

void WriteAll(int fd, const char* bytes, size_t len) {
    while (len > 0) {
        const ssize_t written = ::write(fd, bytes, len);
        if (written <= 0) return;  // a failing log never disturbs the line
        bytes += written;
        len -= static_cast<size_t>(written);
    }
}

}  // namespace

void NoteLineReceived(const char* lpBlock, size_t len) {
    if (!lpBlock || len == 0) return;
    tail.append(lpBlock, len);
    const size_t connect = tail.rfind(kConnect);
    const size_t lost = tail.rfind(kNoCarrier);
    if (connect != std::string::npos && (lost == std::string::npos || connect > lost))
        callUp = true;
    else if (lost != std::string::npos)
        callUp = false;
    if (tail.size() > kTailBytes) tail.erase(0, tail.size() - kTailBytes);
}

void NoteLineOpenedOrClosed() {
    callUp = false;
    tail.clear();
}

bool CallIsUp() {
    return callUp;
}

void LogSentWhileOffline(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    if (!lpTazu || !lpTazu->hLogFile || callUp || !lpBlock || sLen <= 0) return;
    WriteAll(lpTazu->hLogFile, "> ", 2);
    WriteAll(lpTazu->hLogFile, lpBlock, static_cast<size_t>(sLen));
}
