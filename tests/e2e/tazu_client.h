// SPDX-License-Identifier: GPL-3.0-or-later
// A client of a real tazu, started as the client control starts it: WinExec of
// "TAZU.EXE" minimised, the then active window taken as the server window,
// hidden, and this client's window registered with SVRREQ_REGISTER. Property
// writes and queries are transactions in the client's own request heap, as the
// control makes them. The test process adopts the started host (it is a child
// subreaper), so it can read the host's exit code, and ends it if it still runs
// when the client goes: no test leaves a tazu behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/types.h"

class TazuClient {
  public:
    /// Creates the client's window and request heap; Start() starts the host.
    TazuClient();
    ~TazuClient();
    TazuClient(const TazuClient&) = delete;
    TazuClient& operator=(const TazuClient&) = delete;

    /// Starts tazu as the control does (show command nCmdShow), hides it and
    /// registers. False (with error()) when any step failed.
    bool Start(int nCmdShow = SW_SHOWMINIMIZED);
    const std::string& error() const { return error_; }
    HWND server() const { return server_; }
    pid_t pid() const { return pid_; }

    /// Property writes: sent (waiting for the host) or posted (as without Block).
    LRESULT Write(uint16_t wProp, int32_t lData);
    LRESULT WriteText(uint16_t wProp, const std::string& text);
    void PostWrite(uint16_t wProp, int32_t lData);
    void PostText(uint16_t wProp, const std::string& text);
    /// A property query's 32-bit answer; a text query's reply string (freed after copying).
    int32_t Query(uint16_t wProp);
    std::optional<std::string> QueryText(uint16_t wProp);

    /// Serves this process's messages until done() holds or timeoutMs passed.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
    /// lParam of every WM_SVRCOMPLETE received so far.
    const std::vector<int32_t>& notices() const { return notices_; }
    /// Waits for the next completion notice; its code, or nullopt on time-out.
    std::optional<int32_t> WaitForNotice(int timeoutMs = 5000);

    /// True while the host process runs.
    bool Running();
    /// Waits for the host to end (at most timeoutMs); its exit code, or nullopt
    /// when it still runs or ended by a signal.
    std::optional<int> WaitForExit(int timeoutMs = 5000);

  private:
    uint32_t Record(uint16_t wProp, int32_t lData);
    uint32_t TextRecord(uint16_t wProp, const std::string& text);
    static LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND client_ = 0;
    HWND server_ = 0;
    pid_t pid_ = 0;
    bool reaped_ = false;
    int exitStatus_ = 0;
    uint16_t requestMem_ = 0, requestHeap_ = 0;
    size_t seenNotices_ = 0;
    std::vector<int32_t> notices_;
    std::string error_;
};

/// Maps COMn to a device path in [ports] of win.ini (the host reads the same file).
void MapPort(int n, const std::string& devicePath);
