// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/number_format.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/core/decimal_digits.h"
#include "app/core/number_text.h"
#include "platform/windir.h"

namespace moneta {

namespace {

// One element of a format section.
struct FormatToken {
    // The role of a comma, grouping or scaling, depends on what follows it and is settled in
    // MeasureIntegerPart, not here.
    enum Kind { kZero, kHash, kPoint, kComma, kPercent, kLiteral, kExponent } kind;
    std::string text;  // for kLiteral; for kExponent "E+", "E-", "e+" or "e-"
};

// A section parsed into the facts the output needs.
struct ParsedSection {
    // In the order they are written out; exponentAt is an index into this list, so it must not
    // change after Parse.
    std::vector<FormatToken> tokens;
    int intPlaces = 0;      // digit places before the point
    int intRequired = 0;    // places from the first '0' before the point to the point
    int fracPlaces = 0;     // digit places after the point
    int fracRequired = 0;   // places up to the last '0' after the point
    bool grouping = false;  // a comma between digit places of the integer part
    int scaleCommas = 0;    // commas after the last integer place: each divides by 1000
    // Counts each unquoted '%' wherever it stands, even after the exponent.
    int percents = 0;
    int exponentAt = -1;       // index of the exponent token, -1 when the form is plain
    int exponentRequired = 0;  // '0' places after the exponent: its least number of digits
};

bool IsPlace(const FormatToken& t) {
    return t.kind == FormatToken::kZero || t.kind == FormatToken::kHash;
}

// Joins neighbouring literal characters into one token, so three plain letters in a row make a
// single kLiteral.
void AddLiteral(std::vector<FormatToken>& tokens, std::string_view text) {
    if (!tokens.empty() && tokens.back().kind == FormatToken::kLiteral) {
        tokens.back().text += text;
    } else {
        tokens.push_back({FormatToken::kLiteral, std::string(text)});
    }
}

// No format is refused: a character without a meaning of its own, or one whose meaning is already
// used up, such as a second point, becomes a literal.
std::vector<FormatToken> Tokenize(std::string_view section) {
    std::vector<FormatToken> tokens;
    bool seenPoint = false;
    bool seenExponent = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        const bool exponentSign =
            i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-');
        // An 'E' counts as an exponent only with a sign right after it and only once; otherwise it
        // is an ordinary letter. The sign is consumed together with it.
        if ((c == 'E' || c == 'e') && exponentSign && !seenExponent) {
            seenExponent = true;
            tokens.push_back({FormatToken::kExponent, std::string(section.substr(i, 2))});
            ++i;
        } else if (c == '\\') {
            // The escaped character is taken as a literal whatever it is; a backslash at the very
            // end has nothing to escape and is dropped.
            if (i + 1 < section.size()) AddLiteral(tokens, section.substr(++i, 1));
        } else if (c == '"') {
            size_t end = section.find('"', i + 1);
            // A quote that is never closed runs to the end of the section.
            if (end == std::string_view::npos) end = section.size();
            AddLiteral(tokens, section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0') {
            tokens.push_back({FormatToken::kZero, {}});
        } else if (c == '#') {
            tokens.push_back({FormatToken::kHash, {}});
        } else if (c == '.' && !seenPoint && !seenExponent) {
            seenPoint = true;
            tokens.push_back({FormatToken::kPoint, {}});
        } else if (c == ',') {
            tokens.push_back({FormatToken::kComma, {}});
        } else if (c == '%') {
            tokens.push_back({FormatToken::kPercent, {}});
        } else {
            AddLiteral(tokens, section.substr(i, 1));
        }
    }
    return tokens;
}

// Tells grouping commas from scaling ones by what follows: a comma with a later place before the
// point groups, one after the last place scales, and one before the first place does nothing. In
// "#,##0,," there are 4 places, 1 of them required, grouping is on and scaleCommas is 2.
void MeasureIntegerPart(ParsedSection& s, size_t pointAt) {
    int firstZero = -1;
    bool placeSeen = false;
    int commasSincePlace = 0;
    for (size_t i = 0; i < pointAt; ++i) {
        const FormatToken& t = s.tokens[i];
        if (IsPlace(t)) {
            if (t.kind == FormatToken::kZero && firstZero < 0) firstZero = s.intPlaces;
            // Another place follows the pending commas, so they were for grouping; the count
            // restarts and only commas after the last place survive to become scaleCommas.
            if (commasSincePlace > 0) s.grouping = true;
            commasSincePlace = 0;
            placeSeen = true;
            ++s.intPlaces;
        } else if (t.kind == FormatToken::kComma && placeSeen) {
            ++commasSincePlace;
        }
    }
    s.scaleCommas = commasSincePlace;
    // Every place from the first '0' on is required, even a '#': "0##" requires 3 digits, "##0"
    // only 1.
    s.intRequired = firstZero < 0 ? 0 : s.intPlaces - firstZero;
}

void MeasureFractionPart(ParsedSection& s, size_t pointAt, size_t fractionEnd) {
    for (size_t i = pointAt + 1; i < fractionEnd; ++i) {
        if (!IsPlace(s.tokens[i])) continue;
        ++s.fracPlaces;
        // Overwritten at each '0', so it ends at the last one: "0.0#0#" has 4 fraction places, 3
        // of them required.
        if (s.tokens[i].kind == FormatToken::kZero) s.fracRequired = s.fracPlaces;
    }
}

ParsedSection Parse(std::string_view section) {
    ParsedSection s;
    s.tokens = Tokenize(section);
    // The size of the list stands for "not found", for the point and the exponent alike.
    size_t pointAt = s.tokens.size();
    size_t mantissaEnd = s.tokens.size();
    for (size_t i = 0; i < s.tokens.size(); ++i) {
        if (s.tokens[i].kind == FormatToken::kPoint) pointAt = i;
        if (s.tokens[i].kind == FormatToken::kPercent) ++s.percents;
        if (s.tokens[i].kind == FormatToken::kExponent) mantissaEnd = i;
    }
    if (mantissaEnd < s.tokens.size()) {
        s.exponentAt = static_cast<int>(mantissaEnd);
        for (size_t i = mantissaEnd + 1; i < s.tokens.size(); ++i)
            if (s.tokens[i].kind == FormatToken::kZero) ++s.exponentRequired;
    }
    // Without a point the integer part ends at the exponent, or at the end of the section, so that
    // the exponent's zeros are not counted as integer places.
    if (pointAt > mantissaEnd) pointAt = mantissaEnd;
    MeasureIntegerPart(s, pointAt);
    if (pointAt < mantissaEnd) MeasureFractionPart(s, pointAt, mantissaEnd);
    return s;
}

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // Inside quotes a backslash is an ordinary character, as it is in Tokenize, so both agree
        // on where a quoted text ends.
        if (format[i] == '\\' && !quoted) {
            ++i;
        } else if (format[i] == '"') {
            quoted = !quoted;
        } else if (format[i] == ';' && !quoted) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // The remainder is added even when empty, so the list has at least one section and
    // ChooseSection can rely on sections[0].
    sections.push_back(format.substr(start));
    return sections;
}

// Writes the integer digits into the places, extra digits at the first place,
// a thousands character after every digit that ends a group of three.
class IntegerWriter {
  public:
    // Keeps a reference to digits, so that string must outlive the writer.
    IntegerWriter(const std::string& digits, int places, bool grouping, char thousand)
        : digits_(digits), places_(places), grouping_(grouping), thousand_(thousand) {}

