// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_dialogue.h"

#include <cstring>
#include <vector>

namespace plugin {

namespace {

constexpr uint32_t kEscapeGuardMs = 1100;  // a Hayes modem's guard time, and a little more
constexpr size_t kMaxAnswers = 5;
constexpr uint32_t kHangupCommandSecs = 3;  // ATH is answered at once by a modem that obeys it
constexpr size_t kMaxLine = 255;            // what a host's line editor takes
const char kNoCarrier[] = "NO CARRIER";

// The dial results a Hayes modem gives, with what each means for the caller.
struct DialResult {
    const char* text;
    uint16_t error;
};
const DialResult kDialResults[] = {
    {"CONNECT", 0},
    {"BUSY", TAZU_ERR_BUSY},
    {"NO CARRIER", TAZU_ERR_NOCARRIER},
    {"NO DIALTONE", TAZU_ERR_NODIALTONE},
    {"NO ANSWER", TAZU_ERR_NOANSWER},
};

// STARTCAPTURE returns an index or one of these codes in the same number, so this test has to come
// before any use as an index.
bool Failed(uint16_t code) {
    return code == TAZU_ERR_TIMEOUT || code == TAZU_ERR_CLOSED || code == TAZU_ERR_BUFFERFULL ||
           code == TAZU_ERR_NORECORD;
}

}  // namespace

bool IsLineText(const std::string& text) {
    if (text.size() > kMaxLine) return false;
    // Read as unsigned, so bytes from 0x80 up pass instead of counting as negative values below
    // 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

void SendLine(tagTAZU* lpTazu, const std::string& text) {
    CLEARCAPTURE(lpTazu);
    std::string line = text + "\r";
    SEND(lpTazu, line.data(), static_cast<int16_t>(line.size()));
}

int Expect(tagTAZU* lpTazu, std::initializer_list<const char*> answers) {
    std::vector<char*> list;
    for (const char* answer : answers) {
        if (list.size() == kMaxAnswers - 1) break;
        list.push_back(const_cast<char*>(answer));
    }
    // The index of NO CARRIER depends on the list: with two answers it is 2, with none it is 0.
    const int lostIndex = static_cast<int>(list.size());
    list.push_back(const_cast<char*>(kNoCarrier));
    uint16_t code = STARTCAPTURE(lpTazu, list.data(), static_cast<uint16_t>(list.size()));
    if (Failed(code)) return kWaitFailed;
    if (code == lostIndex) return kLineLost;
    return code;
}

bool OpenCall(tagTAZU* lpTazu, const Session& session) {
    if (session.phone.empty() || !IsLineText(session.phone)) {
        lpTazu->lUserError = TAZU_ERR_NONUMBER;
        return false;
    }
    if (!CONNECT(lpTazu, 1)) return false;  // lUserError: the port could not be opened
    if (!MODEMCOMMAND(lpTazu, lpTazu->szModemInit)) return false;  // it hung up already
    std::vector<char*> results;
    for (const DialResult& result : kDialResults) results.push_back(const_cast<char*>(result.text));
    std::string dial = "ATDT" + session.phone + "\r";
    CLEARCAPTURE(lpTazu);
    SEND(lpTazu, dial.data(), static_cast<int16_t>(dial.size()));
    uint16_t code = STARTCAPTURE(lpTazu, results.data(), static_cast<uint16_t>(results.size()));
    if (Failed(code)) {
        uint16_t error = lpTazu->lUserError;
        HANGUP(lpTazu);
        lpTazu->lUserError = error;
        return false;
    }
    if (code != 0) {
        CONNECT(lpTazu, 0);  // the modem is back in command mode on its own
        lpTazu->lUserError = kDialResults[code].error;
        return false;
    }
    return true;
}

void Abandon(tagTAZU* lpTazu, Session& session, uint16_t code) {
    session.place = Place::Offline;
    if (lpTazu->bIsConnected) {
        WAIT(lpTazu, kEscapeGuardMs);  // the escape counts only after a silent line
        HANGUP(lpTazu);
    }
    lpTazu->lUserError = code;
}

void CloseCall(tagTAZU* lpTazu, Session& session) {
    session.place = Place::Offline;
    if (!lpTazu->bIsConnected) return;
    CLEARCAPTURE(lpTazu);
    // A modem that ignores the hang-up command must not hold the call for the
    // whole time-out: a few seconds, then MODEMCOMMAND hangs up through the
    // escape (and DTR) itself.
    uint32_t saved = 0;
    const bool known = GETTIMEOUT(lpTazu, &saved) != 0;
    SETTIMEOUT(lpTazu, kHangupCommandSecs);
    const bool confirmed = MODEMCOMMAND(lpTazu, lpTazu->szModemHangUp) != 0;
    if (known) SETTIMEOUT(lpTazu, saved);
    if (confirmed) CONNECT(lpTazu, 0);
}

void MarkLost(tagTAZU* lpTazu, Session& session) {
    session.place = Place::Lost;
    lpTazu->lUserError = TAZU_ERR_LINELOST;
}

bool Answered(tagTAZU* lpTazu, Session& session, int result, bool loggingOn) {
    if (result >= 0) return true;
    if (result == kLineLost) {
        if (loggingOn) {
            CloseCall(lpTazu, session);
            lpTazu->lUserError = TAZU_ERR_LINELOST;
        } else {
            MarkLost(lpTazu, session);
        }
        return false;
    }
    Abandon(lpTazu, session, lpTazu->lUserError);
    return false;
}

std::string CapturedText(const tagTAZU* lpTazu) {
    const char* start = lpTazu->lpCapture;
    const char* end = lpTazu->lpCur;
    // A full buffer puts end exactly at start + TAZU_CAPTURE_SIZE, which is still valid; a null or
    // outside pointer gives empty text.
    if (!end || end < start || end > start + TAZU_CAPTURE_SIZE) return {};
    return std::string(start, static_cast<size_t>(end - start));
}

}  // namespace plugin
