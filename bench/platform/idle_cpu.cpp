// SPDX-License-Identifier: GPL-3.0-or-later
// Waits in GetMessage for five seconds with nothing arriving (one timer ends the
// wait) and prints the CPU time the process used meanwhile, as a share of one core.

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/cpu_time.h"
#include "platform/window.h"

namespace {

constexpr UINT kIdleMs = 5000;
constexpr UINT kEndTimer = 1;

LRESULT IdleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kEndTimer) {
        KillTimer(hwnd, kEndTimer);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    // The programs that wait like this are widget programs; headless runs use offscreen.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (!RegisterClass("IdleBench", IdleProc, 0)) return 1;
    HWND hwnd = CreateWindow("IdleBench", "idle");
    if (!hwnd || SetTimer(hwnd, kEndTimer, kIdleMs) == 0) return 1;

    auto wallStart = std::chrono::steady_clock::now();
    double cpuStart = bench::OwnCpuSeconds();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    double cpu = bench::OwnCpuSeconds() - cpuStart;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::printf("waited %.2f s, cpu %.4f s\n", wall, cpu);
    std::printf("idle cpu: %.2f%% of one core\n", wall > 0 ? 100.0 * cpu / wall : 0.0);
    DestroyWindow(hwnd);
    return 0;
}
