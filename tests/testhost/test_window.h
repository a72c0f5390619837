// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the toolkit's tests: a window that records what it is sent
// and can act on a message, and a clock the tests move by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

/// A platform window of this process that records every message it receives
/// and hands each to an optional action (which may answer it).
class RecordingWindow {
  public:
    using Action = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;
    RecordingWindow();
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    /// Every message received, in order.
    const std::vector<MSG>& received() const { return received_; }
    /// How many of the received messages had number msg.
    int Count(UINT msg) const;
    /// Called for every message; its answer is the window's answer.
    void OnMessage(Action action) { action_ = std::move(action); }

  private:
    static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = 0;
    std::vector<MSG> received_;
    Action action_;
};

/// Replaces the platform's tick count for the lifetime of the object.
class ManualClock {
  public:
    explicit ManualClock(uint32_t start = 100000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    uint32_t now() const { return now_; }
    void Set(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }

  private:
    uint32_t now_;
};

/// Makes the platform's clock (tick count, timers, bounded waits) run `factor`
/// times faster for its lifetime, for tests of fixed time-outs and polls (the
/// hang-up's 4 seconds, the once-a-second poll request) that still talk to a
/// real modem over a real line.
class ScaledClock {
  public:
    explicit ScaledClock(uint32_t factor);
    ~ScaledClock();
    ScaledClock(const ScaledClock&) = delete;
    ScaledClock& operator=(const ScaledClock&) = delete;
    uint32_t factor() const { return factor_; }

  private:
    uint32_t factor_;
};
