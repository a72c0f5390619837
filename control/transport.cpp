// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/transport.h"

#include <cstring>

#include "control/host_watch.h"
#include "heap/imem.h"
#include "include/tazu.h"
#include "platform/window.h"

namespace tazuv {
namespace {

constexpr uint16_t kRecordSize = sizeof(tagTAZUTX);

uint32_t BlockReference(uint16_t wHeap, uint16_t hMem) {
    return MAKELONG(hMem, wHeap);
}

// A zero-filled record in the request heap naming wProp and lData; 0 when full.
uint32_t NewRecord(const tagTAZUCLI* cli, uint16_t wProp, int32_t lData) {
    uint16_t hMem = 0;
    if (!IMEMALLOC(cli->wHeap, &hMem, kRecordSize)) return 0;
    void* address = nullptr;
    if (!IMEMLOCK(cli->wHeap, hMem, &address)) {
        IMEMFREE(cli->wHeap, hMem);
        return 0;
    }
    auto* record = static_cast<tagTAZUTX*>(address);
    record->wProp = wProp;
    record->lData = lData;
    IMEMUNLOCK(cli->wHeap, hMem);
    return BlockReference(cli->wHeap, hMem);
}

// Sends a transaction and waits for its answer. False when the host is gone: no
// window procedure answered and the host's window no longer exists. Nobody took
// the blocks then, so they are freed here (freeing a block the host did free
// before it went changes nothing) and the host is forgotten.
bool SentToHost(tagTAZUCLI* cli, WPARAM wP, uint32_t record, uint16_t hString, int32_t* reply) {
    LRESULT answer = 0;
    const bool answered = SendMessageChecked(cli->hTTY, WM_SVRREQUEST, wP, LPARAM(record), &answer);
    *reply = int32_t(answer);
    if (answered || IsWindow(cli->hTTY)) return true;
    IMEMFREE(cli->wHeap, LOWORD(record));
    if (hString) IMEMFREE(cli->wHeap, hString);
    ForgetHost(cli);
    return false;
}

// hString: the record's request string, 0 for none. A post that found no host
// queued nothing, so its blocks are still ours to free.
void SendRecord(tagTAZUCLI* cli, uint32_t record, uint16_t hString) {
    int32_t reply = 0;
    if (cli->bBlock) {
        SentToHost(cli, SVRREQ_SETPROP, record, hString, &reply);
    } else if (PostMessage(cli->hTTY, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(record))) {
        WatchHost(cli);
    } else {
        IMEMFREE(cli->wHeap, LOWORD(record));
        if (hString) IMEMFREE(cli->wHeap, hString);
        ForgetHost(cli);
        WatchHost(cli);  // its next look finds the host gone and raises Complete
    }
}

int16_t Query(tagTAZUCLI* cli, uint16_t wProp, int32_t* reply) {
    int16_t remembered = cli->bBlock;
    cli->bBlock = 1;
    uint32_t record = NewRecord(cli, wProp, 0);
    if (!record) {
        cli->bBlock = remembered;
        return 0;
    }
    int32_t answer = 0;
    const bool sent = SentToHost(cli, SVRREQ_GETPROP, record, 0, &answer);
    cli->bBlock = remembered;
    if (!sent) return 0;
    *reply = answer;
    return 1;
}

}  // namespace

bool HasServer(const tagTAZUCLI* cli) {
    return cli && cli->hTTY != 0 && cli->wMem != 0 && cli->wHeap != 0;
}

void SetPropString(tagTAZUCLI* cli, uint16_t wProp, const char* lpszProp) {
    if (!HasServer(cli)) return;
    const char* text = lpszProp ? lpszProp : "";
    size_t length = std::strlen(text);
    if (length >= 0xFFFF) return;  // no block of the heap holds it
    uint16_t hString = 0;
    if (!IMEMALLOC(cli->wHeap, &hString, uint16_t(length + 1))) return;
    uint32_t record = NewRecord(cli, wProp, int32_t(BlockReference(cli->wHeap, hString)));
    void* address = nullptr;
    if (!record || !IMEMLOCK(cli->wHeap, hString, &address)) {
        if (record) IMEMFREE(cli->wHeap, LOWORD(record));
        IMEMFREE(cli->wHeap, hString);
        return;
    }
    std::memcpy(address, text, length + 1);
    IMEMUNLOCK(cli->wHeap, hString);
    SendRecord(cli, record, hString);
}

void SetPropLong(tagTAZUCLI* cli, uint16_t wProp, int32_t lProp) {
    if (!HasServer(cli)) return;
    if (uint32_t record = NewRecord(cli, wProp, lProp)) SendRecord(cli, record, 0);
}

int16_t GetPropString(tagTAZUCLI* cli, uint16_t wProp, uint32_t* plpszString) {
    if (!HasServer(cli)) return 0;
    int32_t reply = 0;
    if (!Query(cli, wProp, &reply)) return 0;
    if (plpszString) *plpszString = uint32_t(reply);
    return 1;
}

int16_t GetPropLong(tagTAZUCLI* cli, uint16_t wProp, int32_t* lpProp) {
    if (!HasServer(cli)) return 0;
    int32_t reply = 0;
    if (!Query(cli, wProp, &reply)) return 0;
    if (lpProp) *lpProp = reply;
    return 1;
}

bool TakeReplyString(uint32_t reply, std::string* text) {
    uint16_t heap = HIWORD(reply), block = LOWORD(reply);
    if (heap == 0) return false;
    const char* address = static_cast<const char*>(IMEMRESOLVE(reply));
    uint32_t size = IMemBlockSize(heap, block);
    if (!address || size == 0) return false;
    // The text comes from another process: read no further than its block.
    size_t length = strnlen(address, size);
    if (text) text->assign(address, length);
    IMEMFREE(heap, block);
    return true;
}

HSZ MakeReplyString(HCTL hCtl, const char* lpszText) {
    HSZ hsz = CtlCreateString(hCtl, lpszText);
    return hsz ? hsz : MakeNotAvailableString(hCtl);
}

HSZ MakeNotAvailableString(HCTL hCtl) {
    return CtlCreateString(hCtl, kNotAvailable);
}

}  // namespace tazuv
