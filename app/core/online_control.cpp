// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/online_control.h"

namespace moneta {

namespace {

// Keeps an installed and a built-in factory in function-local statics, which are created on first
// use and so can be set while libraries load.
OnlineControlFactory& InstalledFactory() {
    static OnlineControlFactory factory;
    return factory;
}

OnlineControlFactory& BuiltInFactory() {
    static OnlineControlFactory factory;
    return factory;
}

}  // namespace

void SetOnlineControlFactory(OnlineControlFactory factory) {
    InstalledFactory() = std::move(factory);
}

void SetBuiltInOnlineControlFactory(OnlineControlFactory factory) {
    BuiltInFactory() = std::move(factory);
}

std::unique_ptr<OnlineControl> MakeOnlineControl(QObject* parent, std::string* why) {
    // The installed factory takes precedence, and its null result is final: the built-in one is
    // not tried afterwards.
    if (InstalledFactory()) return InstalledFactory()(parent, why);
    if (BuiltInFactory()) return BuiltInFactory()(parent, why);
    if (why) *why = "The client control is not available in this build of Moneta.";
    return nullptr;
}

}  // namespace moneta
