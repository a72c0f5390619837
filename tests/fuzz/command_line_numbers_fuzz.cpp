// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of moneta's command line come from scripts and users: any text,
// with any decimal sign in the settings, is a number by the one rule or
// refused, and what is taken always reads back as a number.
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/cli/number_argument.h"
#include "app/core/number_text.h"

namespace {

void CheckDecimal(std::string_view text, char decimal, moneta_cli::Sign sign) {
    const std::optional<std::string> plain = moneta_cli::DecimalArgument(text, decimal, sign);
    if (!plain) return;
    if (plain->size() != text.size()) std::abort();
    bool digit = false;
    int points = 0;
    for (size_t i = 0; i < plain->size(); ++i) {
        const char c = (*plain)[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.') {
            ++points;
        } else if (c != '-' || i != 0 || sign != moneta_cli::Sign::kMinusAllowed) {
            std::abort();
        }
    }
    if (!digit || points > 1) std::abort();
    const moneta::NumberReading reading = moneta::ReadStrictNumber(*plain, {'.', ','});
    if (reading.status == moneta::NumberRead::kNoNumber) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char decimal = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckDecimal(text, decimal, moneta_cli::Sign::kNone);
    CheckDecimal(text, decimal, moneta_cli::Sign::kMinusAllowed);
    if (const std::optional<int> whole = moneta_cli::WholeArgument(text, 1, 3600)) {
        if (*whole < 1 || *whole > 3600 || text.find_first_not_of("0123456789") != text.npos)
            std::abort();
    }
    return 0;
}
