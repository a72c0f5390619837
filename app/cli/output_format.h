// SPDX-License-Identifier: GPL-3.0-or-later
// The formats the table modes print in. `text` is the table for eyes (names,
// the user's number format, dates in words); the machine formats carry ISO
// 4217 codes (empty where a slot has none), ISO 8601 dates and C-locale
// numbers at full precision without padding:
//   tsv   a header line, then a line per row, fields separated by TAB; a TAB,
//         line break or backslash inside a field is written \t, \n, \r or a
//         doubled backslash
//   csv   RFC 4180: a header line, fields quoted when they hold a comma, a
//         quote or a line break, lines ending in CR LF
//   json  an array with one object per row, keyed by the column names
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace moneta_cli {

enum class OutputFormat { kText, kTsv, kCsv, kJson };

/// The format a --format keyword names ("text", "tsv", "csv", "json"), or
/// nullopt for any other text.
std::optional<OutputFormat> OutputFormatNamed(std::string_view keyword);
/// The keywords of every format, separated by '|', in the table's order.
std::string OutputFormatKeywords();

/// One field: a text, a whole number or a number.
using Field = std::variant<std::string, long long, double>;

/// A table for the machine formats: column names and rows of as many fields.
struct MachineTable {
    std::vector<std::string> columns;
    std::vector<std::vector<Field>> rows;
};

/// The table written in format (tsv, csv or json; text gives "").
std::string RenderMachineTable(const MachineTable& table, OutputFormat format);

/// A number in the C locale, without exponent or padding, with the fewest
/// digits that read back as exactly the same double ("0.65", "10701", "-2.5").
std::string PlainNumber(double value);

}  // namespace moneta_cli
