// SPDX-License-Identifier: GPL-3.0-or-later
// The real host window for the host's tests: created as the program creates it
// (class, procedure, server record, face), destroyed after each test with the
// quit message its destruction posts taken off the queue again.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <string>

#include "host/server_state.h"
#include "host/tty_info.h"
#include "host/tty_window.h"
#include "include/tazu.h"
#include "platform/profile.h"
#include "platform/window.h"

class HostWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        hwnd = CreateTTYWindow();
        ASSERT_NE(hwnd, 0);
        info = GetTTYInfo(hwnd);
        ASSERT_NE(info, nullptr);
    }
    void TearDown() override {
        if (IsWindow(hwnd) && GetWindowProc(hwnd)) DestroyWindow(hwnd);
        TakeQuit();
        if (lpTazuGbl->wMem) IMEMKILLHEAP(lpTazuGbl->wMem);
    }

    /// Takes the quit message off the queue; its exit code, or -1 when none waits.
    static int TakeQuit() {
        MSG msg;
        if (!PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE) || msg.message != WM_QUIT) return -1;
        return int(msg.wParam);
    }
    /// Runs the program's loop (dispatching messages and Qt events) until done()
    /// holds or two seconds pass; answers done().
    static bool RunUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs) {
            MSG msg;
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    PostQuitMessage(int(msg.wParam));
                    break;
                }
                DispatchMessage(&msg);
            } else {
                WaitMessageTimeout(10);
            }
        }
        return done();
    }
    /// Maps COMn to a device in [ports] of win.ini and selects it.
    void UsePort(int n, const std::string& device) {
        std::string key = "COM" + std::to_string(n);
        WriteProfileString("ports", key.c_str(), device.c_str());
        info->bPort = uint8_t(n);
    }
    /// A row of the screen as text.
    std::string Row(int row) const {
        return std::string(info->abScreen + row * kTTYColumns, kTTYColumns);
    }
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(hwnd, msg, wParam, lParam);
    }

    HWND hwnd = 0;
    tagTTYINFO* info = nullptr;
};
