// SPDX-License-Identifier: GPL-3.0-or-later
// The services a call can reach, chosen by name on the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tools/modemsim/line_service.h"
#include "tools/modemsim/service_settings.h"

namespace modemsim {

/// Makes the service called `name` with its account, quotes and faults, its
/// replies timed by `clock` (milliseconds); null when no service has that name.
std::unique_ptr<LineService> MakeService(std::string_view name, const ServiceSettings& settings,
                                         std::function<uint64_t()> clock);
/// True when a service is called `name`.
bool IsServiceName(std::string_view name);

/// The names MakeService knows, separated by ", ", for the help text.
std::string ServiceNames();

}  // namespace modemsim
