// SPDX-License-Identifier: GPL-3.0-or-later
// Talking over the line: writes go through the host window, answers are waited
// for with the capture engine, and a failed wait hangs the line up.
#include "engine/modem.h"

#include <cstring>

#include "engine/sent_log.h"
#include "platform/window.h"

char* alpszCaptureGbl[TAZU_CAPTURE_SLOTS];

namespace {

constexpr size_t kModemLineSize = 255;  // command or number, CR LF and the zero

bool bSentAny = false;
DWORD dwLastSendTick = 0;
tagCOMMWRITE CW;                  // valid only while one write request is served
char szPhoneGbl[kModemLineSize];  // the number with its line end

char szOkLine[] = "OK\r\n";
char szDialPrefix[] = "ATDT";
char szConnect[] = "CONNECT";
char szBusy[] = "BUSY";
char szNoCarrier[] = "NO CARRIER";

/// Copies text and CR LF into line (kModemLineSize bytes); false when text is
/// null or longer than kMaxModemLine, and then nothing is copied.
bool PrepareModemLine(const char* text, char* line) {
    if (!text) return false;
    size_t len = strnlen(text, kMaxModemLine + 1);
    if (len > static_cast<size_t>(kMaxModemLine)) return false;
    memcpy(line, text, len);
    memcpy(line + len, "\r\n", 3);
    return true;
}

int32_t WriteThroughHost(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    LogSentWhileOffline(lpTazu, lpBlock, sLen);
    if (sLen > 0) NoteLineSent();
    CW.sLen = sLen;
    CW.lpBlock = lpBlock;
    LRESULT answer =
        SendMessage(lpTazu->hTTY, WM_SVRREQUEST, SVRREQ_WRITE, reinterpret_cast<LPARAM>(&CW));
    bSentAny = true;
    dwLastSendTick = GetTickCount();
    return static_cast<int32_t>(answer);
}

bool MaySend(const tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    return lpTazu && lpTazu->bIsConnected && sLen >= 0 && (sLen == 0 || lpBlock);
}

}  // namespace

int32_t SendText(tagTAZU* lpTazu, const char* text) {
    if (!text) return 0;
    // Send counts in 16 bits; a longer text goes out in pieces, never cut.
    constexpr size_t kPiece = 0x7FFF;
    int32_t answer = 0;
    for (size_t left = strlen(text); left > 0;) {
        const size_t piece = left < kPiece ? left : kPiece;
        answer = Send(lpTazu, text, static_cast<int16_t>(piece));
        text += piece;
        left -= piece;
    }
    return answer;
}

int32_t SendUnflushed(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    return MaySend(lpTazu, lpBlock, sLen) ? WriteThroughHost(lpTazu, lpBlock, sLen) : 0;
}

uint16_t CaptureOne(tagTAZU* lpTazu, const char* s, const char* lpszPrompt) {
    alpszCaptureGbl[0] = const_cast<char*>(s);
    return DoCapture(lpTazu, alpszCaptureGbl, 1, lpszPrompt);
}

int32_t Send(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    if (!MaySend(lpTazu, lpBlock, sLen)) return 0;
    ClearTTYMsgs(lpTazu);
    // The flush may have served a close that ended the line.
    if (!MaySend(lpTazu, lpBlock, sLen)) return 0;
    return WriteThroughHost(lpTazu, lpBlock, sLen);
}

uint32_t MsSinceLastSend() {
    return bSentAny ? GetTickCount() - dwLastSendTick : UINT32_MAX;
}

uint16_t SendCapture(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture) {
    return SendPromptCapture(lpTazu, lpszToSend, lpszToCapture, nullptr);
}

uint16_t SendPromptCapture(tagTAZU* lpTazu, const char* lpszToSend, const char* lpszToCapture,
                           const char* lpszPrompt) {
    if (!lpTazu) return 0;
    if (lpszToSend) SendText(lpTazu, lpszToSend);
    uint16_t wRet = CaptureOne(lpTazu, lpszToCapture, lpszPrompt);
    return PostConnectErr(lpTazu, wRet) ? 0 : 1;
}

uint16_t ModemCommand(tagTAZU* lpTazu, const char* szCmd) {
    char line[kModemLineSize];
    if (!lpTazu || !PrepareModemLine(szCmd, line)) return 0;
    SendText(lpTazu, line);
    const uint16_t wRet = CaptureOne(lpTazu, szOkLine, nullptr);
    // A command nobody answered on a line that has brought nothing since it
    // opened: no modem heard it and no call can be up, so there is nothing to
    // escape from. The line is closed (which drops DTR) without the hang-up's waits.
    if (IsCaptureFailure(wRet) && !LineHeardSinceOpen()) {
        Connect(lpTazu, 0);
        return 0;
    }
    if (PostConnectErr(lpTazu, wRet)) return 0;  // the line was hung up
    ClearCapture(lpTazu);
    Wait(lpTazu, kModemSettleMs);
    return 1;
}

uint16_t Dial(tagTAZU* lpTazu, const char* szPhone) {
    if (!lpTazu || !PrepareModemLine(szPhone, szPhoneGbl)) return 0;
    // The prefix goes out alone and its echo is awaited, so the modem has taken
    // it before the number follows.
    if (!SendCapture(lpTazu, szDialPrefix, szDialPrefix)) return 0;
    alpszCaptureGbl[0] = szConnect;
    alpszCaptureGbl[1] = szBusy;
    alpszCaptureGbl[2] = szNoCarrier;
    SendText(lpTazu, szPhoneGbl);
    if (PostConnectErr(lpTazu, StartCapture(lpTazu, alpszCaptureGbl, 3))) return 0;
    ClearCapture(lpTazu);
    return 1;
}

uint16_t PostConnectErr(tagTAZU* lpTazu, uint16_t wRet) {
    if (!IsCaptureFailure(wRet)) return 0;
    Hangup(lpTazu);
    return 1;
}
