// SPDX-License-Identifier: GPL-3.0-or-later
// A second process for the window tests: one window that answers the messages of
// window_peer.h. Prints "hwnd <n>" when its window exists, runs a message loop
// until the window is closed.
#include "tests/platform/window_peer.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/window.h"
#include "platform/winexec.h"

namespace {

// Runs a helper process whose window answers test messages until it is closed. After handling its
// options, main registers the classes, creates the window and prints the handle, which the
// starting process needs before it can send anything. The loop then serves messages, and what the
// procedure returns is the sender's answer. WM_CLOSE reaches DefWindowProc, which destroys the
// window; WM_DESTROY posts the quit that ends the loop.
LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case peer::kDouble:
            return lParam * 2;
        case peer::kEcho:
            PostMessage(HWND(lParam), peer::kEchoed, wParam, hwnd);
            return 0;
        case peer::kCallBack:
            PostMessage(HWND(wParam), peer::kCallerPost, 0, 0);
            // Needs a caller that serves sends while it waits. If it answers lParam * 3, then 7
            // gives 21 + 1 = 22.
            return SendMessage(HWND(wParam), peer::kCallerSend, 0, lParam) + 1;
        case peer::kSendBack:
            return SendMessage(HWND(wParam), peer::kCallerSend, 0, lParam);
        case peer::kBusy: {
            DWORD start = GetTickCount();
            // A wait can end early once it has served a send, so the remaining time is worked out
            // anew each round.
            for (DWORD spent; (spent = GetTickCount() - start) < DWORD(lParam);)
                WaitMessageTimeout(DWORD(lParam) - spent);
            return lParam;
        }
        case peer::kDie:
            _exit(0);
        case peer::kShowCommand:
            return GetStartupShowCommand();
        case peer::kNewWindow:
            return CreateWindow("PeerMore", "more", 0);
        case peer::kActiveWindow:
            return GetActiveWindow();
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

void WriteArguments(int argc, char** argv) {
    // Stops one short, so the option given last, without a file name, is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], peer::kArgsFileOption) != 0) continue;
        std::ofstream out(argv[i + 1]);
        for (int j = 1; j < argc; ++j) out << argv[j] << '\n';
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    WriteArguments(argc, argv);
    if (HasOption(argc, argv, peer::kExitOption)) return 0;
    if (!RegisterClass("Peer", PeerProc, 0) || !RegisterClass("PeerMore", DefWindowProc, 0))
        return 1;
    HWND hwnd = CreateWindow("Peer", "peer", 0);
    if (!hwnd) return 1;
    std::printf("hwnd %u\n", unsigned(hwnd));
    // Output to a pipe is buffered; unflushed, the line would not reach the waiting reader.
    std::fflush(stdout);
    if (HasOption(argc, argv, peer::kShowOption)) ShowWindow(hwnd, GetStartupShowCommand());
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    return int(msg.wParam);
}
