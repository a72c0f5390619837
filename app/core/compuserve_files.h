// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-configure: the user ID, access number and modem settings read from the
// CompuServe program's own settings files ("Cserve.ini" in the Windows
// directory, "wincim\wincim.ini" and "cis.ini" in the CompuServe directory).
//
// Every question and message goes through the message service; the manual
// search for "cis.ini" goes through the function the caller gives (the window
// passes its file dialog). Paths of the old system resolve with ResolveDosPath.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace moneta {

/// The fields auto-configure may fill; it changes only what the user accepts.
struct AutoConfigureFields {
    std::string phoneNumber;
    std::string userId;
    int baudIndex = 1;   ///< position in the baud list, 0 to 5
    int portNumber = 1;  ///< 1 to 4
};

/// Asks for a file to open (title, start directory, filter); nullopt or "" when
/// the user chose none.
using FileAsker = std::function<std::optional<std::string>(
    const std::string& title, const std::string& startDir, const std::string& filter)>;

/// The position of a baud text of "cis.ini" in the baud list, -1 when unsupported.
int BaudListPosition(const std::string& rate);
/// The port number of a "PortID" value: its fourth character as a digit
/// ("COM2" -> 2); 0 when there is none or it is not 1 to 4.
int PortFromPortId(const std::string& portId);

/// The CompuServe program directory, ending in a backslash (or '/' for a
/// directory of this machine), or "" when none was found or the user gave up:
/// "General" / "Cserve" of the Windows directory's "Cserve.ini"; else the first
/// of c: to f: whose "\cserve\Cis.ini" exists; else, after asking, the
/// directory of the file the user picks with askFile.
std::string FindCompuServeDirectory(const FileAsker& askFile);

/// The whole auto-configure dialogue: asks to proceed, finds the directory,
/// reads "wincim\wincim.ini" and "cis.ini" and offers each value found; fields
/// change only where the user answers Yes. A missing file is named and nothing
/// changes. Returns true when "Done!" was reached.
bool RunAutoConfigure(AutoConfigureFields& fields, const FileAsker& askFile);

}  // namespace moneta
