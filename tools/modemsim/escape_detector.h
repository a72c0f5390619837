// SPDX-License-Identifier: GPL-3.0-or-later
// The +++ escape of a Hayes modem in data mode, with its guard times.
//
// Three escape characters count as the escape only when the line was silent for
// the guard time before the first, each follows the one before within the guard
// time, and the line stays silent for the guard time after the third. While a
// possible escape is pending its characters are held back; as soon as it fails
// they are released as ordinary data, in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace modemsim {

/// Watches the bytes the computer sends for the escape sequence.
class EscapeDetector {
  public:
    /// Guard time in milliseconds before, between and after the escape characters.
    void SetGuard(uint32_t guardMs) { guardMs_ = guardMs; }
    uint32_t guard() const { return guardMs_; }

    /// Notes a byte received at `nowMs` outside data mode (it breaks the silence).
    void Heard(uint64_t nowMs);
    /// Takes one data-mode byte received at `nowMs`; returns the bytes that are
    /// line data now (none while an escape may be under way).
    std::string Feed(char byte, uint64_t nowMs);
    /// When a complete escape becomes valid, if one is pending.
    std::optional<uint64_t> Deadline() const;
    /// True when a complete escape's guard time has passed at `nowMs`; the escape
    /// is then consumed.
    bool TakeEscape(uint64_t nowMs);
    /// Forgets a pending escape and its held characters.
    void Clear() { held_ = 0; }

  private:
    bool SilentSince(uint64_t nowMs) const;

    static constexpr char kEscapeChar = '+';
    uint32_t guardMs_ = 1000;
    std::optional<uint64_t> lastHeardMs_;
    unsigned held_ = 0;
};

}  // namespace modemsim
