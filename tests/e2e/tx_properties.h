// The properties of the stand-in server host (tx_server.cpp), shared with the
// tests that drive it. Each number property keeps the value last written; the
// server answers a query by the property's type, as a real host would.
#pragma once

#include <cstdint>

namespace txprops {

constexpr uint16_t kLong = 21;         ///< long: answered as written
constexpr uint16_t kShort = 22;        ///< short: keeps the low 16 bits, answered zero-extended
constexpr uint16_t kFlag = 30;         ///< boolean: any non-zero value is true, answered -1 or 0
constexpr uint16_t kReal = 24;         ///< real: written in hundredths, answered as a float's bits
constexpr uint16_t kText = 11;         ///< string: answered as a reply string, 0 before any write
constexpr uint16_t kGuarded = 20;      ///< string: writes and queries refused while kFlag is false
constexpr uint16_t kHistory = 40;      ///< long: each write appended to the history
constexpr uint16_t kHistoryText = 41;  ///< string: each write appended to the history
constexpr uint16_t kHistoryAll = 42;   ///< query: the history, its entries joined by spaces
constexpr uint16_t kMarker = 43;       ///< long: posts WM_SVRCOMPLETE with the value to the client
constexpr uint16_t kUnknown = 77;      ///< served by nobody

}  // namespace txprops
