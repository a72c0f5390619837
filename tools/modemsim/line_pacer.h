// SPDX-License-Identifier: GPL-3.0-or-later
// Paces bytes at a line rate: ten bits a byte (start, eight data, stop), so a
// line of R bits per second carries R / 10 bytes per second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

/// A queue that lets bytes out no faster than the line rate allows.
/// Byte k of a burst leaves at start + k / (rate / 10) seconds; a rate of 0 lets
/// everything through at once.
class LinePacer {
  public:
    /// A pacer for `bitsPerSecond` (0: unpaced).
    explicit LinePacer(uint32_t bitsPerSecond) : bytesPerSecond_(bitsPerSecond / 10) {}

    /// Queues bytes handed over at `nowMs`.
    void Push(std::string_view bytes, uint64_t nowMs);
    /// The queued bytes whose time has come at `nowMs`, in order.
    std::string Take(uint64_t nowMs);
    /// When the next queued byte may leave; nothing when the queue is empty.
    std::optional<uint64_t> NextDue() const;
    /// Forgets every queued byte (the far side went away).
    void Clear() { queue_.clear(); }
    bool empty() const { return queue_.empty(); }

  private:
    uint64_t DueOf(uint64_t index) const;

    uint64_t bytesPerSecond_;
    std::string queue_;
    uint64_t startMs_ = 0;  // when byte 0 of the running burst left
    uint64_t sent_ = 0;     // bytes of the running burst sent so far
};

}  // namespace modemsim
