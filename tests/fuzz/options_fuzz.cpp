// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: text the user may have edited by hand into the settings file
// ("Options" / "Format", "Default Value", a typed currency name) and the text
// extraction of the help pages. Nothing may crash, and the rules must hold:
// a switched format always has the standard shape and shows the switch set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core/custom_currency.h"
#include "app/core/help_pages.h"
#include "app/core/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool on = size > 0 && (data[0] & 1);
    const std::string leading = moneta::WithLeadingZero(text, on);
    if (leading.size() != 18 || moneta::ShowsLeadingZero(leading) != on) std::abort();
    const std::string trailing = moneta::WithTrailingZeros(text, on);
    if (trailing.size() != 18 || moneta::ShowsTrailingZeros(trailing) != on) std::abort();
    (void)moneta::DefaultAmountFromSetting(text);
    (void)moneta::TrimBlanks(text);
    (void)moneta::CheckUserName(text);
    const std::string page = moneta::HelpPageText(text);
    if (page.size() > text.size() + 1) std::abort();
    return 0;
}
