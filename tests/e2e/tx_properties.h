// SPDX-License-Identifier: GPL-3.0-or-later
// The properties of the stand-in server host (tx_server.cpp), shared with the
// tests that drive it. Each number property keeps the value last written; the
// server answers a query by the property's type, as a real host would. The
// numbers are the public header's, each picked for a type that fits its role.
#pragma once

#include <cstdint>

#include "include/tazu.h"

namespace txprops {

/// long: answered as written
constexpr uint16_t kLong = TAZU_PROP_BAUDRATE;
/// short: keeps the low 16 bits, answered zero-extended
constexpr uint16_t kShort = TAZU_PROP_SERVICE;
/// boolean: any non-zero value is true, answered -1 or 0
constexpr uint16_t kFlag = TAZU_PROP_NEWSFIRST;
/// real: written in hundredths, answered as a float's bits
constexpr uint16_t kReal = TAZU_PROP_STOCKQUOTE;
/// string: answered as a reply string, 0 before any write
constexpr uint16_t kText = TAZU_PROP_USERNAME;
/// string: writes and queries refused while kFlag is false
constexpr uint16_t kGuarded = TAZU_PROP_CAPTURESTRING;
/// long: each write appended to the history
constexpr uint16_t kHistory = TAZU_PROP_PORT;
/// string: each write appended to the history
constexpr uint16_t kHistoryText = TAZU_PROP_PARITY;
/// query: the history, its entries joined by spaces
constexpr uint16_t kHistoryAll = TAZU_PROP_STOPBITS;
/// long: posts WM_SVRCOMPLETE with the value to the client
constexpr uint16_t kMarker = TAZU_PROP_BYTESIZE;
/// served by nobody
constexpr uint16_t kUnknown = TAZU_PROP_SERVERVISIBLE;

}  // namespace txprops
