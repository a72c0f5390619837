// SPDX-License-Identifier: GPL-3.0-or-later
// Quote field parsing: white space, whole numbers, fractions, prices and volumes.
#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "engine/parsers.h"

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Where a walk up to a delimiter stopped, and how far it went.
struct Cut {
    size_t length = 0;
    bool delimited = false;  ///< stopped by the delimiter or a carriage return
};

/// Walks up to c, a carriage return or the end of the text. Copies at most
/// fieldSize - 1 of the characters passed into field (when not null) and ends it.
Cut CutToken(const char* text, char c, char* field, size_t fieldSize) {
    Cut cut;
    while (text[cut.length] != '\0' && text[cut.length] != c && text[cut.length] != '\r')
        ++cut.length;
    cut.delimited = text[cut.length] != '\0';
    if (field && fieldSize > 0) {
        const size_t copied = cut.length < fieldSize - 1 ? cut.length : fieldSize - 1;
        std::memcpy(field, text, copied);
        field[copied] = '\0';
    }
    return cut;
}

/// The leading decimal number of a field (white space, one sign, digits, decimal
/// point, exponent), read the same whatever the process's locale; 0 when there is
/// none. Rounded to single precision; beyond a float's range it is infinite.
float FieldValue(const char* field) {
    // White space before the number is passed over as the C conversion does: a
    // fraction read from just after a whole part starts with the blank between them.
    while (IsWhite(*field) || *field == '\v' || *field == '\f') ++field;
    const char* begin = field + (*field == '+');
    const char* digits = begin + (*field == '-');
    if (!IsDigit(*digits) && *digits != '.') return 0.0f;  // no "inf", "nan" or a second sign
    double value = 0.0;
    const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), value);
    if (error == std::errc::result_out_of_range) {
        // Too large, or too small to be anything but zero.
        static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
        value = cLocale ? strtod_l(begin, nullptr, cLocale) : 0.0;
    }
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<float>::infinity(), value);
    return static_cast<float>(value);
}

/// Reads numerator/denominator at text. The denominator ends at a blank or a
/// carriage return, or also at the end of the text when endOk. Stores the quotient
/// or kNoFraction and returns the characters examined.
size_t ReadFraction(const char* text, float* value, bool endOk) {
    char numerator[kFractionField + 1];
    char denominator[kFractionField + 1];
    const Cut top = CutToken(text, '/', numerator, sizeof numerator);
    if (!top.delimited) {
        *value = kNoFraction;
        return top.length + 1;
    }
    const Cut bottom = CutToken(text + top.length + 1, ' ', denominator, sizeof denominator);
    const size_t examined = top.length + bottom.length + 1;
    const float divisor = FieldValue(denominator);
    if ((!bottom.delimited && !endOk) || divisor == 0.0f || std::isnan(divisor)) {
        *value = kNoFraction;
        return examined;
    }
    *value = FieldValue(numerator) / divisor;
    return examined;
}

/// Reads the number at text up to a blank, a carriage return or the end, and
/// returns its length; the position after it is the character that ended it.
size_t ReadWhole(const char* text, float* value) {
    char field[kNumberField + 1];
    const Cut cut = CutToken(text, ' ', field, sizeof field);
    *value = FieldValue(field);
    return cut.length;
}

/// Whether a mixed price's fraction starts at text: digits up to a slash.
bool StartsFraction(char* text) {
    return IsDigit(*text) && IsFrac(text);
}

template <typename T>
void Store(T* where, T value) {
    if (where) *where = value;
}

}  // namespace

char* SkipBlanks(char* szQuote) {
    if (!szQuote) return nullptr;
    while (IsWhite(*szQuote)) ++szQuote;
    return szQuote;
}

uint16_t IsInt(char* szQuote) {
    char* p = SkipBlanks(szQuote);
    if (!p || !IsDigit(*p)) return 0;
    while (IsDigit(*p)) ++p;
    return IsWhite(*p) ? 1 : 0;
}

uint16_t IsFrac(char* szQuote) {
    char* p = SkipBlanks(szQuote);
    if (!p) return 0;
    while (IsDigit(*p)) ++p;
    return *p == '/' ? 1 : 0;
}

char* SkipFirstSym(char* szQuote, char* szSym) {
    if (!szQuote || !szSym || !*szSym) return nullptr;
    for (char* text : {szQuote, szSym})
        for (char* p = text; *p; ++p)
            if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    char* first = std::strstr(szQuote, szSym);
    if (!first) return nullptr;
    return std::strstr(first + std::strlen(szSym), szSym);
}

uint16_t GetTil(char* szQuote, char c, char* szGot, uint16_t* pw) {
    if (!szQuote) {
        Store(pw, uint16_t(0));
        if (szGot) *szGot = '\0';
        return 0;
    }
    const Cut cut = CutToken(szQuote, c, nullptr, 0);
    if (szGot) {
        std::memcpy(szGot, szQuote, cut.length);
        szGot[cut.length] = '\0';
    }
    Store(pw, uint16_t(cut.length));
    return cut.delimited ? 1 : 0;
}

uint16_t CountItems(char* szQuote, uint16_t* pw) {
    uint16_t count = 0;
    for (char* p = szQuote; p && *p && *p != '\r';) {
        if (p[0] == ' ' && p[1] == ' ') {
            ++count;
            p = SkipBlanks(p);
            if (*p) ++p;  // never past the text's end
        } else {
            ++p;
        }
    }
    Store(pw, count);
    return 1;
}

uint16_t GetFrac(char* szQuote, float* pf) {
    if (!szQuote) {
        Store(pf, kNoFraction);
        return 0;
    }
    float value;
    const size_t examined = ReadFraction(szQuote, &value, false);
    Store(pf, value);
    return uint16_t(examined);
}

uint16_t GetInt(char* szQuote, float* pi) {
    char* start = SkipBlanks(szQuote);
    if (!start) return 0;
    char field[kNumberField + 1];
    const Cut cut = CutToken(start, ' ', field, sizeof field);
    if (!cut.delimited) return 0;
    Store(pi, FieldValue(field));
    return uint16_t(size_t(start - szQuote) + cut.length);
}

char* GetQuoteLong(char* szQuote, int32_t* plVal) {
    char* start = SkipBlanks(szQuote);
    if (!start || !IsDigit(*start)) return nullptr;
    char* end = start;
    while (*end && !IsWhite(*end)) ++end;
    char field[kNumberField + 1];
    const size_t length = size_t(end - start) < kNumberField ? size_t(end - start) : kNumberField;
    std::memcpy(field, start, length);
    int32_t value = 0;
    std::from_chars(field, field + length, value);  // 9 digits always fit
    Store(plVal, value);
    return end;
}

char* GetQuoteVal(char* szQuote, float* pfVal) {
    char* start = SkipBlanks(szQuote);
    if (!start || !IsDigit(*start)) return nullptr;
    float value;
    if (IsFrac(start)) {
        char* end = start + ReadFraction(start, &value, true);
        Store(pfVal, value);
        return end;
    }
    // A whole part; a fraction follows only after exactly one blank. A whole part
    // that ends the line or the text stands alone, so the walk never leaves it.
    char* end = start + ReadWhole(start, &value);
    float fraction = 0.0f;
    if (*end == ' ' && StartsFraction(end + 1)) {
        const size_t examined = ReadFraction(end + 1, &fraction, true);
        if (fraction == kNoFraction)
            fraction = 0.0f;
        else
            end += 1 + examined;
    }
    Store(pfVal, value + fraction);
    return end;
}
