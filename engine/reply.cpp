// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/reply.h"

#include <cstring>

namespace {

// Library-wide: a nested request served during a wait stages into the same value,
// so the dispatcher reads it right after each action.
uint32_t stagedReply = 0;
// Stays set until ClearReply, so a value staged after a refusal still answers 0.
bool replyRefused = false;

}  // namespace

uint16_t ReturnLong(HWND hCli, int32_t lp) {
    if (hCli == 0) return 0;
    // The bits pass unchanged: -1 is staged as 0xFFFFFFFF.
    stagedReply = static_cast<uint32_t>(lp);
    return 1;
}

uint16_t ReturnErr(HWND hCli) {
    if (hCli != 0) replyRefused = true;
    return 0;
}

uint16_t ReturnString(tagTAZU* lpTazu, HWND hCli, uint16_t /*wProp*/, const char* lpszProp) {
    if (hCli == 0) return 0;
    // Counts the closing zero, so "" needs 1 byte and 65,534 characters are the longest text that
    // fits the 16-bit size; null gives 0 and is refused below.
    const size_t bytes = lpszProp ? std::strlen(lpszProp) + 1 : 0;
    uint16_t handle = 0;
    if (!lpTazu || lpTazu->wMem == 0 || lpTazu->wHeap == 0 || bytes == 0 || bytes > 0xFFFF ||
        !IMEMALLOC(lpTazu->wHeap, &handle, static_cast<uint16_t>(bytes))) {
        replyRefused = true;
        return 0;
    }
    void* block = nullptr;
    if (!IMEMLOCK(lpTazu->wHeap, handle, &block)) {
        // The handle has not been staged yet, so nobody else could free this block.
        IMEMFREE(lpTazu->wHeap, handle);
        replyRefused = true;
        return 0;
    }
    std::memcpy(block, lpszProp, bytes);
    IMEMUNLOCK(lpTazu->wHeap, handle);
    // Heap in the high word, handle in the low: handle 0x0012 in heap 0x0003 gives 0x00030012.
    stagedReply = MAKELONG(handle, lpTazu->wHeap);
    return 1;
}

void ClearReply() {
    stagedReply = 0;
    replyRefused = false;
}

uint32_t StagedReply() {
    return replyRefused ? 0 : stagedReply;
}

bool ReplyRefused() {
    return replyRefused;
}
