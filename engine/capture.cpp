// SPDX-License-Identifier: GPL-3.0-or-later
// The capture engine: the buffer of received text and the wait for expected
// strings. Received text arrives only through OutProc, which the host calls
// from the messages the capture loop dispatches (or the loop itself in
// direct-read mode).
#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "engine/sent_log.h"
#include "engine/toolkit.h"
#include "platform/clock.h"
#include "platform/comm.h"
#include "platform/window.h"

namespace {

constexpr int kDirectReadBlock = 80;
constexpr int kMaxErrorClears = 16;

bool bLineHeard = false;  // a byte came from the line since it was last opened

/// The end of the captured text. A record whose position was never set (or was
/// overwritten) would make every append write through a wild pointer, so such a
/// position is taken back to the end of the text actually in the buffer.
char* CaptureEnd(tagTAZU* lpTazu) {
    char* first = lpTazu->lpCapture;
    char* last = first + TAZU_CAPTURE_SIZE - 1;
    if (lpTazu->lpCur < first || lpTazu->lpCur > last) {
        lpTazu->lpCur = first + strnlen(first, TAZU_CAPTURE_SIZE - 1);
        *lpTazu->lpCur = '\0';
    }
    return lpTazu->lpCur;
}

void LogBlock(tagTAZU* lpTazu, const char* lpBlock, size_t len) {
    while (len > 0) {
        ssize_t written = ::write(lpTazu->hLogFile, lpBlock, len);
        if (written <= 0) return;  // a failing log never disturbs the line
        lpBlock += written;
        len -= static_cast<size_t>(written);
    }
}

void CloseLogFile(tagTAZU* lpTazu) {
    if (!lpTazu->hLogFile) return;
    ::close(lpTazu->hLogFile);
    lpTazu->hLogFile = 0;
}

void BlankZeroBytes(char* first, char* end) {
    for (char* p = first; (p = static_cast<char*>(memchr(p, '\0', end - p))) != nullptr; ++p)
        *p = ' ';
}

/// Entry i of the expected list. The list may be the record's own slot array,
/// which lies unaligned in the packed record, so the pointer is copied out.
const char* ExpectedString(char** list, uint16_t i) {
    const char* expected;
    memcpy(&expected, reinterpret_cast<const char*>(list) + i * sizeof expected, sizeof expected);
    return expected;
}

void MatchExpected(tagTAZU* lpTazu) {
    if (!lpTazu->lpCatch) return;
    for (uint16_t i = 0; i < lpTazu->wNumCatch; ++i) {
        const char* expected = ExpectedString(lpTazu->lpCatch, i);
        if (expected && strstr(lpTazu->lpCapture, expected)) {
            lpTazu->bIsCapturing = 0;
            lpTazu->wCatchNum = i;
            return;
        }
    }
}

bool IsPromptBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// No more messages for this capture once a string was found or it failed.
bool StopTakingMessages(const tagTAZU* lpTazu) {
    return !lpTazu->bIsCapturing || IsCaptureFailure(lpTazu->wCatchNum);
}

/// The capture loop ends: a failure code is set, or a string was found and the
/// prompt (if any) stands at the end of the text.
bool CaptureDone(tagTAZU* lpTazu, const char* szPrompt) {
    return IsCaptureFailure(lpTazu->wCatchNum) ||
           (!lpTazu->bIsCapturing && !WaitingForPrompt(lpTazu, szPrompt));
}

/// Normal mode: dispatches what is waiting (the check follows each message);
/// with nothing waiting, checks the clock (whose poll request may itself bring
/// the awaited text) and, unless that ended the capture, blocks until a message
/// can arrive or the next deadline.
void PumpMessages(tagTAZU* lpTazu, const char* szPrompt) {
    MSG msg;
    bool dispatched = false;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (LeaveQuitForMainLoop(msg)) {
            // The program is ending: the capture ends as for a closed server window.
            lpTazu->wCatchNum = TAZU_ERR_CLOSED;
            lpTazu->bIsCapturing = 0;
            return;
        }
        dispatched = true;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        TimerProc(lpTazu);
        if (StopTakingMessages(lpTazu)) return;
    }
    if (dispatched) return;
    TimerProc(lpTazu);
    if (CaptureDone(lpTazu, szPrompt)) return;
    WaitMessageTimeout(MsUntilNextDeadline(lpTazu));
}

