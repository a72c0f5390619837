// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/testplugin/server_fixture.h"

#include <unistd.h>

#include <cstring>

#include "heap/imem.h"
#include "host/server_state.h"
#include "platform/window.h"

namespace {
constexpr uint16_t kRequestHeapSize = 16384;
}  // namespace

// The host's handler is in place before InitTazu is given the host's window, so a request that
// reaches the window from then on is answered by HostAnswer.
ServerFixture::ServerFixture() : tazu_(std::make_unique<tagTAZU>()) {
    plugin_journal::Reset();
    IMEMINITHEAP(&reqMem_, &reqHeap_, kRequestHeapSize);
    host_.OnMessage(
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return HostAnswer(msg, wParam, lParam); });
    InitTazu(tazu_.get(), host_.hwnd());
    tazu_->hCli = client_.hwnd();
}

// Handles come down in the reverse spirit of the constructor: first the handler goes, so nothing
// calls back into this object, and the journal is reset last to wipe whatever the teardown itself
// recorded.
ServerFixture::~ServerFixture() {
    host_.OnMessage(nullptr);
    // Ends a plug-in still bound, so the next test starts without one.
    FREECONNECTOR(tazu_.get());
    if (tazu_->hLogFile) ::close(tazu_->hLogFile);
    MSG msg;
    // Messages are removed but not dispatched, so none left by this test reaches the next one.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
    if (tazu_->wMem) IMEMKILLHEAP(tazu_->wMem);
    if (reqMem_) IMEMKILLHEAP(reqMem_);
    plugin_journal::Reset();
}

// Pushes into Calls() directly rather than through Record, so the script's onCall does not run for
// host commands. Sharing the journal lets a test check their order against the plug-in's calls.
void ServerFixture::Note(const std::string& what) {
    hostLog.push_back(what);
    PluginCallRecord record;
    record.entry = "host:" + what;
    plugin_journal::Calls().push_back(record);
}

LRESULT ServerFixture::HostAnswer(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == TAZU_CMD_CONNECT) {
        Note("connect");
        return connectAnswer;
    }
    if (msg == WM_COMMAND && wParam == TAZU_CMD_DISCONNECT) {
        Note("disconnect");
        return 0;
    }
    if (msg != WM_SVRREQUEST) return TAZUWINDOWPROC(tazu_.get(), host_.hwnd(), msg, wParam, lParam);
    // SVRREQ_BAUDRATE reports all 16 bits, the other settings only the low byte: an lParam of
    // 0x0102 becomes "port=2".
    const unsigned value = LOWORD(static_cast<uint32_t>(lParam));
    switch (wParam) {
        case SVRREQ_WRITE: {
            auto* cw = reinterpret_cast<const tagCOMMWRITE*>(lParam);
            // A negative sLen would turn into a huge size_t in append, hence the check for more
            // than zero.
            if (cw && cw->sLen > 0) written.append(cw->lpBlock, cw->sLen);
            // The echo is handed over before the write request is answered. Its length travels as
            // int16_t, so keep echoOnWrite at 32767 bytes or fewer.
            if (!echoOnWrite.empty())
                OUTPROC(tazu_.get(), echoOnWrite.data(), static_cast<int16_t>(echoOnWrite.size()));
            return 0;
        }
        case SVRREQ_BAUDRATE:
            Note("baud=" + std::to_string(value));
            return 0;
        case SVRREQ_PORT:
            Note("port=" + std::to_string(value & 0xFF));
            return 0;
        case SVRREQ_PARITY:
            Note("parity=" + std::to_string(value & 0xFF));
            return 0;
        case SVRREQ_STOPBITS:
            Note("stop=" + std::to_string(value & 0xFF));
            return 0;
        case SVRREQ_BYTESIZE:
            Note("bytes=" + std::to_string(value & 0xFF));
            return 0;
        default:
            return TAZUWINDOWPROC(tazu_.get(), host_.hwnd(), msg, wParam, lParam);
    }
}

