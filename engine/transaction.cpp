// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/transaction.h"

#include <cstring>
#include <vector>

#include "heap/imem.h"
#include "platform/types.h"

namespace {

// A request being served: its record resolved once, its string once it was asked
// for, until both are freed. Requests served nested inside another's action sit
// above it.
struct Resolved {
    uint32_t lp = 0;
    tagTAZUTX* record = nullptr;  // null once freed
    bool textResolved = false;
    char* text = nullptr;
};

std::vector<Resolved>& Serving() {
    static std::vector<Resolved> serving;
    return serving;
}

Resolved* FindServed(uint32_t lp) {
    auto& serving = Serving();
    for (auto at = serving.rbegin(); at != serving.rend(); ++at)
        if (at->lp == lp && at->record) return &*at;
    return nullptr;
}

// The address of block lp when it holds at least `bytes` bytes, else null; its
// usable size goes to *size.
void* ResolveBlock(uint32_t lp, uint32_t bytes, uint32_t* size) {
    if (HIWORD(lp) == 0) return nullptr;
    void* address = IMemResolveBlock(lp, size);
    return address && *size >= bytes ? address : nullptr;
}

tagTAZUTX* ResolveRecord(uint32_t lp) {
    if (Resolved* served = FindServed(lp)) return served->record;
    uint32_t size = 0;
    return static_cast<tagTAZUTX*>(ResolveBlock(lp, sizeof(tagTAZUTX), &size));
}

// The request string lives in its record's heap; a reference into any other heap
// (the reply heap, say) is no request string and is never locked or freed here.
uint32_t StringRef(uint32_t lp, const tagTAZUTX* lpTx) {
    const uint32_t text = static_cast<uint32_t>(lpTx->lData);
    return HIWORD(text) == HIWORD(lp) ? text : 0;
}

// A string handed in by another process is used only when its block holds its end.
char* ResolveString(uint32_t lp, const tagTAZUTX* lpTx) {
    Resolved* served = FindServed(lp);
    if (served && served->textResolved) return served->text;
    uint32_t size = 0;
    char* text = static_cast<char*>(ResolveBlock(StringRef(lp, lpTx), 1, &size));
    if (text && !std::memchr(text, 0, size)) text = nullptr;
    if (served) {
        served->textResolved = true;
        served->text = text;
    }
    return text;
}

// Frees the record lp and, when given, its string, in one pass through the heap.
void FreeBlocks(uint32_t lp, uint32_t text) {
    IMemFreeBlocks(HIWORD(lp), LOWORD(lp), text ? LOWORD(text) : 0);
    if (Resolved* served = FindServed(lp)) served->record = nullptr;
}

}  // namespace

ServedRequest::ServedRequest(uint32_t lp) {
    Resolved entry;
    entry.lp = lp;
    uint32_t size = 0;
    entry.record = static_cast<tagTAZUTX*>(ResolveBlock(lp, sizeof(tagTAZUTX), &size));
    Serving().push_back(entry);
    record_ = entry.record;
}

ServedRequest::~ServedRequest() {
    Serving().pop_back();
}

uint16_t LockTx(uint32_t lp, tagTAZUTX** lplpTx) {
    *lplpTx = ResolveRecord(lp);
    return *lplpTx ? 1 : 0;
}

uint16_t UnlockTx(uint32_t lp) {
    // Blocks are fixed: a lock pins nothing, so there is nothing to release.
    return HIWORD(lp) != 0;
}

uint16_t LockTxString(uint32_t lp, tagTAZUTX** lplpTx, char** lplpStr) {
    *lplpStr = nullptr;
    if (!LockTx(lp, lplpTx)) return 0;
    char* text = ResolveString(lp, *lplpTx);
    if (!text) {
        *lplpTx = nullptr;
        return 0;
    }
    *lplpStr = text;
    return 1;
}

uint16_t UnlockTxString(uint32_t lp, tagTAZUTX*) {
    return UnlockTx(lp);
}

uint16_t FreeTxString(uint32_t lp, tagTAZUTX* lpTx) {
    if (!lpTx) lpTx = ResolveRecord(lp);
    FreeBlocks(lp, lpTx ? StringRef(lp, lpTx) : 0);
    return 1;
}

uint16_t FreeTx(uint32_t lp) {
    FreeBlocks(lp, 0);
    return 1;
}
