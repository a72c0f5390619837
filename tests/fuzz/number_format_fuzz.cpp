// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the display format and the numbers that come from the settings
// file (a hand-edited "Options" / "Format", stored rates) and from what is typed
// or pasted into the amount and rate boxes.
//
// The input is split at its first NUL: the part before is a format, the part
// after a number text. Built with -DMONETA_FUZZ=ON (clang's libFuzzer).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/number_format.h"
#include "app/core/number_text.h"

// The user's separators come from win.ini in the program; the fuzzer fixes them.
char DecimalSeparator() {
    return '.';
}
char ThousandSeparator() {
    return ',';
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view format = input.substr(0, nul);
    const std::string_view number = nul == std::string_view::npos ? "" : input.substr(nul + 1);
    const moneta::NumberSeparators seps{'.', ','};

    const double lenient = moneta::LeadingNumber(number, '.');
    const std::optional<double> strict = moneta::StrictNumber(number, seps);
    if (strict && !std::isfinite(*strict)) __builtin_trap();  // stored numbers are finite
    if (strict && !moneta::IsNumberText(number, seps)) __builtin_trap();
    moneta::StoredNumber(number);
    moneta::LeadingInteger(number);
    moneta::NumberText(lenient, '.');
    moneta::Str(lenient);

    // Formats as large as the settings file can hold; huge exponents are left
    // out so that a "0" section does not print a 300-digit number each run.
    if (format.size() > 255) return 0;
    for (double value : {lenient, 0.6345, -1558.0, 0.0, 1e15, 1e-7}) {
        if (!std::isfinite(value) || std::fabs(value) > 1e30) continue;
        moneta::Format(value, format, seps);
    }
    return 0;
}