/// Blocks until the port has bytes or the next deadline, so direct reading does
/// not spin either. A port that can bring nothing more (not open, or its far
/// end hung up, which a poll reports at once every time) is slept on until the
/// deadline instead.
void WaitForPort(tagTAZU* lpTazu) {
    int fd = CommFileDescriptor(lpTazu->iComm);
    uint32_t ms = MsUntilNextDeadline(lpTazu);
    // The poll waits in real time; the deadline is in the platform clock's time.
    int timeoutMs = static_cast<int>(plat::RealMsFor(ms > 1000 ? 1000 : ms));
    if (fd >= 0) {
        pollfd pfd{fd, POLLIN, 0};
        int ready = ::poll(&pfd, 1, timeoutMs);
        if (ready <= 0 || !(pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) return;
    }
    ::poll(nullptr, 0, timeoutMs);
}

/// Direct-read mode: reads the port itself, without dispatching messages.
/// Everything waiting is read and kept; a read that reports an error loses its
/// own bytes only. A line that never falls silent still lets the clock be
/// checked: a round ends once the capture is over or a buffer's worth was read.
void ReadPortDirectly(tagTAZU* lpTazu, const char* szPrompt) {
    char block[kDirectReadBlock];
    size_t readThisRound = 0;
    while (readThisRound < TAZU_CAPTURE_SIZE && !CaptureDone(lpTazu, szPrompt)) {
        GetCommError(lpTazu->iComm, nullptr);
        int read = ReadComm(lpTazu->iComm, block, sizeof block);
        if (read < 0) {
            readThisRound += static_cast<size_t>(-read);
            ClearCommErrors(lpTazu->iComm);
            continue;
        }
        if (read == 0) break;
        readThisRound += static_cast<size_t>(read);
        OutProc(lpTazu, block, static_cast<int16_t>(read));
    }
    TimerProc(lpTazu);
    if (readThisRound == 0 && !CaptureDone(lpTazu, szPrompt)) WaitForPort(lpTazu);
}

}  // namespace

bool IsCaptureFailure(uint16_t wCode) {
    return wCode == TAZU_ERR_TIMEOUT || wCode == TAZU_ERR_CLOSED || wCode == TAZU_ERR_BUFFERFULL;
}

void ClearCommErrors(int idComDev) {
    for (int i = 0; i < kMaxErrorClears && GetCommError(idComDev, nullptr) > 0; ++i) {
    }
}

bool LeaveQuitForMainLoop(const MSG& msg) {
    if (msg.message != WM_QUIT) return false;
    PostQuitMessage(static_cast<int>(msg.wParam));
    return true;
}

void NoteLineOpened() {
    bLineHeard = false;
}

bool LineHeardSinceOpen() {
    return bLineHeard;
}

uint16_t OutProc(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    if (!lpTazu) return 0;
    size_t len = lpBlock && sLen > 0 ? static_cast<size_t>(sLen) : 0;
    if (len) bLineHeard = true;
    if (lpTazu->hLogFile && len) LogBlock(lpTazu, lpBlock, len);
    NoteLineReceived(lpBlock, len);

    char* end = CaptureEnd(lpTazu);
    size_t stored = static_cast<size_t>(end - lpTazu->lpCapture);
    if (stored + len + 1 > TAZU_CAPTURE_SIZE) {
        lpTazu->bIsCapturing = 0;
        lpTazu->wCatchNum = TAZU_ERR_BUFFERFULL;
        return 0;
    }
    if (len) memcpy(end, lpBlock, len);
    lpTazu->lpCur = end + len;
    *lpTazu->lpCur = '\0';
    BlankZeroBytes(lpTazu->lpCapture, lpTazu->lpCur);

    if (lpTazu->bIsCapturing == 1) MatchExpected(lpTazu);
    return 0;
}

uint16_t StartCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch) {
    return DoCapture(lpTazu, szToCatch, wNumCatch, nullptr);
}

uint16_t StartPromptCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch,
                            const char* lpszPrompt) {
    return DoCapture(lpTazu, szToCatch, wNumCatch, lpszPrompt);
}

uint16_t DoCapture(tagTAZU* lpTazu, char** szToCatch, uint16_t wNumCatch, const char* szPrompt) {
    if (!lpTazu) return TAZU_ERR_NORECORD;
    if (lpTazu->bIsCapturing == 1) {
        EndCapture(lpTazu);
        ClearCapture(lpTazu);
    }
    ResetTimer(lpTazu);
    lpTazu->bIsCapturing = 1;
    lpTazu->lpCatch = szToCatch;
    lpTazu->wNumCatch = szToCatch ? wNumCatch : 0;
    lpTazu->wCatchNum = 0;
    OutProc(lpTazu, nullptr, 0);  // what arrived before the capture counts too

    while (!CaptureDone(lpTazu, szPrompt)) {
        if (lpTazu->bNoPeek)
            ReadPortDirectly(lpTazu, szPrompt);
        else
            PumpMessages(lpTazu, szPrompt);
    }

    if (IsCaptureFailure(lpTazu->wCatchNum)) {
        lpTazu->lUserError = lpTazu->wCatchNum;
        CloseLogFile(lpTazu);
    }
    return lpTazu->wCatchNum;
}

uint16_t WaitingForPrompt(tagTAZU* lpTazu, const char* lpszPrompt) {
    if (!lpTazu || !lpszPrompt || !*lpszPrompt) return 0;
    const char* first = lpTazu->lpCapture;
    const char* p = CaptureEnd(lpTazu);
    if (p == first) return 1;
    --p;
    while (p > first && IsPromptBlank(*p)) --p;
    return *p != lpszPrompt[0] ? 1 : 0;
}

void EndCapture(tagTAZU* lpTazu) {
    if (lpTazu) lpTazu->bIsCapturing = 0;
}

void ClearCapture(tagTAZU* lpTazu) {
    if (!lpTazu) return;
    lpTazu->lpCapture[0] = '\0';
    lpTazu->lpCur = lpTazu->lpCapture;
}
