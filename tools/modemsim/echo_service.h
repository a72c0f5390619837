// SPDX-License-Identifier: GPL-3.0-or-later
// The simplest far end: everything sent comes straight back.
#pragma once

#include "tools/modemsim/line_service.h"

namespace modemsim {

/// Echoes every byte it receives; greets with nothing.
class EchoService : public LineService {
  public:
    std::string Answer(const std::string& number) override;
    std::string Receive(std::string_view bytes) override;
    void HangUp() override;
};

}  // namespace modemsim
