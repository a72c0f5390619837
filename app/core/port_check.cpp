// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/port_check.h"

#include "platform/comm.h"

namespace moneta {

namespace {

// The old platform's texts for the errors of opening a port.
std::string OpenErrorText(int error, const std::string& port) {
    switch (error) {
        case IE_BADID:
            return "Invalid port number (" + port + " names no device)";
        case IE_HARDWARE:
            return "The hardware is not available (" + port + " cannot be opened)";
        case IE_MEMORY:
            return "Out of memory";
        default:
            return "Device unavailable (" + port + ")";
    }
}

}  // namespace

PortCheck CheckCommPort(int portNumber) {
    const std::string port = "COM" + std::to_string(portNumber);
    const int id = OpenComm(port.c_str(), 1024, 1024);
    // OpenComm gives an id of zero or more on success and a negative code on failure, so id 0 is
    // an open port too and has to be closed. Closing it at once makes the result a snapshot:
    // another program can take the port before the connection opens it.
    if (id >= 0) {
        CloseComm(id);
        return {true, ""};
    }
    // These two codes are answered here because OpenErrorText has no case for them and would call
    // the device merely unavailable.
    if (id == IE_OPEN) return {false, kPortInUseMessage};
    if (id == IE_REFUSED)
        return {false, port + " (" + CommDevicePath(port.c_str()) + ") is refused: " +
                           CommRefusal(port.c_str()) + ". Nothing was sent to it."};
    return {false, OpenErrorText(id, port)};
}

}  // namespace moneta
