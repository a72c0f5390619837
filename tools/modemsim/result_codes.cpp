// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/result_codes.h"

#include <utility>

namespace modemsim {

namespace {

// The extended CONNECT codes most Hayes-compatible modems use.
const std::pair<uint32_t, unsigned> kConnectNumbers[] = {
    {300, 1},    {1200, 5},   {2400, 10},  {4800, 11},  {7200, 13},  {9600, 12},
    {12000, 14}, {14400, 15}, {19200, 16}, {38400, 17}, {57600, 18}, {115200, 19},
};

}  // namespace

const char* ResultWord(Result result) {
    switch (result) {
        case Result::Ok:
            return "OK";
        case Result::Connect:
            return "CONNECT";
        case Result::NoCarrier:
            return "NO CARRIER";
        case Result::Error:
            return "ERROR";
        case Result::NoDialtone:
            return "NO DIALTONE";
        case Result::Busy:
            return "BUSY";
        case Result::NoAnswer:
            return "NO ANSWER";
    }
    return "ERROR";
}

// A rate outside the table gets the plain CONNECT number: 2400 gives 10, 2401 gives 1.
unsigned ConnectNumber(uint32_t rate) {
    for (const auto& [knownRate, number] : kConnectNumbers)
        if (knownRate == rate) return number;
    return 1;
}

// The rate counts only for Connect. At 2400 the text is "CONNECT 2400" or "10"; at rate 0 it is
// "CONNECT" or "1". Other results use their enum value as the number, so Busy is "7", and the
// enumerators must keep their Hayes values.
std::string FormatResult(Result result, const ResultStyle& style, uint32_t rate) {
    bool withRate = result == Result::Connect && rate != 0;
    std::string text;
    if (!style.verbose) {
        text = std::to_string(withRate ? ConnectNumber(rate) : static_cast<unsigned>(result));
    } else {
        text = ResultWord(result);
        if (withRate) text += " " + std::to_string(rate);
    }
    return FormatInformation(text, style);
}

// Quiet is tested here for results and information texts alike, and it overrides verbose. With
// verbose off, "10" goes out as "10" and one CR, with nothing before it.
std::string FormatInformation(const std::string& text, const ResultStyle& style) {
    if (style.quiet) return {};
    return style.verbose ? "\r\n" + text + "\r\n" : text + "\r";
}

}  // namespace modemsim
