// SPDX-License-Identifier: GPL-3.0-or-later
// Any captured text as a quote reply of either service, and as a news reply:
// read or refused, never a crash or a read past the text; a quote read always
// gives eight figures that are not negative, headlines are zero-terminated
// within their field. The first byte picks the symbol's length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cis/cis_quote.h"
#include "common/news_reader.h"
#include "delphi/delphi_quote.h"

namespace {

void Check(bool read, const plugin::QuoteFigures& figures) {
    if (!read) return;
    for (float price : figures.price)
        if (!(price >= 0)) abort();
    if (figures.volume < 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t symbolLength = data[0] % 6;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The capture buffer never holds a zero byte: the engine turns each into a blank.
    for (char& c : rest)
        if (c == '\0') c = ' ';
    std::string symbol = plugin::ServiceSymbol(rest.substr(0, symbolLength).c_str());
    if (symbol.empty()) symbol = "XRBP";
    std::string cis = rest, delphi = rest;
    plugin::QuoteFigures figures;
    Check(plugin::ReadCisQuote(cis, symbol, figures), figures);
    Check(plugin::ReadDelphiQuote(delphi, symbol, figures), figures);
    plugin::IsCisUnknownSymbol(rest);
    plugin::IsDelphiUnknownSymbol(rest);
    std::string news = rest;
    for (const tagHEADLINE& item : plugin::ReadHeadlines(news, "Enter choice:"))
        if (!memchr(item.szHeadline, 0, sizeof item.szHeadline)) abort();
    plugin::ReadStory(rest, "Enter choice:");
    return 0;
}
