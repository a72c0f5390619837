// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/reference_history.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace moneta {

namespace {

// Turns the text of a rate history, CSV or XML, into days of rates, or into one message at the
// first fault found. ParseReferenceHistoryTable picks the reader by the first character that is no
// blank: XML goes through ParseReferenceRateDays and TableOf, anything else through CsvTable, and
// both results meet the same final checks. The table stores each currency code once and refers to
// it by index; ParseReferenceHistory and ParseReferenceHistoryCsv expand it with DaysOf into one
// map per day.
constexpr std::string_view kNotQuoted = "N/A";
// Longer fields are no rate of the bank's (its rates have at most a dozen digits).
constexpr size_t kMaxFieldLength = 32;

// The next line of text from pos (without its CR LF or LF); pos moves past it.
std::string_view NextLine(std::string_view text, size_t& pos) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // After a last line without LF this is one past the end of the text, so callers must test pos
    // < text.size() before calling again.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The fields of a line; one trailing empty field (the comma every line ends in) dropped.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    // The caller's vector is emptied but keeps its capacity, so one buffer serves every line. The
    // fields are views into the line and live only as long as the text behind it.
    fields.clear();
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // "2024-01-02,1.09," splits into three fields and keeps two. Only one empty field goes, and a
    // lone empty field stays, so the result always has at least one entry.
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
}

bool IsCurrencyCode(std::string_view code) {
    if (code.size() != 3) return false;
    for (char c : code)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// A rate as the bank writes it: decimal digits with at most one point, no
// sign, no exponent; finite and above zero.
std::optional<double> PlainRate(std::string_view text) {
    if (text.empty() || text.size() > kMaxFieldLength) return std::nullopt;
    int points = 0;
    int digits = 0;
    // from_chars alone would also take "-1", "1e3" or "inf", so the characters are checked first.
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    // The digit count rules out a lone ".", which has one point and nothing to convert.
    if (points > 1 || digits == 0) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A conversion that stops before the end of the field is refused too, so no rate is read from
    // just a prefix.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

bool IsIsoDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {};
    const std::pair<size_t, size_t> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        std::string_view part = text.substr(spans[i].first, spans[i].second);
        for (char c : part)
            if (c < '0' || c > '9') return false;
        // The result needs no check: the span holds two to four digits, which always fit an int.
        std::from_chars(part.data(), part.data() + part.size(), parts[i]);
    }
    // The calendar check knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does
    // not.
    const std::chrono::year_month_day day{std::chrono::year(parts[0]),
                                          std::chrono::month(static_cast<unsigned>(parts[1])),
                                          std::chrono::day(static_cast<unsigned>(parts[2]))};
    return day.ok() && parts[0] >= 1;
}

std::string Quoted(std::string_view text) {
    // The cut at 40 keeps a very long field from filling the message.
    return "\"" + std::string(text.substr(0, 40)) + "\"";
}

std::string AtLine(size_t line) {
    return "line " + std::to_string(line) + " of the history file";
}

// The header's currency codes, or a message.
std::variant<std::vector<std::string>, std::string> HeaderCodes(
    const std::vector<std::string_view>& fields) {
    if (fields.empty() || fields.front() != "Date")
        return std::string(
            "The file is no reference-rate history: its first line does not start with \"Date\".");
    std::vector<std::string> codes;
    std::set<std::string_view> seen;
    for (size_t i = 1; i < fields.size(); ++i) {
        if (!IsCurrencyCode(fields[i]))
            return "The history file's first line names a currency " + Quoted(fields[i]) +
                   " that is no currency code.";
        // A repeated code would give one currency two columns, and DaysOf could keep only one of
        // the two rates. The views in seen point into the file's text, which outlives this call.
        if (!seen.insert(fields[i]).second)
            return "The history file's first line names " + std::string(fields[i]) + " twice.";
        codes.emplace_back(fields[i]);
    }
    if (codes.empty()) return std::string("The history file names no currency.");
    return codes;
}

