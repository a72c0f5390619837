// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testhost/testhost.h"

#include <cstring>
#include <string>

#include "host/server_state.h"
#include "host/tty_comm.h"
#include "host/tty_screen.h"
#include "host/tty_window.h"
#include "platform/comm.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace {

// Wraps the host's terminal code and the engine around one test window, recording what passes
// between them. Messages enter through WndProc, which finds the TestHost in extra slot 1, and
// Handle counts or copies them before passing them to TTYWndProc or TAZUWINDOWPROC. Received
// blocks come back through RecordingOutProc, which finds its host through the current pointer. The
// constructor points lpTazuGbl at its own record and the destructor puts the former one back, so
// hosts must not overlap.
constexpr char kClassName[] = "TazuTestHost";
constexpr int kHostSlots = 2;  // 0: terminal record, 1: the TestHost

TestHost* creating = nullptr;
TestHost* current = nullptr;  // the host whose record lpTazuGbl names

}  // namespace

TestHost::TestHost(Options options) : options_(options) {
    static bool registered = RegisterClass(kClassName, &TestHost::WndProc, kHostSlots);
    (void)registered;
    std::memset(&tty_, 0, sizeof tty_);
    InitTTYInfo(&tty_);
    outerRecord_ = lpTazuGbl;
    lpTazuGbl = record_.get();
    current = this;
    // Lets WndProc find this object during WM_CREATE, when slot 1 is still empty.
    creating = this;
    hwnd_ = CreateWindow(kClassName, "Corvane Tazuhost");
    creating = nullptr;
    if (!hwnd_) return;
    // The record starts as every test record does; a host adds its window and
    // the entry it hands received blocks to.
    record_->hTTY = hwnd_;
    record_->hCtlWnd = hwnd_;
    record_->lpfnOutProc = &TestHost::RecordingOutProc;
    if (options_.pollTimer) SetTimer(hwnd_, kPollTimerId, kTTYPollPeriodMs);
}

TestHost::~TestHost() {
    // Destroyed first, so that the port is closed while lpTazuGbl still names this record.
    if (hwnd_) DestroyWindow(hwnd_);
    lpTazuGbl = outerRecord_;
    current = nullptr;
}

uint16_t TestHost::RecordingOutProc(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen) {
    // The callback's arguments carry no TestHost, hence current. The block is copied before
    // OUTPROC gets it.
    if (current && lpBlock && sLen > 0) current->handedOn.append(lpBlock, size_t(sLen));
    return OUTPROC(lpTazu, lpBlock, sLen);
}

void TestHost::UsePort(int n, const std::string& devicePath) {
    // With n = 3 the device path is stored under COM3 and bPort becomes 3.
    std::string key = "COM" + std::to_string(n);
    WriteProfileString("ports", key.c_str(), devicePath.c_str());
    tty_.bPort = static_cast<uint8_t>(n);
}

void TestHost::SetPollTimer(bool on) {
    if (on)
        SetTimer(hwnd_, kPollTimerId, kTTYPollPeriodMs);
    else
        KillTimer(hwnd_, kPollTimerId);
}

LRESULT TestHost::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<TestHost*>(GetWindowLongPtr(hwnd, 1));
    if (msg == WM_CREATE && creating) {
        host = creating;
        // CreateWindow has not returned yet, and Handle works with hwnd_, so it is set here
        // already.
        host->hwnd_ = hwnd;
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<intptr_t>(&host->tty_));
        SetWindowLongPtr(hwnd, 1, reinterpret_cast<intptr_t>(host));
        return 0;
    }
    if (!host) return DefWindowProc(hwnd, msg, wParam, lParam);
    return host->Handle(msg, wParam, lParam);
}

LRESULT TestHost::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            return 0;
        case WM_DESTROY:
            // The record is the test host's own: the port closes, nothing is freed.
            CloseConnection(hwnd_);
            KillTimer(hwnd_, kPollTimerId);
            SetWindowLongPtr(hwnd_, 0, 0);
            // Tells the destructor that the window is gone when a test or a message destroyed it
            // earlier; ok() is false from here on.
            hwnd_ = 0;
            return 0;
        case WM_COMMAND:
            if (wParam == TAZU_CMD_CONNECT) {
                // Counts attempts, so a connect that fails is included.
                ++connectCommands;
                // The port has to be opened first: the notification calls below need its idComDev,
                // and are made only when the answer is 0.
                LRESULT answer = TTYWndProc(hwnd_, msg, wParam, lParam);
                if (answer == 0) {
                    // Only the polls move text, unless the test asked for notifications.
                    EnableCommNotification(tty_.idComDev, 0, -1, -1);
                    if (options_.notifyThreshold > 0)
                        EnableCommNotification(tty_.idComDev, hwnd_, options_.notifyThreshold, -1);
                }
                return answer;
            }
            if (wParam == TAZU_CMD_DISCONNECT) ++disconnectCommands;
            return TTYWndProc(hwnd_, msg, wParam, lParam);
        case WM_SVRPOLL:
            ++pollRequests;
            // Taken before the request is handled, and from the platform's tick count, so a
            // ManualClock or ScaledClock shows in these values.
            pollTicks.push_back(GetTickCount());
            return TTYWndProc(hwnd_, msg, wParam, lParam);
        case WM_SVRREQUEST:
            // Requests made while no connection is up are passed on but left out of written.
            if (wParam == SVRREQ_WRITE && tty_.fConnected) {
                auto* cw = reinterpret_cast<const tagCOMMWRITE*>(lParam);
                if (cw && cw->lpBlock && cw->sLen > 0) written.append(cw->lpBlock, cw->sLen);
            }
            return TTYWndProc(hwnd_, msg, wParam, lParam);
        case WM_CLOSE:
        case WM_TIMER:
        case WM_COMMNOTIFY:
            return TTYWndProc(hwnd_, msg, wParam, lParam);
        default:
            return TAZUWINDOWPROC(record_.get(), hwnd_, msg, wParam, lParam);
    }
}
