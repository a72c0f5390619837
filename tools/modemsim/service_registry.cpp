#include "tools/modemsim/service_registry.h"

#include <functional>
#include <utility>

#include "tools/modemsim/echo_service.h"

namespace modemsim {

namespace {

using Factory = std::function<std::unique_ptr<LineService>()>;

// New services are added here, one row each.
const std::pair<std::string_view, Factory> kServices[] = {
    {"echo", [] { return std::make_unique<EchoService>(); }},
};

}  // namespace

std::unique_ptr<LineService> MakeService(std::string_view name) {
    for (const auto& [serviceName, make] : kServices)
        if (serviceName == name) return make();
    return nullptr;
}

std::string ServiceNames() {
    std::string names;
    for (const auto& entry : kServices) {
        if (!names.empty()) names += ", ";
        names += entry.first;
    }
    return names;
}

}  // namespace modemsim
