// SPDX-License-Identifier: GPL-3.0-or-later
// The capture clock, the once-a-second poll request and the timed wait.
//
// Ticks are compared by the time elapsed since a start (32-bit unsigned
// difference), so waits that span the tick count's wrap-around behave like any
// other; the time-out in milliseconds is computed in 64 bits, so a very long
// time-out never folds into a short one.
#include <algorithm>

#include "engine/toolkit.h"
#include "platform/window.h"

namespace {

constexpr UINT kDialogInit = 0x0110;  // WM_INITDIALOG

uint64_t TimeoutMs(const tagTAZU* lpTazu) {
    return uint64_t(lpTazu->dwMaxTime) * 1000;
}

}  // namespace

void ResetTimer(tagTAZU* lpTazu) {
    if (lpTazu) lpTazu->dwCurTime = GetTickCount();
}

void SetTimeout(tagTAZU* lpTazu, uint32_t dwSecs) {
    if (lpTazu) lpTazu->dwMaxTime = dwSecs;
}

uint16_t GetTimeout(tagTAZU* lpTazu, uint32_t* dwSecs) {
    if (lpTazu && dwSecs) *dwSecs = lpTazu->dwMaxTime;
    return 1;
}

void TimerProc(tagTAZU* lpTazu) {
    if (!lpTazu) return;
    DWORD now = GetTickCount();
    if (lpTazu->dwTimer == 0) lpTazu->dwTimer = now;
    if (DWORD(now - lpTazu->dwTimer) > kPollPeriodMs) {
        if (lpTazu->hTTY) SendMessage(lpTazu->hTTY, WM_SVRPOLL, 0, 0);
        lpTazu->dwTimer = now;
    }
    if (DWORD(now - lpTazu->dwCurTime) > TimeoutMs(lpTazu)) {
        lpTazu->bIsCapturing = 0;
        lpTazu->wCatchNum = TAZU_ERR_TIMEOUT;
    }
}

uint32_t MsUntilNextDeadline(const tagTAZU* lpTazu) {
    DWORD now = GetTickCount();
    uint64_t elapsed = DWORD(now - lpTazu->dwCurTime);
    uint64_t limit = TimeoutMs(lpTazu);
    // "Passed" means strictly more than the limit: one millisecond after it.
    uint64_t toTimeout = elapsed > limit ? 0 : limit - elapsed + 1;
    uint64_t sinceTick = lpTazu->dwTimer ? DWORD(now - lpTazu->dwTimer) : 0;
    uint64_t toTick = sinceTick > kPollPeriodMs ? 0 : kPollPeriodMs - sinceTick + 1;
    return static_cast<uint32_t>(std::min({toTimeout, toTick, uint64_t(UINT32_MAX)}));
}

void Wait(tagTAZU* /*lpTazu*/, uint32_t dwMsec) {
    DWORD start = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= dwMsec) return;
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (LeaveQuitForMainLoop(msg)) return;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else {
            WaitMessageTimeout(dwMsec - elapsed);
        }
    }
}

int32_t LastError(tagTAZU* lpTazu, uint32_t* plErr) {
    if (lpTazu && plErr) *plErr = lpTazu->lUserError;
    return 1;
}

int32_t ResetError(tagTAZU* lpTazu) {
    if (lpTazu) lpTazu->lUserError = 0;
    return 1;
}

uint16_t tazuDlgProc(HWND hDlg, UINT msg, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (msg == kDialogInit) return 0;
    // The platform's dialogs are windows; ending one is destroying it.
    if (msg == WM_COMMAND) DestroyWindow(hDlg);
    return 1;
}
