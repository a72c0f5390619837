// The far end of a call: what the modem connects the line to in data mode.
#pragma once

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
};

}  // namespace modemsim
