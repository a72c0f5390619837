// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a MicroQuote reply: after the echo of the request, a header and one
// line for the symbol, its columns two or more blanks apart:
//
//   Symbol    Last       Close      Open       High       Low        Bid        Ask        Volume
//   XRBP      155.00     154 7/8    155        155 1/4    154 1/2    154 7/8    155 1/8    12500
#pragma once

#include <string>

#include "quote_figures.h"

namespace plugin {

/// Reads the figures of `symbol` (upper case) from `text`, which it changes
/// (upper case). True only when the symbol's line holds all eight figures.
bool ReadCisQuote(std::string& text, const std::string& symbol, QuoteFigures& figures);

/// True when `text` is the service's answer for a symbol it does not know.
bool IsCisUnknownSymbol(const std::string& text);

}  // namespace plugin
