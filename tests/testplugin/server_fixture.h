// SPDX-License-Identifier: GPL-3.0-or-later
// A server as the engine's dispatcher tests need it: a record started by the
// host's own InitTazu, a host window that answers the engine's requests, a
// registered client window that receives the completion notices, and a request
// heap in which transactions are made as the control makes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/types.h"
#include "tests/testhost/test_window.h"
#include "tests/testplugin/plugin_journal.h"

class ServerFixture {
  public:
    ServerFixture();
    ~ServerFixture();
    ServerFixture(const ServerFixture&) = delete;
    ServerFixture& operator=(const ServerFixture&) = delete;

    tagTAZU* tazu() { return tazu_.get(); }
    HWND hostWindow() const { return host_.hwnd(); }
    HWND clientWindow() const { return client_.hwnd(); }
    uint16_t requestHeap() const { return reqHeap_; }

    // ---- Transactions, made as the control makes them ----

    /// A zero-filled record {0, wProp, lData} in the request heap.
    uint32_t MakeRecord(uint16_t wProp, int32_t lData);
    /// A record whose lData names a copy of text in the request heap.
    uint32_t MakeTextRecord(uint16_t wProp, const char* text);
    /// Hands the engine a property write (answer of the window procedure).
    int32_t Write(uint16_t wProp, int32_t lData);
    int32_t WriteText(uint16_t wProp, const char* text);
    /// Hands the engine a property query and answers its reply.
    int32_t Query(uint16_t wProp);
    /// The text of a reply string, which is then freed as the client frees it.
    std::string TakeReplyText(int32_t reply);

    /// Blocks in use in the request heap (0 when every request was freed).
    uint32_t RequestBlocksInUse() const;
    /// Bytes free in the reply heap.
    uint32_t ReplyHeapFree() const;

    // ---- State ----

    /// Binds a plug-in the way the application does (a Provider write while
    /// the line is closed). True when it is bound.
    bool Bind(const char* dll = "TESTPLUG.DLL");
    /// Opens the line through a Connect write.
    void Connect();
    /// Dispatches what is queued and answers the lParams of every completion
    /// notice the client received since the last call.
    std::vector<int32_t> TakeNotices();

    // ---- The host window ----

    /// The answer to the Connect command (0 opened, -1 could not open).
    LRESULT connectAnswer = 0;
    /// Appended to the capture buffer (through OUTPROC) after every write request.
    std::string echoOnWrite;
    /// Bytes the engine asked the host to write.
    std::string written;
    /// Commands (256, 257) and setting requests (sub-code, value) in order, as
    /// "connect", "disconnect", "baud=N", "port=N", "parity=N", "stop=N", "bytes=N";
    /// each also lands in the plug-in journal as an entry "host:<what>".
    std::vector<std::string> hostLog;

  private:
    LRESULT HostAnswer(UINT msg, WPARAM wParam, LPARAM lParam);
    void Note(const std::string& what);

    RecordingWindow host_;
    RecordingWindow client_;
    std::unique_ptr<tagTAZU> tazu_;
    uint16_t reqMem_ = 0;
    uint16_t reqHeap_ = 0;
    size_t noticesSeen_ = 0;
};
