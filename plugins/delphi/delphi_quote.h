// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a DELPHI Business Quotes reply: after the echo of the request, a line
// "Symbol: XRBP" and one line a figure, a label and its value:
//
//   Symbol: XRBP
//     Last      155.00
//     Close     154 7/8
//     ...
//     Volume    12500
#pragma once

#include <string>

#include "quote_figures.h"

namespace plugin {

/// Reads the figures of `symbol` (upper case) from `text`, which it changes
/// (upper case). True only when all eight labels follow the symbol's line, each once.
bool ReadDelphiQuote(std::string& text, const std::string& symbol, QuoteFigures& figures);

/// True when `text` is the service's answer for a symbol it does not know.
bool IsDelphiUnknownSymbol(const std::string& text);

}  // namespace plugin
