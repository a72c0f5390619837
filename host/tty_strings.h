// SPDX-License-Identifier: GPL-3.0-or-later
// The host's string table: port names, the settings dialog's value names and
// the About dialog's texts.
#pragma once

#include <string>

/// Text number id of the table, "" for a number it does not hold.
const char* LoadTTYString(int id);
/// "COM" (text 784) followed by the port number: "COM1".
std::string TTYPortName(int port);

constexpr int IDS_COMPREFIX = 784;
constexpr int IDS_BAUD110 = 800;     // 800 to 812: the rate names
constexpr int IDS_PARITYNONE = 816;  // 816 to 820: the parity names
constexpr int IDS_ONESTOPBIT = 832;  // 832 to 834: the stop-bit names
constexpr int IDS_VERSION = 768;
constexpr int IDS_MODE_STANDARD = 769;
constexpr int IDS_MODE_ENHANCED = 770;
constexpr int IDS_MODE_WLO = 771;
constexpr int IDS_MODE_UNDEF = 772;
