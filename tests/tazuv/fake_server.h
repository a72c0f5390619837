// SPDX-License-Identifier: GPL-3.0-or-later
// An in-process server window for the control's tests: it serves property
// writes and queries the way the engine does towards the control (records and
// request strings freed once read, reply strings in a reply heap of its own)
// and remembers every transaction it was handed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "include/tazuv.h"
#include "platform/types.h"

/// One transaction as the server saw it.
struct SeenTransaction {
    bool query = false;
    uint16_t wID = 0;
    uint16_t wProp = 0;
    int32_t lData = 0;
    bool hasText = false;
    std::string text;
};

class FakeServer {
  public:
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    HWND hwnd() const { return hwnd_; }
    uint16_t replyHeap() const { return replyHeap_; }
    /// Destroys the window, as a host that ended.
    void Vanish();

    /// The reply to a query of wProp: a number, or a text sent as a reply string.
    void ReplyNumber(uint16_t wProp, int32_t value) { numbers_[wProp] = value; }
    void ReplyText(uint16_t wProp, const std::string& text) { texts_[wProp] = text; }

    std::vector<SeenTransaction> seen;
    std::vector<std::pair<WPARAM, LPARAM>> otherRequests;  ///< sub-codes other than props

    /// An instance record with a fresh request heap whose server is this window.
    tagTAZUCLI MakeClient(int16_t bBlock);

  private:
    static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Serve(WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = 0;
    uint16_t replyMem_ = 0;
    uint16_t replyHeap_ = 0;
    std::vector<uint16_t> requestHeaps_;
    std::map<uint16_t, int32_t> numbers_;
    std::map<uint16_t, std::string> texts_;
};
