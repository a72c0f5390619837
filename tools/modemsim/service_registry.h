// The services a call can reach, chosen by name on the command line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/modemsim/line_service.h"

namespace modemsim {

/// Makes the service called `name`; null when no service has that name.
std::unique_ptr<LineService> MakeService(std::string_view name);

/// The names MakeService knows, separated by ", ", for the help text.
std::string ServiceNames();

}  // namespace modemsim
