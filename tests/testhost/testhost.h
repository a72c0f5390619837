// SPDX-License-Identifier: GPL-3.0-or-later
// A test host: the server host's own library (terminal record, serial I/O and
// request handling) around a window of the test's, so the engine's tests run
// against exactly what the host program does, without its face or dialogs.
//
// It owns one server record (lpTazuGbl names it while the host lives: one test
// host at a time) and one window whose first extra slot holds the terminal
// record. Connect and Disconnect (WM_COMMAND 256/257), the port settings, the
// write requests, the 50 ms poll and WM_SVRPOLL are the host's own handling;
// the test host only counts and records them, and by default asks the driver
// for no receive notifications, so the polls alone move received text.
// Everything else goes to the engine's TAZUWINDOWPROC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/tty_info.h"
#include "include/tazu.h"
#include "platform/types.h"
#include "tests/testhost/record.h"

class TestHost {
  public:
    struct Options {
        bool pollTimer = true;    ///< the host's 50 ms port poll
        int notifyThreshold = 0;  ///< > 0: driver receive notifications at this many bytes
    };

    /// Creates the window and initialises the record (as the host's InitTazu).
    explicit TestHost(Options options);
    TestHost() : TestHost(Options{}) {}
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    /// False when the window could not be created.
    bool ok() const { return hwnd_ != 0; }
    HWND hwnd() const { return hwnd_; }
    tagTAZU* tazu() { return record_.get(); }
    const TestRecord& record() const { return record_; }
    tagTTYINFO& tty() { return tty_; }

    /// Maps COMn to a device path in [ports] of win.ini and selects port n.
    void UsePort(int n, const std::string& devicePath);
    /// Stops or restarts the 50 ms poll timer.
    void SetPollTimer(bool on);

    // What the host saw, for tests.
    int connectCommands = 0;
    int disconnectCommands = 0;
    int pollRequests = 0;             ///< WM_SVRPOLL received
    std::vector<uint32_t> pollTicks;  ///< GetTickCount() at each WM_SVRPOLL
    std::string written;              ///< every byte the engine asked to write
    std::string handedOn;             ///< every byte handed to lpfnOutProc

    /// The window procedure (public so tests can post to it like the platform).
    static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    static uint16_t RecordingOutProc(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);

    Options options_;
    HWND hwnd_ = 0;
    TestRecord record_;
    tagTTYINFO tty_;
    tagTAZU* outerRecord_ = nullptr;
};
