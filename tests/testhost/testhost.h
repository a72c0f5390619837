// A test host: behaves towards the engine as the server host program does.
//
// It owns one server record and one window whose procedure answers the
// engine's requests: Connect and Disconnect (WM_COMMAND 256/257) open and close
// "COMn" through the platform's serial driver, port settings are stored for the
// next open, SVRREQ_WRITE blocks are written to the port, the port is polled on
// a 50 ms timer and on WM_SVRPOLL, and every block read is handed to the
// record's lpfnOutProc. The window's first extra slot holds the terminal
// record, whose first field is the port identifier. Everything else goes to
// the engine's TAZUWINDOWPROC when the library has one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/types.h"
#include "tests/testhost/record.h"

/// The part of the host's terminal record the engine and this host use.
/// idComDev must stay first: the engine's hang-up reads it there.
struct TestTTYInfo {
    int16_t idComDev = 0;
    uint8_t bPort = 1;
    int16_t fConnected = 0;
    uint8_t bByteSize = 8;
    uint8_t bParity = 0;
    uint8_t bStopBits = 0;
    uint16_t wBaudRate = 0xFF16;  // 9600
};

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
    TestTTYInfo& tty() { return tty_; }

    /// Maps COMn to a device path in [ports] of win.ini and selects port n.
    void UsePort(int n, const std::string& devicePath);
    /// Stops or restarts the 50 ms poll timer.
    void SetPollTimer(bool on);

    // What the host saw, for tests.
    int connectCommands = 0;
    int disconnectCommands = 0;
    int pollRequests = 0;             ///< WM_SVRPOLL received
    std::vector<uint32_t> pollTicks;  ///< GetTickCount() at each WM_SVRPOLL
    std::string written;              ///< every byte written to the port
    std::string handedOn;             ///< every byte handed to lpfnOutProc

    /// The window procedure (public so tests can post to it like the platform).
    static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleRequest(WPARAM wParam, LPARAM lParam);
    LRESULT HandleCommand(WPARAM id);
    bool OpenConnection();
    void CloseConnection();
    void Poll();
    void ReadPort();
    LRESULT PassToEngine(UINT msg, WPARAM wParam, LPARAM lParam);
    void InitRecord();

    Options options_;
    HWND hwnd_ = 0;
    TestRecord record_;
    TestTTYInfo tty_;
};
