// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/line_pacer.h"

#include <algorithm>

namespace modemsim {

// Spaces queued bytes over time by counting how many the running burst may have sent so far, not
// by timing each byte. Due times round up so that Take, which rounds down, finds the byte ready:
// at 240 bytes per second byte 1 is due at 5 ms, and 5 * 240 / 1000 + 1 allows two.
uint64_t LinePacer::DueOf(uint64_t index) const {
    return startMs_ + (index * 1000 + bytesPerSecond_ - 1) / bytesPerSecond_;
}

void LinePacer::Push(std::string_view bytes, uint64_t nowMs) {
    if (bytes.empty()) return;
    // A burst restarts only once the line has finished the last byte sent.
    if (queue_.empty() && bytesPerSecond_ != 0 && nowMs >= DueOf(sent_)) {
        startMs_ = nowMs;
        sent_ = 0;
    }
    queue_.append(bytes);
}

std::string LinePacer::Take(uint64_t nowMs) {
    if (bytesPerSecond_ == 0 || queue_.empty()) {
        std::string all;
        all.swap(queue_);
        return all;
    }
    if (nowMs < startMs_) return {};
    // The extra one is byte 0, which leaves at once.
    uint64_t allowed = (nowMs - startMs_) * bytesPerSecond_ / 1000 + 1;
    uint64_t count = std::min<uint64_t>(queue_.size(), allowed > sent_ ? allowed - sent_ : 0);
    std::string ready = queue_.substr(0, count);
    queue_.erase(0, count);
    sent_ += count;
    return ready;
}

std::optional<uint64_t> LinePacer::NextDue() const {
    if (queue_.empty()) return std::nullopt;
    if (bytesPerSecond_ == 0) return 0;
    return DueOf(sent_);
}

}  // namespace modemsim
