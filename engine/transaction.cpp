#include "engine/transaction.h"

#include <cstring>

#include "heap/imem.h"

namespace {

// The address of block lp when it holds at least `bytes` bytes, else null; its
// usable size goes to *size.
void* LockBlock(uint32_t lp, uint32_t bytes, uint32_t* size) {
    void* address = nullptr;
    if (HIWORD(lp) == 0 || !IMEMLOCK(HIWORD(lp), LOWORD(lp), &address)) return nullptr;
    *size = IMemBlockSize(HIWORD(lp), LOWORD(lp));
    if (*size < bytes) {
        IMEMUNLOCK(HIWORD(lp), LOWORD(lp));
        return nullptr;
    }
    return address;
}

tagTAZUTX* LockRecord(uint32_t lp) {
    uint32_t size = 0;
    return static_cast<tagTAZUTX*>(LockBlock(lp, sizeof(tagTAZUTX), &size));
}

// A string handed in by another process is used only when its block holds its end.
char* LockString(uint32_t lp) {
    uint32_t size = 0;
    char* text = static_cast<char*>(LockBlock(lp, 1, &size));
    if (text && !std::memchr(text, 0, size)) {
        IMEMUNLOCK(HIWORD(lp), LOWORD(lp));
        return nullptr;
    }
    return text;
}

// The request string lives in its record's heap; a reference into any other heap
// (the reply heap, say) is no request string and is never locked or freed here.
uint32_t StringRef(uint32_t lp, const tagTAZUTX* lpTx) {
    const uint32_t text = static_cast<uint32_t>(lpTx->lData);
    return HIWORD(text) == HIWORD(lp) ? text : 0;
}

}  // namespace

uint16_t LockTx(uint32_t lp, tagTAZUTX** lplpTx) {
    *lplpTx = nullptr;
    tagTAZUTX* record = LockRecord(lp);
    if (!record) return 0;
    *lplpTx = record;
    return 1;
}

uint16_t UnlockTx(uint32_t lp) {
    return IMEMUNLOCK(HIWORD(lp), LOWORD(lp));
}

uint16_t LockTxString(uint32_t lp, tagTAZUTX** lplpTx, char** lplpStr) {
    *lplpStr = nullptr;
    if (!LockTx(lp, lplpTx)) return 0;
    char* text = LockString(StringRef(lp, *lplpTx));
    if (!text) {
        UnlockTx(lp);
        *lplpTx = nullptr;
        return 0;
    }
    *lplpStr = text;
    return 1;
}

uint16_t UnlockTxString(uint32_t lp, tagTAZUTX* lpTx) {
    if (lpTx) IMEMUNLOCK(HIWORD(StringRef(lp, lpTx)), LOWORD(StringRef(lp, lpTx)));
    return UnlockTx(lp);
}

uint16_t FreeTxString(uint32_t lp, tagTAZUTX* lpTx) {
    if (!lpTx) lpTx = LockRecord(lp);
    if (lpTx) {
        const uint32_t text = StringRef(lp, lpTx);
        IMEMUNLOCK(HIWORD(text), LOWORD(text));
        IMEMFREE(HIWORD(text), LOWORD(text));
    }
    UnlockTx(lp);
    IMEMFREE(HIWORD(lp), LOWORD(lp));
    return 1;
}

uint16_t FreeTx(uint32_t lp) {
    IMEMFREE(HIWORD(lp), LOWORD(lp));
    return 1;
}
