// SPDX-License-Identifier: GPL-3.0-or-later
// The far end of a call: what the modem connects the line to in data mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

/// A service answering calls. The modem calls it only while a carrier is up,
/// and each reply it returns goes to the computer as line data.
class LineService {
  public:
    virtual ~LineService() = default;
    /// The call to `number` was answered; returns what the far end sends first.
    virtual std::string Answer(const std::string& number) = 0;
    /// Bytes the computer sent over the line; returns the far end's reply.
    virtual std::string Receive(std::string_view bytes) = 0;
    /// The call ended, from either side; the next Answer starts a fresh call.
    virtual void HangUp() = 0;
    /// Replies whose time has come by `nowMs` (a host may answer late).
    virtual std::string Poll(uint64_t /*nowMs*/) { return {}; }
    /// When the next late reply falls due, if one waits.
    virtual std::optional<uint64_t> NextDeadline() const { return std::nullopt; }
    /// True once the far end has ended the call; the modem then drops the carrier.
    virtual bool CallEnded() const { return false; }
};

}  // namespace modemsim
