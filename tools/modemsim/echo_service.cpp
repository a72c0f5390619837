// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/echo_service.h"

namespace modemsim {

// Returns each received chunk unchanged and keeps no state, so Answer and HangUp have nothing to
// do.
std::string EchoService::Answer(const std::string&) {
    return {};
}

std::string EchoService::Receive(std::string_view bytes) {
    return std::string(bytes);
}

void EchoService::HangUp() {}

}  // namespace modemsim
