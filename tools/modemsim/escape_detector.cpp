// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/escape_detector.h"

namespace modemsim {

// Counts escape characters in held_ and uses the time of the last byte to tell a guarded escape
// from ordinary data; with nothing heard yet, the line counts as silent.
bool EscapeDetector::SilentSince(uint64_t nowMs) const {
    return !lastHeardMs_ || nowMs - *lastHeardMs_ >= guardMs_;
}

void EscapeDetector::Heard(uint64_t nowMs) {
    held_ = 0;
    lastHeardMs_ = nowMs;
}

std::string EscapeDetector::Feed(char byte, uint64_t nowMs) {
    // The silence must be measured before lastHeardMs_ moves to this byte, or the gap would always
    // be 0.
    bool silent = SilentSince(nowMs);
    lastHeardMs_ = nowMs;
    std::string data(held_, kEscapeChar);
    if (byte == kEscapeChar) {
        if (held_ > 0 && held_ < 3 && !silent) {
            ++held_;
            return {};
        }
        if (silent) {  // a fresh escape may start here; what was held is data
            held_ = 1;
            return data;
        }
    }
    // Any other byte, or a fourth escape character in quick succession, ends the attempt: with
    // three held, "x" releases "+++x".
    held_ = 0;
    data += byte;
    return data;
}

std::optional<uint64_t> EscapeDetector::Deadline() const {
    if (held_ < 3 || !lastHeardMs_) return std::nullopt;
    return *lastHeardMs_ + guardMs_;
}

bool EscapeDetector::TakeEscape(uint64_t nowMs) {
    auto deadline = Deadline();
    if (!deadline || nowMs < *deadline) return false;
    held_ = 0;
    return true;
}

}  // namespace modemsim