// The CSV shape into a table.
std::variant<ReferenceRateTable, std::string> CsvTable(std::string_view text) {
    size_t pos = 0;
    std::vector<std::string_view> fields;
    std::string_view header;
    size_t lineNumber = 0;
    // Blank lines before the header are skipped but counted, so the line numbers in messages match
    // the file.
    while (pos < text.size() && header.empty()) {
        header = NextLine(text, pos);
        ++lineNumber;
    }
    // The mark must go before the split, or the first field would not equal "Date".
    if (header.size() >= 3 && header.substr(0, 3) == "\xEF\xBB\xBF") header.remove_prefix(3);
    SplitFields(header, fields);
    auto codes = HeaderCodes(fields);
    if (auto* error = std::get_if<std::string>(&codes)) return *error;
    ReferenceRateTable table;
    table.codes = std::move(std::get<std::vector<std::string>>(codes));
    // One more than the codes, for the date column: "Date,USD,JPY," gives two codes and three
    // columns.
    const size_t columns = table.codes.size() + 1;
    while (pos < text.size()) {
        std::string_view line = NextLine(text, pos);
        ++lineNumber;
        if (line.empty()) continue;
        SplitFields(line, fields);
        if (fields.size() != columns)
            return AtLine(lineNumber) + " has " + std::to_string(fields.size()) + " fields, not " +
                   std::to_string(columns) + " as its first line.";
        if (!IsIsoDay(fields[0]))
            return AtLine(lineNumber) + " is dated " + Quoted(fields[0]) + ", which is no date.";
        ReferenceRateTable::Day day;
        day.rates.reserve(table.codes.size());
        for (size_t i = 1; i < columns; ++i) {
            std::string_view field = fields[i];
            // A currency without a quote gets no entry for that day, so rates may be shorter than
            // codes and must be looked up by the stored index, not by position.
            if (field.empty() || field == kNotQuoted) continue;
            std::optional<double> rate = PlainRate(field);
            if (!rate)
                return AtLine(lineNumber) + " gives " + table.codes[i - 1] + " the rate " +
                       Quoted(field) + ", which is no positive number.";
            // Field 0 is the date, so field i belongs to codes[i - 1].
            day.rates.emplace_back(static_cast<unsigned>(i - 1), *rate);
        }
        // Dropping such a line keeps the rule that every day in the table has at least one rate.
        if (day.rates.empty()) continue;
        day.date = std::string(fields[0]);
        table.days.push_back(std::move(day));
    }
    return table;
}

// Days of rates (the XML reader's) as a table.
ReferenceRateTable TableOf(const std::vector<ReferenceRates>& days) {
    ReferenceRateTable table;
    std::map<std::string, unsigned, std::less<>> index;
    for (const ReferenceRates& rates : days) {
        ReferenceRateTable::Day day{rates.date, {}};
        for (const auto& [code, rate] : rates.perEuro) {
            // The next free index is offered, and a code already known keeps its own. If the first
            // day holds JPY and USD they become 0 and 1, and a CZK first seen on a later day
            // becomes 2.
            auto [at, added] = index.emplace(code, static_cast<unsigned>(table.codes.size()));
            if (added) table.codes.push_back(code);
            day.rates.emplace_back(at->second, rate);
        }
        table.days.push_back(std::move(day));
    }
    return table;
}

// A table as days of rates.
std::vector<ReferenceRates> DaysOf(const ReferenceRateTable& table) {
    std::vector<ReferenceRates> days;
    days.reserve(table.days.size());
    for (const ReferenceRateTable::Day& day : table.days) {
        ReferenceRates& rates = days.emplace_back();
        rates.date = day.date;
        // The codes of a table are distinct, so no emplace here meets an existing key.
        for (const auto& [code, rate] : day.rates) rates.perEuro.emplace(table.codes[code], rate);
    }
    return days;
}

}  // namespace

std::variant<std::vector<ReferenceRates>, std::string> ParseReferenceHistoryCsv(
    std::string_view text) {
    auto table = CsvTable(text);
    if (auto* error = std::get_if<std::string>(&table)) return *error;
    return DaysOf(std::get<ReferenceRateTable>(table));
}

std::variant<ReferenceRateTable, std::string> ParseReferenceHistoryTable(std::string_view text) {
    std::string_view start = text;
    if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
    // Blanks and the mark are skipped only to find the first real character; the readers below get
    // the whole text.
    while (!start.empty() && (start.front() == ' ' || start.front() == '\t' ||
                              start.front() == '\r' || start.front() == '\n'))
        start.remove_prefix(1);
    if (start.empty()) return std::string("The history file is empty.");
    ReferenceRateTable table;
    if (start.front() == '<') {
        auto days = ParseReferenceRateDays(text);
        if (auto* error = std::get_if<std::string>(&days)) return *error;
        table = TableOf(std::get<std::vector<ReferenceRates>>(days));
    } else {
        auto csv = CsvTable(text);
        if (auto* error = std::get_if<std::string>(&csv)) return *error;
        table = std::move(std::get<ReferenceRateTable>(csv));
    }
    // A CSV with a good header but no quoted rate gets through CsvTable and is refused here.
    // ParseReferenceHistoryCsv does not make this check or the one for repeated days.
    if (table.days.empty()) return std::string("The history file holds no day with a rate.");
    // The set holds views of the dates inside table.days, so the days must not be changed while it
    // is in use.
    std::set<std::string_view> seen;
    for (const ReferenceRateTable::Day& day : table.days)
        if (!seen.insert(day.date).second)
            return "The history file gives the day " + day.date + " twice.";
    return table;
}

std::variant<std::vector<ReferenceRates>, std::string> ParseReferenceHistory(
    std::string_view text) {
    auto table = ParseReferenceHistoryTable(text);
    if (auto* error = std::get_if<std::string>(&table)) return *error;
    return DaysOf(std::get<ReferenceRateTable>(table));
}

}  // namespace moneta
