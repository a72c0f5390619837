// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/output_format.h"

#include <charconv>
#include <cstdio>

namespace moneta_cli {
namespace {

struct FormatRow {
    const char* keyword;
    OutputFormat format;
};

// Both the keyword lookup and the list of keywords read this table, so a new row reaches both, and
// the order here is the order listed.
constexpr FormatRow kFormats[] = {
    {"text", OutputFormat::kText},
    {"tsv", OutputFormat::kTsv},
    {"csv", OutputFormat::kCsv},
    {"json", OutputFormat::kJson},
};

std::string FieldText(const Field& field) {
    if (const auto* text = std::get_if<std::string>(&field)) return *text;
    if (const auto* whole = std::get_if<long long>(&field)) return std::to_string(*whole);
    // Double is the only alternative left after the two tests above, so this get finds its type; a
    // new alternative in Field needs its own test first.
    return PlainNumber(std::get<double>(field));
}

std::string TsvField(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            // Doubling the backslash keeps the escapes reversible: a real TAB becomes \t, while a
            // backslash followed by the letter t becomes \\t.
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is written twice: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// JSON strings are UTF-8; the settings file's names may be anything, so
// control characters are escaped, valid UTF-8 sequences kept as they are and
// any other byte replaced by U+FFFD.
struct Utf8Lead {
    unsigned char first, last;  ///< the lead bytes of sequences of this length
    size_t length;
    unsigned char valueBits;  ///< the lead byte's share of the code point
    unsigned minimum;         ///< below it the sequence is overlong
};

// Bytes 80 to C1 and F5 to FF fall in no row, so a stray continuation byte or an impossible lead
// counts as invalid.
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80},
    {0xE0, 0xEF, 3, 0x0F, 0x800},
    {0xF0, 0xF4, 4, 0x07, 0x10000},
};

/// The length of the valid UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    for (const Utf8Lead& lead : kUtf8Leads) {
        if (byte(i) < lead.first || byte(i) > lead.last) continue;
        // Must come before the continuation bytes are read, or a sequence cut off by the end of
        // the text would be read past it.
        if (i + lead.length > text.size()) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the lead gives 2, the next byte makes
        // it 0x82 and the last 0x20AC, which is not below 0x800, so the length is 3.
        unsigned code = byte(i) & lead.valueBits;
        for (size_t k = 1; k < lead.length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return 0;
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        // Well-formed bytes can still encode a forbidden value: ED A0 80 gives the surrogate
        // 0xD800, E0 80 80 gives 0, which is overlong, and F4 90 80 80 gives 0x110000, past the
        // last code point.
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        return code >= lead.minimum && code <= 0x10FFFF && !surrogate ? lead.length : 0;
    }
    return 0;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (size_t length = Utf8SequenceLength(text, i)) {
            out.append(text, i, length);
            // The loop's own ++i steps over the last byte of the sequence.
            i += length - 1;
        } else {
            // Only one byte is consumed here, so a sequence cut short after E2 82 yields two
            // replacements, and reading resumes at the very next byte.
            out += "\\ufffd";
        }
    }
    return out + "\"";
}

// Only texts are quoted and escaped; numbers go out bare, so that JSON readers see them as
// numbers.
std::string JsonField(const Field& field) {
    if (const auto* text = std::get_if<std::string>(&field)) return JsonString(*text);
    return FieldText(field);
}

// The header passes through the same quote function as the rows, so a column name is escaped like
// any field. Each line, the last included, ends in lineEnd.
std::string Separated(const MachineTable& table, char separator, const char* lineEnd,
                      std::string (*quote)(const std::string&)) {
    std::string out;
    const auto line = [&](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) out += separator;
            out += quote(fields[i]);
        }
        out += lineEnd;
    };
    line(table.columns);
    for (const std::vector<Field>& row : table.rows) {
        std::vector<std::string> fields;
        for (const Field& field : row) fields.push_back(FieldText(field));
        line(fields);
    }
    return out;
}

std::string Json(const MachineTable& table) {
    std::string out = "[";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        // The comma goes before every object but the first, since JSON allows none after the last.
        out += r ? ",\n  {" : "\n  {";
        const std::vector<Field>& row = table.rows[r];
        // Stops at the shorter of the two lists, so a name without a field, or a field without a
        // name, is left out.
        for (size_t c = 0; c < table.columns.size() && c < row.size(); ++c) {
            if (c) out += ", ";
            out += JsonString(table.columns[c]) + ": " + JsonField(row[c]);
        }
        out += "}";
    }
    // An empty table gives "[]" on a single line.
    return out + (table.rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::optional<OutputFormat> OutputFormatNamed(std::string_view keyword) {
    for (const FormatRow& row : kFormats)
        if (keyword == row.keyword) return row.format;
    return std::nullopt;
}

std::string OutputFormatKeywords() {
    std::string keywords;
    for (const FormatRow& row : kFormats)
        keywords += (keywords.empty() ? "" : "|") + std::string(row.keyword);
    return keywords;
}

std::string RenderMachineTable(const MachineTable& table, OutputFormat format) {
    switch (format) {
        case OutputFormat::kTsv:
            return Separated(table, '\t', "\n", TsvField);
        case OutputFormat::kCsv:
            return Separated(table, ',', "\r\n", CsvField);
        case OutputFormat::kJson:
            return Json(table);
        // Leaves the switch for the empty result below; the text format is not built from a
        // MachineTable here.
        case OutputFormat::kText:
            break;
    }
    return {};
}

std::string PlainNumber(double value) {
    // Fixed notation with the shortest digits that read back exactly; the
    // largest double has 309 digits before the point.
    char buffer[400];
    // Without the fixed format, to_chars may choose an exponent when that is shorter. It ignores
    // the locale, so the decimal sign is a point whatever the user's settings.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return {};
    std::string text(buffer, end);
    // Negative zero, such as 0 divided by a negative number, would otherwise print its sign.
    return text == "-0" ? "0" : text;
}

}  // namespace moneta_cli
