// SPDX-License-Identifier: GPL-3.0-or-later
// Hayes result codes and how they are framed on the line.
#pragma once

#include <cstdint>
#include <string>

namespace modemsim {

/// The result codes with their Hayes numbers (V0 form).
enum class Result : uint8_t {
    Ok = 0,
    Connect = 1,
    NoCarrier = 3,
    Error = 4,
    NoDialtone = 6,
    Busy = 7,
    NoAnswer = 8,
};

/// How results are written: V1 words or V0 numbers, and Q1 for none at all.
struct ResultStyle {
    bool verbose = true;
    bool quiet = false;
};

/// The word of a result, e.g. "NO CARRIER".
const char* ResultWord(Result result);

/// The V0 number of CONNECT at `rate` bits per second: the extended code of the
/// usual rates (1200 -> 5, 2400 -> 10, 9600 -> 12, 14400 -> 15, ...), else 1.
unsigned ConnectNumber(uint32_t rate);

/// The bytes the modem sends for `result`: CR LF word CR LF in V1 form, the number
/// and CR in V0 form, nothing in Q1. A CONNECT with a non-zero rate carries it
/// ("CONNECT 2400", or its extended number).
std::string FormatResult(Result result, const ResultStyle& style, uint32_t rate = 0);

/// The bytes of an information text (a register's value): framed like a result.
std::string FormatInformation(const std::string& text, const ResultStyle& style);

}  // namespace modemsim
