// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_window.h"

#include <QWidget>

#include "host/server_state.h"
#include "host/tty_client_watch.h"
#include "host/tty_comm.h"
#include "host/tty_dialogs.h"
#include "host/tty_face.h"
#include "host/tty_info.h"
#include "host/tty_screen.h"
#include "include/tazu.h"
#include "platform/messagebox.h"
#include "platform/window.h"

// The extern declaration in the header gives these constants external linkage; a const at
// namespace scope would otherwise be private to this source.
const char gszTTYClass[] = "TTYWndClass";
const char gszAppName[] = "Corvane Tazuhost";

namespace {

constexpr int kWindowX = 10, kWindowY = 250, kWindowWidth = 600, kWindowHeight = 230;
constexpr WPARAM kRequestNothing = 1;
// Points to a literal. CreateTTYWindow clears it, and OnCreate sets it while CreateWindow is still
// running.
const char* startFailure = nullptr;

LRESULT PassToEngine(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return TAZUWINDOWPROC(lpTazuGbl, hWnd, uMsg, wParam, lParam);
}

// An answer of -1 makes the window's creation fail, whether it comes from the missing reply heap
// or from CreateTTYInfo.
LRESULT OnCreate(HWND hWnd) {
    // Without its reply heap the engine could answer no text and the record would
    // stay half zero: the host does not serve like that.
    if (!InitTazu(lpTazuGbl, hWnd)) {
        startFailure = "cannot create the reply heap for the server record";
        return -1;
    }
    CreateTTYFace(hWnd);
    SetTimer(hWnd, kPollTimerId, kTTYPollPeriodMs);
    return CreateTTYInfo(hWnd);
}

LRESULT OnDestroy(HWND hWnd) {
    // The engine ends a waiting capture and ends a bound plug-in, its termination
    // entry first, before the port goes.
    PassToEngine(hWnd, WM_DESTROY, 0, 0);
    // Both timers stop before the record goes, since their handlers work on this window.
    KillTimer(hWnd, kPollTimerId);
    KillTimer(hWnd, kClientWatchTimer);
    DestroyTTYInfo(hWnd);
    // Ends RunTTYMessageLoop, which then answers 0.
    PostQuitMessage(0);
    return 0;
}

LRESULT OnCommand(HWND hWnd, WPARAM id) {
    switch (id) {
        case IDM_CONNECT:
            // The engine sends this command itself when a client asks for a connection, so -1 is
            // how a failed open gets back to it.
            return OpenConnection(hWnd) ? 0 : -1;
        case IDM_DISCONNECT:
            CloseConnection(hWnd);
            return 0;
        case IDM_EXIT:
            // Posted, so this command returns before the window is destroyed.
            PostMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case IDM_SETTINGS: {
            tagTTYINFO* info = GetTTYInfo(hWnd);
            if (!info) return 0;
            RunSettingsDialog(hWnd, info);
            // Looked up again because the record may be gone by the time the dialog returns.
            info = GetTTYInfo(hWnd);
            // An open port takes the changed settings at once; with a closed port they just stay
            // in the record.
            if (info && info->fConnected && !SetupConnection(hWnd))
                MessageBox(hWnd, "Settings failed!", gszAppName, MB_ICONEXCLAMATION);
            return 0;
        }
        case IDM_ABOUT:
            RunAboutDialog(hWnd);
            return 0;
        default:
            return 0;
    }
}

// Serves the host's own requests and leaves the other sub-codes, property writes and queries among
// them, to the engine. The port settings are only stored here; an open line is not set up again.
LRESULT OnRequest(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    const BYTE low = BYTE(lParam & 0xFF);
    switch (wParam) {
        case kRequestNothing:
            return 0;
        case SVRREQ_WRITE:
            return WriteTTYRequest(hWnd, lParam);
        case SVRREQ_PORT:
            info->bPort = low;
            return 0;
        case SVRREQ_BYTESIZE:
            info->bByteSize = low;
            return 0;
        case SVRREQ_STOPBITS:
            info->bStopBits = low;
            return 0;
        case SVRREQ_BAUDRATE:
            info->wBaudRate = LOWORD(uint32_t(lParam));
            return 0;
        case SVRREQ_PARITY:
            info->bParity = low;
            return 0;
        case SVRREQ_SHUTDOWN:
            NoteShutdownRequested();
            // HANGUP dispatches messages while it waits, so other requests can be handled before
            // it returns. The close is posted after it, once the line has been dealt with.
            if (lpTazuGbl->bIsConnected == 1) HANGUP(lpTazuGbl);
            PostMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case SVRREQ_REGISTER:
            // COMPLETE posts its results to this window.
            lpTazuGbl->hCli = LOWORD(uint32_t(lParam));
            return 0;
        default:
            return PassToEngine(hWnd, WM_SVRREQUEST, wParam, lParam);
    }
}

}  // namespace