    // Called once per integer place, from left to right. The digits are aligned to the right: "5"
    // in 3 places writes nothing at the first two calls and '5' at the third. "12345" in 3 places
    // has 2 digits too many, so the first call writes "123" and the next two '4' and '5'.
    void Place(std::string& out) {
        int len = static_cast<int>(digits_.size());
        int first = place_ - (places_ - len);
        if (place_ == 0) {
            for (int i = 0; i < first; ++i) Digit(out, i);
        }
        if (first >= 0) Digit(out, first);
        ++place_;
    }

  private:
    void Digit(std::string& out, int i) {
        out += digits_[i];
        // The number of digits still to come decides on the separator: in "1234567" there are 6
        // after the '1' and 3 after the '4', giving 1,234,567 with a comma as the thousands
        // character.
        int after = static_cast<int>(digits_.size()) - 1 - i;
        if (grouping_ && after > 0 && after % 3 == 0) out += thousand_;
    }

    const std::string& digits_;
    int places_;
    bool grouping_;
    char thousand_;
    int place_ = 0;
};

// True for an empty string too, which is what a section without fraction places gives.
bool AllZero(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

// The value as the section shows it: each '%' multiplies by 100, each scaling
// comma divides by 1000. Beyond the range of numbers there is nothing to show.
std::optional<double> ShownMagnitude(const ParsedSection& s, double value) {
    double magnitude = std::fabs(value);
    if (magnitude == 0) return 0.0;
    // Both scalings are netted into one power of ten: one '%' and one scaling comma give 2 - 3 =
    // -1, so 50 is shown as 5.
    long long power = 2LL * s.percents - 3LL * s.scaleCommas;
    // In steps, so that a huge power of ten does not overflow before the value counts.
    constexpr long long kStep = 300;
    for (; power > kStep && std::isfinite(magnitude); power -= kStep) magnitude *= 1e300;
    for (; power < -kStep && magnitude > 0; power += kStep) magnitude /= 1e300;
    double scale = std::pow(10.0, static_cast<double>(power < 0 ? -power : power));
    // Divides by a positive power rather than multiplying by a negative one, because small
    // positive powers of ten are exact in a double and 0.001 is not.
    magnitude = power < 0 ? magnitude / scale : magnitude * scale;
    if (!std::isfinite(magnitude)) return std::nullopt;
    return magnitude;
}

// The digits a scientific section shows: the mantissa's integer and fraction
// digits (rounded to the places there are) and the power of ten that goes with them.
struct ScientificDigits {
    DecimalDigits mantissa;
    int exponent = 0;
};

// For 12345, "0.00E+0" gives the mantissa 1.23 with exponent 4, while "00.0E+0" requires two
// digits before the point and gives 12.3 with exponent 3.
ScientificDigits SplitScientific(double magnitude, const ParsedSection& s) {
    // One digit before the point, or as many as the format requires there.
    const int intDigits = std::max(1, s.intRequired);
    ShortestDigits shortest =
        Shortest(magnitude, std::min(intDigits + s.fracPlaces, kShownSignificantDigits));
    ScientificDigits out;
    std::string digits = shortest.digits;
    // Fewer digits than places can come back, for a short number or because of the cap on
    // significant digits; the zeros fill the places and keep both substr calls within the string.
    if (digits.size() < static_cast<size_t>(intDigits + s.fracPlaces))
        digits.append(intDigits + s.fracPlaces - digits.size(), '0');
    out.exponent = shortest.digits == "0" ? 0 : shortest.exponent - (intDigits - 1);
    out.mantissa.integer = digits.substr(0, intDigits);
    out.mantissa.fraction = digits.substr(intDigits, s.fracPlaces);
    return out;
}

// The required count is a minimum: 5 with two places gives "05", 123 still gives "123". The sign
// is written by Render.
std::string ExponentDigits(int exponent, int required) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < std::max(1, required))
        digits.insert(0, std::max(1, required) - digits.size(), '0');
    return digits;
}