// The reference holds the block's handle in the low word and the heap in the high word: handle
// 0x12 in heap 0x3 gives 0x00030012. 0 means the heap had no room.
uint32_t ServerFixture::MakeRecord(uint16_t wProp, int32_t lData) {
    uint16_t handle = 0;
    if (!IMEMALLOC(reqHeap_, &handle, sizeof(tagTAZUTX))) return 0;
    void* block = nullptr;
    IMEMLOCK(reqHeap_, handle, &block);
    auto* tx = static_cast<tagTAZUTX*>(block);
    tx->wID = 0;
    tx->wProp = wProp;
    tx->lData = lData;
    IMEMUNLOCK(reqHeap_, handle);
    return MAKELONG(handle, reqHeap_);
}

uint32_t ServerFixture::MakeTextRecord(uint16_t wProp, const char* text) {
    const size_t bytes = std::strlen(text) + 1;
    uint16_t handle = 0;
    if (!IMEMALLOC(reqHeap_, &handle, static_cast<uint16_t>(bytes))) return 0;
    void* block = nullptr;
    IMEMLOCK(reqHeap_, handle, &block);
    std::memcpy(block, text, bytes);
    IMEMUNLOCK(reqHeap_, handle);
    return MakeRecord(wProp, static_cast<int32_t>(MAKELONG(handle, reqHeap_)));
}

// Calls the window procedure directly, so the answer is there on return. The record is not freed
// here; RequestBlocksInUse shows whether it is still held.
int32_t ServerFixture::Write(uint16_t wProp, int32_t lData) {
    return TAZUWINDOWPROC(tazu(), host_.hwnd(), WM_SVRREQUEST, SVRREQ_SETPROP,
                          static_cast<LPARAM>(MakeRecord(wProp, lData)));
}

int32_t ServerFixture::WriteText(uint16_t wProp, const char* text) {
    return TAZUWINDOWPROC(tazu(), host_.hwnd(), WM_SVRREQUEST, SVRREQ_SETPROP,
                          static_cast<LPARAM>(MakeTextRecord(wProp, text)));
}

int32_t ServerFixture::Query(uint16_t wProp) {
    return TAZUWINDOWPROC(tazu(), host_.hwnd(), WM_SVRREQUEST, SVRREQ_GETPROP,
                          static_cast<LPARAM>(MakeRecord(wProp, 0)));
}

// The text is copied before its block is freed. A reference that resolves to null gives an empty
// string and frees nothing.
std::string ServerFixture::TakeReplyText(int32_t reply) {
    const uint32_t ref = static_cast<uint32_t>(reply);
    const char* text = static_cast<const char*>(IMEMRESOLVE(ref));
    std::string copy = text ? text : "";
    if (text) IMEMFREE(HIWORD(ref), LOWORD(ref));
    return copy;
}

// A failed inspection gives 0xFFFFFFFF, so it cannot pass for 0, which means all freed.
uint32_t ServerFixture::RequestBlocksInUse() const {
    IMemHeapInfo info;
    return IMemInspect(reqHeap_, &info) ? info.usedBlocks : 0xFFFFFFFF;
}

uint32_t ServerFixture::ReplyHeapFree() const {
    return IMemFreeSpace(tazu_->wHeap);
}

// Success is read from hSvcDLL, not from the answer to the write.
bool ServerFixture::Bind(const char* dll) {
    WriteText(TAZU_PROP_PROVIDER, dll);
    return tazu_->hSvcDLL != 0;
}

void ServerFixture::Connect() {
    Write(TAZU_PROP_CONNECT, 0xFFFF);
}

// noticesSeen_ indexes all received messages, not just notices: after three messages with one
// notice among them, the next call starts at index 3.
std::vector<int32_t> ServerFixture::TakeNotices() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::vector<int32_t> notices;
    const std::vector<MSG>& received = client_.received();
    for (; noticesSeen_ < received.size(); ++noticesSeen_)
        if (received[noticesSeen_].message == WM_SVRCOMPLETE)
            notices.push_back(static_cast<int32_t>(received[noticesSeen_].lParam));
    return notices;
}
