// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed log-in's error code says happened, in words for the message.
#pragma once

#include <string>

namespace moneta {

/// The cause of a failed log-in that LastError names (as a signed 16-bit code:
/// the engine's -1, -2, -4, -80 or a plug-in's -81 and below): the modem's
/// result, the step the service refused, or the wait that ran out. One
/// sentence; "" for 0 and for codes that say nothing more.
std::string LoginFailureCause(int lastError);

}  // namespace moneta
