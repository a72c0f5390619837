// SPDX-License-Identifier: GPL-3.0-or-later
// A server record in its starting state, for tests; the test host adds its window to one.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "include/tazu.h"
#include "platform/types.h"

/// A zeroed record with an empty buffer, five attached capture slots, the modem
/// defaults and a 30-second time-out; hTTY stays 0 unless a test sets it.
struct TestRecord {
    TestRecord() : t(std::make_unique<tagTAZU>()) {
        memset(t.get(), 0, sizeof(tagTAZU));
        t->lpCur = t->lpCapture;
        for (int i = 0; i < TAZU_CAPTURE_SLOTS; ++i) t->alpszCapture[i] = captureSlots[i];
        strcpy(t->szModemInit, "AT&F");
        strcpy(t->szModemTerm, "+++");
        strcpy(t->szModemHangUp, "ATH");
        t->dwMaxTime = 30;
    }
    tagTAZU* operator->() { return t.get(); }
    tagTAZU* get() { return t.get(); }
    /// The captured text.
    std::string text() const { return std::string(t->lpCapture, t->lpCur - t->lpCapture); }
    /// Fills the buffer with n characters of 'x' (as if received).
    void Fill(size_t n) {
        memset(t->lpCapture, 'x', n);
        t->lpCur = t->lpCapture + n;
        *t->lpCur = '\0';
    }

    std::unique_ptr<tagTAZU> t;
    char captureSlots[TAZU_CAPTURE_SLOTS][TAZU_CAPTURE_SLOT_SIZE] = {};
};
