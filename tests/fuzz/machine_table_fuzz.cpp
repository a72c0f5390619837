// SPDX-License-Identifier: GPL-3.0-or-later
// The machine formats carry names from the settings file, which may hold any
// bytes: whatever a name holds, the JSON is valid (Qt's reader takes it, and a
// name that is UTF-8 comes back unchanged) and TSV and CSV keep one line per
// row with every field in its column.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/cli/output_format.h"

using moneta_cli::Field;
using moneta_cli::MachineTable;
using moneta_cli::OutputFormat;

namespace {

// Counts the records of RFC 4180 text and checks each has `columns` fields.
bool CsvHasShape(const std::string& text, size_t rows, size_t columns) {
    size_t records = 0;
    size_t fields = 1;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            if (fields != columns) return false;
            ++records;
            fields = 1;
            ++i;
        }
    }
    return !quoted && records == rows + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    MachineTable table{{"slot", "name", "rate"}, {}};
    for (int slot = 0; slot < 2; ++slot) {
        std::vector<Field> row;
        row.emplace_back(std::in_place_type<long long>, slot);
        row.emplace_back(std::in_place_type<std::string>, name);
        row.emplace_back(std::in_place_type<double>, size * 0.25);
        table.rows.push_back(row);
    }

    const std::string json = moneta_cli::RenderMachineTable(table, OutputFormat::kJson);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 2) std::abort();
    const QString back = document.array()[0].toObject()["name"].toString();
    const QString asUtf8 = QString::fromUtf8(name);
    // Valid UTF-8 reads back as itself; QString marks invalid bytes with U+FFFD.
    if (!asUtf8.contains(QChar::ReplacementCharacter) && back != asUtf8) std::abort();
    if (document.array()[1].toObject()["rate"].toDouble() != size * 0.25) std::abort();

    const std::string tsv = moneta_cli::RenderMachineTable(table, OutputFormat::kTsv);
    size_t lines = 0, tabs = 0;
    for (char c : tsv) {
        lines += c == '\n';
        tabs += c == '\t';
        if (c == '\r') std::abort();
    }
    if (lines != 3 || tabs != 6) std::abort();

    const std::string csv = moneta_cli::RenderMachineTable(table, OutputFormat::kCsv);
    if (!CsvHasShape(csv, 2, 3)) std::abort();
    return 0;
}