std::string Render(const ParsedSection& s, double magnitude, bool showMinus,
                   const NumberSeparators& seps) {
    const bool scientific = s.exponentAt >= 0;
    ScientificDigits sci;
    if (scientific) sci = SplitScientific(magnitude, s);
    DecimalDigits d = scientific ? sci.mantissa : RoundedDigits(magnitude, s.fracPlaces);
    // A lone zero is dropped and put back only where the format requires it: 0.5 is ".50" in
    // "#.00" and "0.50" in "0.00".
    std::string intDigits = d.integer == "0" ? std::string() : d.integer;
    if (static_cast<int>(intDigits.size()) < s.intRequired) {
        intDigits.insert(0, s.intRequired - intDigits.size(), '0');
    }
    std::string frac = d.fraction;
    while (static_cast<int>(frac.size()) > s.fracRequired && frac.back() == '0') frac.pop_back();

    std::string out;
    // Tested on the rounded digits, so that -0.004 in "0.00" shows "0.00" and not a negative zero.
    if (showMinus && !(AllZero(d.integer) && AllZero(d.fraction))) out += '-';
    IntegerWriter integer(intDigits, s.intPlaces, s.grouping && !scientific, seps.cThousand);
    bool inFraction = false;
    bool inExponent = false;
    size_t fracPlace = 0;
    for (const FormatToken& t : s.tokens) {
        if (inExponent && IsPlace(t)) continue;  // the exponent's digits came with its sign
        switch (t.kind) {
            case FormatToken::kExponent:
                out += t.text[0];
                // A minus is written for either form, a plus only for "E+".
                if (sci.exponent < 0)
                    out += '-';
                else if (t.text[1] == '+')
                    out += '+';
                out += ExponentDigits(sci.exponent, s.exponentRequired);
                inExponent = true;
                break;
            case FormatToken::kLiteral:
                out += t.text;
                break;
            case FormatToken::kPercent:
                out += '%';
                break;
            case FormatToken::kComma:
                break;
            case FormatToken::kPoint:
                // With no place before the point nothing else would write the integer digits: 12.5
                // in ".00" gives "12.50".
                if (s.intPlaces == 0) out += intDigits;
                // Written even when the fraction was trimmed to nothing, so 3 in "0.##" gives "3"
                // with the decimal character after it.
                out += seps.cDecimal;
                inFraction = true;
                break;
            case FormatToken::kZero:
            case FormatToken::kHash:
                if (!inFraction) {
                    integer.Place(out);
                } else if (fracPlace < frac.size()) {
                    out += frac[fracPlace++];
                }
                break;
        }
    }
    return out;
}

