// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a port's device may be opened at all.
//
// A [ports] entry can outlive what it named: a pseudo-terminal number freed by
// a finished simulator is soon another user's terminal, and a link in /tmp
// points wherever its owner likes. The login and the password would go to
// whoever reads there. So a device is used only when, after every link, it is a
// character device, and a pseudo-terminal only when it is this user's own; and
// no link on the way may lie in a directory that others can write to and that
// is not this user's. Each refusal says why, in words for the message.
#pragma once

#include <sys/stat.h>

#include <string>

/// Follows the links of path; "" when none of them lies in a directory that
/// other users may write to and that is not ours, else the reason. A path that
/// does not (fully) exist is no refusal here: opening it fails by itself.
std::string UntrustedLinkReason(const std::string& path);

/// What is wrong with the device an opened (or stat'ed) port is: "" when it is
/// a character device and no pseudo-terminal of another user.
std::string UntrustedDeviceReason(const struct stat& device);
