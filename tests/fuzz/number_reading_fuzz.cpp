// SPDX-License-Identifier: GPL-3.0-or-later
// Number text: any text reads as a number, no number or an overflow, never a
// value beyond the range; every number printed reads back as a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/core/number_text.h"
#include "platform/windir.h"

using namespace moneta;

// The user's separators come from win.ini in the program; the fuzzer fixes them.
char DecimalSeparator() {
    return '.';
}
char ThousandSeparator() {
    return ',';
}

namespace {

void CheckReading(const NumberReading& reading) {
    if (!std::isfinite(reading.value)) std::abort();
    if (reading.status != NumberRead::kNumber && reading.value != 0) std::abort();
}

void CheckPrintedReadsBack(double value) {
    if (!std::isfinite(value)) return;
    for (char decimal : {'.', ','}) {
        std::string text = NumberText(value, decimal);
        NumberReading back = ReadStrictNumber(text, {decimal, decimal == '.' ? ',' : '.'});
        if (back.status != NumberRead::kNumber) std::abort();
        if (std::fabs(back.value - value) > std::fabs(value) * 1e-14) std::abort();
    }
    ReadStrictNumber(Str(value), {'.', ','});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char decimal : {'.', ',', ' '}) {
        NumberReading lenient = ReadLeadingNumber(text, decimal);
        CheckReading(lenient);
        NumberReading strict = ReadStrictNumber(text, {decimal, decimal == '.' ? ',' : '.'});
        CheckReading(strict);
        if (strict.status == NumberRead::kNumber) CheckPrintedReadsBack(strict.value);
    }
    LeadingInteger(text);
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        CheckPrintedReadsBack(value);
    }
    return 0;
}
