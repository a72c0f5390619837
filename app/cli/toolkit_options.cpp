// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/toolkit_options.h"

#include <string_view>

namespace moneta_cli {
namespace {

// The options every Qt program takes, as its documentation lists them for X11
// and Wayland desktops. A value option also takes "-name=value".
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"-style", true},
    {"-stylesheet", true},
    {"-widgetcount", false},
    {"-reverse", false},
    {"-qmljsdebugger", true},
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-display", true},
    {"-geometry", true},
};

}  // namespace

int ToolkitOptionLength(int argc, char** argv, int i) {
    const std::string_view arg = argv[i];
    for (const ToolkitOption& option : kToolkitOptions) {
        if (arg == option.name) return option.takesValue && i + 1 < argc ? 2 : 1;
        if (option.takesValue && arg.size() > option.name.size() + 1 &&
            arg.substr(0, option.name.size()) == option.name && arg[option.name.size()] == '=')
            return 1;
    }
    return 0;
}

}  // namespace moneta_cli