// The section that shows value, and whether a '-' goes in front.
ParsedSection ChooseSection(double value, std::string_view format, bool& showMinus) {
    // The sections are for positive, negative and zero values; further ones are ignored. An empty
    // or absent section falls back to the first.
    std::vector<std::string_view> sections = SplitSections(format);
    std::string_view chosen = sections[0];
    showMinus = value < 0;
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        chosen = sections[1];
        // A negative section shows the sign in its own way, for example with brackets: -5 in
        // "0;(0)" gives "(5)".
        showMinus = false;
    } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
        chosen = sections[2];
    }
    return Parse(chosen);
}

}  // namespace

NumberSeparators UserSeparators() {
    return {DecimalSeparator(), ThousandSeparator()};
}

// Takes the same steps as Format up to the scaling, so it is true exactly when Format would show a
// finite value as infinity.
bool FormatOverflows(double value, std::string_view format) {
    if (format.empty() || !std::isfinite(value)) return false;
    bool showMinus = false;
    return !ShownMagnitude(ChooseSection(value, format, showMinus), value);
}

std::string Format(double value, std::string_view format, const NumberSeparators& seps) {
    // Infinity and NaN stop here, so the code that works with digits only sees finite numbers.
    if (format.empty() || !std::isfinite(value)) return NumberText(value, seps.cDecimal);
    bool showMinus = false;
    ParsedSection section = ChooseSection(value, format, showMinus);
    std::optional<double> magnitude = ShownMagnitude(section, value);
    // Scaling went beyond the range of a double; the text for infinity keeps the sign of the
    // value.
    if (!magnitude) return NumberText(value < 0 ? -HUGE_VAL : HUGE_VAL, seps.cDecimal);
    return Render(section, *magnitude, showMinus, seps);
}

std::string Format(double value, std::string_view format) {
    return Format(value, format, UserSeparators());
}

}  // namespace moneta
