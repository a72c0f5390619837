// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tazuv/fake_server.h"

#include <cstring>

#include "include/tazu.h"
#include "platform/window.h"

namespace {

// Answers property requests in the test's own process: the window procedure hands a request to
// Serve, which resolves the record behind lParam, copies it into the log, frees its block and
// replies from the values a test stored. The static window procedure finds the object through
// current, so the server made last is the one that answers. Request heaps made for clients belong
// to the server and end with it, so a client record must not outlive it.
constexpr char kClass[] = "FakeTazuServer";
constexpr uint16_t kHeapSize = 16384;
// Properties whose write carries a request string.
constexpr uint16_t kTextProperties[] = {9,  10, 11, 12, 13, 16, 17, 18, 20, 23,
                                        44, 45, 46, 47, 58, 60, 62, 63, 64};

bool IsText(uint16_t wProp) {
    for (uint16_t p : kTextProperties)
        if (p == wProp) return true;
    return false;
}

FakeServer* current = nullptr;

}  // namespace

FakeServer::FakeServer() {
    // The static local registers the class once per process, however many servers the tests
    // create.
    static const bool registered = RegisterClass(kClass, &FakeServer::WndProc, 0);
    (void)registered;
    hwnd_ = CreateWindow(kClass, "fake server");
    IMEMINITHEAP(&replyMem_, &replyHeap_, kHeapSize);
    current = this;
}

FakeServer::~FakeServer() {
    Vanish();
    if (replyMem_) IMEMKILLHEAP(replyMem_);
    for (uint16_t heap : requestHeaps_) IMEMKILLHEAP(heap);
    current = nullptr;
}

void FakeServer::Vanish() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = 0;
}

tagTAZUCLI FakeServer::MakeClient(int16_t bBlock) {
    tagTAZUCLI cli{};
    IMEMINITHEAP(&cli.wMem, &cli.wHeap, kHeapSize);
    requestHeaps_.push_back(cli.wMem);
    cli.hTTY = hwnd_;
    cli.bBlock = bBlock;
    return cli;
}

LRESULT FakeServer::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SVRREQUEST && current && current->hwnd_ == hwnd)
        return current->Serve(wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT FakeServer::Serve(WPARAM wParam, LPARAM lParam) {
    if (wParam != SVRREQ_SETPROP && wParam != SVRREQ_GETPROP) {
        otherRequests.emplace_back(wParam, lParam);
        return 0;
    }
    uint32_t ref = uint32_t(lParam);
    auto* record = static_cast<tagTAZUTX*>(IMEMRESOLVE(ref));
    if (!record) return 0;
    SeenTransaction tx;
    tx.query = wParam == SVRREQ_GETPROP;
    tx.wID = record->wID;
    tx.wProp = record->wProp;
    tx.lData = record->lData;
    if (!tx.query && IsText(tx.wProp)) {
        uint32_t stringRef = uint32_t(tx.lData);
        if (const char* text = static_cast<const char*>(IMEMRESOLVE(stringRef))) {
            tx.hasText = true;
            tx.text = text;
            // The text is copied before its block goes; the reference holds the heap in its high
            // word and the block in its low word.
            IMEMFREE(HIWORD(stringRef), LOWORD(stringRef));
        }
    }
    IMEMFREE(HIWORD(ref), LOWORD(ref));
    seen.push_back(tx);
    if (!tx.query) return 0;
    // A stored text wins over a number for the same property, and with neither the query is
    // answered 0.
    if (auto text = texts_.find(tx.wProp); text != texts_.end()) {
        uint16_t block = 0;
        if (!IMEMALLOC(replyHeap_, &block, uint16_t(text->second.size() + 1))) return 0;
        std::memcpy(IMEMRESOLVE(MAKELONG(block, replyHeap_)), text->second.c_str(),
                    text->second.size() + 1);
        return LRESULT(int32_t(MAKELONG(block, replyHeap_)));
    }
    auto number = numbers_.find(tx.wProp);
    return number == numbers_.end() ? 0 : LRESULT(number->second);
}
