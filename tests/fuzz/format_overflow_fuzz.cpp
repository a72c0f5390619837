// SPDX-License-Identifier: GPL-3.0-or-later
// Number formats: any format string with any value gives text without a crash;
// a value the format cannot show is reported, never turned into stray letters.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/core/number_format.h"
#include "platform/windir.h"

using namespace moneta;

// The user's separators come from win.ini in the program; the fuzzer fixes them.
char DecimalSeparator() {
    return '.';
}
char ThousandSeparator() {
    return ',';
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double)) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    std::string_view format(reinterpret_cast<const char*>(data) + sizeof value,
                            size - sizeof value);
    if (format.size() > 64) format = format.substr(0, 64);  // digit places multiply the work
    std::string text = Format(value, format, {'.', ','});
    bool overflows = FormatOverflows(value, format);
    if (overflows && text.find("Infinity") == std::string::npos) std::abort();
    // Digits that come from the value are digits: an overflow never shows as letters.
    if (!overflows && std::isfinite(value) && format.find_first_of("0#") != std::string::npos &&
        format.find_first_of("\"\\abcdfghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
            std::string_view::npos &&
        text.find_first_of("abcdfghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
            std::string::npos)
        std::abort();
    return 0;
}
