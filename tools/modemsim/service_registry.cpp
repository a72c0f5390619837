// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/service_registry.h"

#include <functional>
#include <utility>

#include "tools/modemsim/cis_service.h"
#include "tools/modemsim/delphi_service.h"
#include "tools/modemsim/echo_service.h"

namespace modemsim {

namespace {

using Clock = std::function<uint64_t()>;
using Factory = std::function<std::unique_ptr<LineService>(const ServiceSettings&, Clock)>;

// New services are added here, one row each.
const std::pair<std::string_view, Factory> kServices[] = {
    {"echo", [](const ServiceSettings&, Clock) { return std::make_unique<EchoService>(); }},
    {"cis", [](const ServiceSettings& s,
               Clock clock) { return std::make_unique<CisService>(s, std::move(clock)); }},
    {"delphi", [](const ServiceSettings& s,
                  Clock clock) { return std::make_unique<DelphiService>(s, std::move(clock)); }},
};

}  // namespace

// Names match exactly, including case, so "CIS" finds nothing. The echo service uses neither the
// settings nor the clock.
std::unique_ptr<LineService> MakeService(std::string_view name, const ServiceSettings& settings,
                                         Clock clock) {
    for (const auto& [serviceName, make] : kServices)
        if (serviceName == name) return make(settings, std::move(clock));
    return nullptr;
}

bool IsServiceName(std::string_view name) {
    for (const auto& entry : kServices)
        if (entry.first == name) return true;
    return false;
}

// Names come in table order, giving "echo, cis, delphi".
std::string ServiceNames() {
    std::string names;
    for (const auto& entry : kServices) {
        if (!names.empty()) names += ", ";
        names += entry.first;
    }
    return names;
}

}  // namespace modemsim
