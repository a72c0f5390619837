// SPDX-License-Identifier: GPL-3.0-or-later
// The port test before a connection: can the selected serial port be opened?
#pragma once

#include <string>

namespace moneta {

/// Outcome of the port test.
struct PortCheck {
    bool ok = false;
    std::string message;  ///< why the port cannot be used ("" when ok)
};

/// The message for a port another program holds.
inline constexpr const char* kPortInUseMessage =
    "The selected COM port is already in use by another application.\r\rPlease close any "
    "communications and Fax applications that may be using the desired COM port.";

/// Opens "COM<portNumber>" through the serial driver and closes it again.
PortCheck CheckCommPort(int portNumber);

}  // namespace moneta
