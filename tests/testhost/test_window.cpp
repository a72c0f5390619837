// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testhost/test_window.h"

#include <chrono>

#include "platform/clock.h"
#include "platform/window.h"

namespace {
// Gives tests a window that logs its messages and two objects that alter the platform's clock
// while they live. The window finds its C++ object through extra slot 0, filled during WM_CREATE
// from the creating pointer. The clock objects change process-wide settings and undo them in their
// destructors.
constexpr char kClassName[] = "TazuRecordingWindow";
RecordingWindow* creating = nullptr;
}  // namespace

RecordingWindow::RecordingWindow() {
    static bool registered = RegisterClass(kClassName, &RecordingWindow::WndProc, 1);
    (void)registered;
    creating = this;
    hwnd_ = CreateWindow(kClassName, "recorder");
    creating = nullptr;
}

RecordingWindow::~RecordingWindow() {
    if (hwnd_) {
        // Messages sent during destruction then go to DefWindowProc and no longer reach the object
        // or its action.
        SetWindowLongPtr(hwnd_, 0, 0);
        DestroyWindow(hwnd_);
    }
}

int RecordingWindow::Count(UINT msg) const {
    int n = 0;
    for (const MSG& m : received_) n += m.message == msg;
    return n;
}

LRESULT RecordingWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtr(hwnd, 0));
    if (!self && msg == WM_CREATE && creating) {
        self = creating;
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<intptr_t>(self));
    }
    if (!self) return DefWindowProc(hwnd, msg, wParam, lParam);
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    // Logged before the action runs, so the action already finds the message in received().
    self->received_.push_back(m);
    return self->action_ ? self->action_(msg, wParam, lParam) : 0;
}

ManualClock::ManualClock(uint32_t start) : now_(start) {
    // The source reads now_ through this, so it must be removed before the object goes.
    SetTickCountSource([this] { return now_; });
}

ManualClock::~ManualClock() {
    SetTickCountSource({});
}

ScaledClock::ScaledClock(uint32_t factor) : factor_(factor) {
    SetClockSpeed(factor);
}

ScaledClock::~ScaledClock() {
    SetClockSpeed(1);
}