LRESULT TTYWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
        case WM_CREATE:
            return OnCreate(hWnd);
        case WM_DESTROY:
            return OnDestroy(hWnd);
        case WM_SIZE:
            // SizeTTY takes the height first, and the height is the high word.
            SizeTTY(hWnd, HIWORD(uint32_t(lParam)), LOWORD(uint32_t(lParam)));
            return 0;
        case WM_SETFOCUS:
            SetTTYFocus(hWnd);
            return 0;
        case WM_KILLFOCUS:
            KillTTYFocus(hWnd);
            return 0;
        case WM_PAINT:
            PaintTTY(hWnd);
            return 0;
        case WM_CLOSE:
            // The close message does not go to the engine; OnDestroy tells it through WM_DESTROY.
            DestroyWindow(hWnd);
            return 0;
        case WM_COMMNOTIFY:
            ProcessCOMMNotification(hWnd, wParam, lParam);
            return 0;
        case WM_CHAR:
            ProcessTTYCharacter(hWnd, BYTE(wParam & 0xFF));
            return 0;
        case WM_COMMAND:
            return OnCommand(hWnd, wParam);
        case WM_SYSCOMMAND:
            // The system menu's close is swallowed, so the window ends through the Exit command or
            // a shutdown request, which post WM_CLOSE directly.
            return wParam == SC_CLOSE ? 0 : DefWindowProc(hWnd, uMsg, wParam, lParam);
        case WM_TIMER:
            // Two timers share this message; an id other than the client watch polls the port.
            if (wParam == kClientWatchTimer) {
                CheckClient(hWnd);
                return 0;
            }
            PollTTYPort(hWnd);
            return 0;
        // The engine sends this while it waits in a message loop of its own, so received bytes
        // still come in during a capture.
        case WM_SVRPOLL:
            PollTTYPort(hWnd);
            return 0;
        case WM_HSCROLL:
            // The command is in wParam and the thumb position in the low word of lParam.
            ScrollTTYHorz(hWnd, wParam, LOWORD(uint32_t(lParam)));
            return 0;
        case WM_VSCROLL:
            ScrollTTYVert(hWnd, wParam, LOWORD(uint32_t(lParam)));
            return 0;
        case WM_SVRREQUEST:
            return OnRequest(hWnd, wParam, lParam);
        default:
            return PassToEngine(hWnd, uMsg, wParam, lParam);
    }
}

HWND CreateTTYWindow() {
    startFailure = nullptr;
    RegisterClass(gszTTYClass, &TTYWndProc, 1);  // a second registration changes nothing
    HWND hWnd = CreateWindow(gszTTYClass, gszAppName);
    // WM_CREATE has been handled by now, so a failed OnCreate shows up here as 0 and startFailure
    // may already be set.
    if (!hWnd) return 0;
    if (QWidget* frame = TTYFrameOf(hWnd)) {
        frame->move(kWindowX, kWindowY);
        frame->resize(kWindowWidth, kWindowHeight);
    }
    lpTazuGbl->hTTY = hWnd;
    return hWnd;
}

const char* StartFailure() {
    return startFailure;
}

int RunTTYMessageLoop() {
    MSG msg;
    // GetMessage answers 0 for the quit message, whose wParam is the code given to
    // PostQuitMessage.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}
