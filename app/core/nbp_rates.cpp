// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/nbp_rates.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "app/core/iso_codes.h"

namespace moneta {

namespace {

// Beyond these a mid is no rate but a broken table: the dearest currency the
// bank has ever listed is worth some tens of złoty, the cheapest a
// ten-thousandth of one.
constexpr double kLowestMid = 1e-9;
constexpr double kHighestMid = 1e5;

using Problem = std::optional<std::string>;

// Cut to 40 characters, so that a long value from the file cannot swamp the message.
std::string Quoted(const QString& text) {
    return "\"" + text.left(40).toStdString() + "\"";
}

// Needs table.letter, which is why ReadTable sets the letter before it reads anything else that
// may fail.
std::string TableName(const NbpTable& table) {
    return std::string("The rates table ") + table.letter;
}

bool IsIsoCode(const QString& code) {
    if (code.size() != 3) return false;
    for (QChar c : code)
        if (c < u'A' || c > u'Z') return false;
    return true;
}

// A web page in place of the table (a captive portal, an error page) is told
// apart before it is read, since it would only be reported as no JSON.
bool LooksLikeWebPage(std::string_view text) {
    // The first 512 bytes are enough to tell, and spare copying a large text. Trimming and lower
    // case let a page match with leading blank lines or tags in capitals.
    const QByteArray head =
        QByteArray(text.data(), static_cast<qsizetype>(std::min<size_t>(text.size(), 512)))
            .trimmed()
            .toLower();
    return head.startsWith("<!doctype html") || head.contains("<html");
}

// Adds one rate to table, or returns the message that makes the whole table fail; a bad record is
// not skipped.
Problem ReadRate(const QJsonValue& value, NbpTable& table) {
    const std::string name = TableName(table);
    if (!value.isObject()) return name + " holds a rate that is no record.";
    const QJsonObject rate = value.toObject();
    // A missing code, or one that is no string, becomes an empty text here and fails the check
    // below.
    const QString code = rate.value(QLatin1String("code")).toString();
    if (!IsIsoCode(code))
        return name + " names a currency " + Quoted(code) + " that is no currency code.";
    const std::string iso = code.toStdString();
    const QJsonValue mid = rate.value(QLatin1String("mid"));
    if (!mid.isDouble()) return name + " gives " + iso + " no mid rate as a number.";
    const double pln = mid.toDouble();
    // Zero has to be refused because UnitsPerZloty divides by the mid.
    if (!std::isfinite(pln) || pln <= 0)
        return name + " gives " + iso + " the mid rate " + QString::number(pln).toStdString() +
               ", which is no positive number.";
    if (pln < kLowestMid || pln > kHighestMid)
        return name + " gives " + iso + " the mid rate " + QString::number(pln).toStdString() +
               " złoty, which no currency is worth.";
    // The złoty is the unit of the table, and UnitsPerZloty answers 1 for it without a lookup.
    if (iso == "PLN") return name + " gives the złoty a rate against itself.";
    // emplace does not overwrite, so a code that is there already is noticed and not silently
    // replaced.
    if (!table.plnPerUnit.emplace(iso, pln).second)
        return name + " gives " + iso + " more than once.";
    return std::nullopt;
}

// One element of the array: one table of one day.
Problem ReadTable(const QJsonValue& value, NbpTable& table) {
    if (!value.isObject()) return std::string("The rates table holds a day that is no record.");
    const QJsonObject day = value.toObject();
    const QString letter = day.value(QLatin1String("table")).toString();
    if (letter != u"A" && letter != u"B")
        return "The rates table is " + Quoted(letter) + ", not table A or B of mid rates.";
    table.letter = static_cast<char>(letter.at(0).unicode());
    // Exactly ten characters, as in 2024-03-08, since Qt may accept more text after a valid date.
    // With this fixed form dates can be compared as plain text, which ParseNbpTable and
    // OldestNbpDate rely on.
    const QString date = day.value(QLatin1String("effectiveDate")).toString();
    if (date.size() != 10 || !QDate::fromString(date, Qt::ISODate).isValid())
        return TableName(table) + " is dated " + Quoted(date) + ", which is no date.";
    table.date = date.toStdString();
    const QJsonValue rates = day.value(QLatin1String("rates"));
    // A missing list is no array either, so it ends here; an empty one is caught after the loop.
    if (!rates.isArray()) return TableName(table) + " of " + table.date + " holds no rates.";
    for (const QJsonValue& rate : rates.toArray())
        if (Problem problem = ReadRate(rate, table)) return problem;
    if (table.plnPerUnit.empty())
        return TableName(table) + " of " + table.date + " holds no rates.";
    return std::nullopt;
}

// Units of a currency per euro when it is the euro or one it replaced.
std::optional<double> EuroOrLegacy(std::string_view iso) {
    // With an empty set of rates, UnitsPerEuro has only the fixed ratios to answer from.
    static const ReferenceRates kNone;
    return UnitsPerEuro(kNone, iso);
}

// The code of the table that priced iso: itself, the euro for the currencies
// it replaced, none for the złoty.
std::string PricedBy(const NbpRates& rates, std::string_view iso) {
    // Looks in the same order as UnitsPerZloty, so the date found belongs to the mid that was
    // used. It may answer EUR when the tables hold no euro; the callers then find no date.
    if (rates.plnPerUnit.count(std::string(iso))) return std::string(iso);
    if (EuroOrLegacy(iso)) return "EUR";
    return {};
}

}  // namespace

// Accepts one day or several in the array and returns the newest. Each day is read in full first,
// so a fault in an older day refuses the whole text.
std::variant<NbpTable, std::string> ParseNbpTable(std::string_view text) {
    if (LooksLikeWebPage(text))
        return std::string("The address gave a web page, not the rates table.");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (document.isNull()) {
        // An empty or blank text is no valid JSON either, but gets a plainer message than the
        // parser's.
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
            return std::string("The rates table is empty.");
        return "The rates table is no valid JSON, or cut short (" +
               error.errorString().toStdString() + " at byte " + std::to_string(error.offset) +
               ").";
    }
    if (!document.isArray() || document.array().isEmpty())
        return std::string("The text is not a rates table of the National Bank of Poland.");
    std::optional<NbpTable> newest;
    for (const QJsonValue& day : document.array()) {
        NbpTable table;
        if (Problem problem = ReadTable(day, table)) return *problem;
        // Comparing with the newest day is enough, because the days read so far all have its
        // letter.
        if (newest && table.letter != newest->letter)
            return std::string("The rates table mixes tables A and B.");
        // Where two days have the same date, the one read first stays.
        if (!newest || table.date > newest->date) newest = std::move(table);
    }
    // newest has a value here: the array is not empty, and its first day either set it or ended
    // the function.
    return *newest;
}

NbpRates JoinNbpTables(const std::vector<NbpTable>& tables) {
    NbpRates joined;
    // Pointers into the caller's tables, so that sorting moves no rates; they are used only during
    // this call.
    std::vector<const NbpTable*> order;
    for (const NbpTable& table : tables) order.push_back(&table);
    // The daily table first, so its rate stands where both list a code.
    std::stable_sort(order.begin(), order.end(),
                     [](const NbpTable* a, const NbpTable* b) { return a->letter < b->letter; });
    for (const NbpTable* table : order) {
        for (const auto& [code, mid] : table->plnPerUnit) {
            // The date is noted only when the mid was taken, so a code in both tables has the date
            // of the table its rate came from. Among tables of the same letter, the one passed
            // first wins.
            if (joined.plnPerUnit.emplace(code, mid).second) joined.dateOf[code] = table->date;
        }
    }
    return joined;
}

// A mid is złoty per unit, so it is turned over: a dollar at 4.00 gives 0.25 dollars per złoty. A
// currency the euro replaced goes through the euro: the German mark at 1.95583 per euro, with the
// euro at 4.30, gives about 0.4548 marks per złoty. No value when neither way leads to a mid.
std::optional<double> UnitsPerZloty(const NbpRates& rates, std::string_view iso) {
    if (iso == "PLN") return 1.0;
    if (auto found = rates.plnPerUnit.find(std::string(iso)); found != rates.plnPerUnit.end())
        return 1.0 / found->second;
    const std::optional<double> perEuro = EuroOrLegacy(iso);
    const auto euro = rates.plnPerUnit.find("EUR");
    if (!perEuro || euro == rates.plnPerUnit.end()) return std::nullopt;
    return *perEuro / euro->second;
}

std::variant<SlotUpdate, std::string> RatesFromNbp(const CurrencyBook& book, const NbpRates& rates,
                                                   int relative) {
    const std::string_view relativeCode = SlotIsoCode(book, relative);
    // A relative currency without a code is treated like one without a rate: every result is
    // divided by this value, so there is nothing to work out.
    const std::optional<double> relativePerZloty =
        relativeCode.empty() ? std::nullopt : UnitsPerZloty(rates, relativeCode);
    if (!relativePerZloty)
        return "The rates tables have no rate for the relative currency, " + book[relative].Name +
               ", so no rate can be updated.";
    SlotUpdate update;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const std::string_view code = SlotIsoCode(book, i);
        // A slot without a code goes into neither list, so it is not reported as lacking in the
        // tables.
        if (code.empty()) continue;
        const std::optional<double> perZloty = UnitsPerZloty(rates, code);
        if (!perZloty) {
            update.notHeld.push_back(i);
            continue;
        }
        // The złoty cancels out, leaving units per one unit of the relative currency. With the
        // dollar as relative at a mid of 4.00 and the euro at 5.00, the euro's slot gets 0.20 /
        // 0.25 = 0.8, and the dollar's own slot 1.
        update.rate[static_cast<size_t>(i)] = *perZloty / *relativePerZloty;
    }
    return update;
}

// The złoty has no table behind it, so its date is empty; a currency the euro replaced has the
// euro's date.
std::string NbpDateOf(const NbpRates& rates, std::string_view iso) {
    const auto date = rates.dateOf.find(PricedBy(rates, iso));
    return date == rates.dateOf.end() ? std::string() : date->second;
}

// For a table A of 2024-03-08 and a table B of 2024-03-06, the result is 2024-03-06 as soon as one
// rate came from B. It stays empty when none of the rates has a date.
std::string OldestNbpDate(const CurrencyBook& book, const NbpRates& rates, const SlotUpdate& update,
                          int relative) {
    std::string oldest;
    auto consider = [&](int slot) {
        const std::string code = PricedBy(rates, SlotIsoCode(book, slot));
        const auto date = rates.dateOf.find(code);
        if (date != rates.dateOf.end() && (oldest.empty() || date->second < oldest))
            oldest = date->second;
    };
    // The relative currency counts too, even if it has no rate in update, because its mid went
    // into each of the rates.
    consider(relative);
    for (int i = 0; i < kCurrencyCount; ++i)
        if (update.rate[static_cast<size_t>(i)]) consider(i);
    return oldest;
}

const std::vector<std::string_view>& NbpPublishedCodes() {
    // Table A, the daily one, then table B, the weekly one.
    static const std::vector<std::string_view> codes = [] {
        std::vector<std::string_view> all = {
            "THB",
            "USD",
            "AUD",
            "HKD",
            "CAD",
            "NZD",
            "SGD",
            "EUR",
            "HUF",
            "CHF",
            "GBP",
            "UAH",
            "JPY",
            "CZK",
            "DKK",
            "ISK",
            "NOK",
            "SEK",
            "RON",
            "BGN",
            "TRY",
            "ILS",
            "CLP",
            "PHP",
            "MXN",
            "ZAR",
            "BRL",
            "MYR",
            "IDR",
            "INR",
            "KRW",
            "CNY",
            "XDR",
            //
            "AFN",
            "MGA",
            "PAB",
            "ETB",
            "VES",
            "BOB",
            "CRC",
            "SVC",
            "NIO",
            "GMD",
            "MKD",
            "DZD",
            "BHD",
            "IQD",
            "JOD",
            "KWD",
            "LYD",
            "RSD",
            "TND",
            "MAD",
            "AED",
            "STN",
            "BSD",
            "BBD",
            "BZD",
            "BND",
            "FJD",
            "GYD",
            "JMD",
            "LRD",
            "NAD",
            "SRD",
            "TTD",
            "XCD",
            "SBD",
            "VND",
            "AMD",
            "CVE",
            "AWG",
            "BIF",
            "XOF",
            "XAF",
            "XPF",
            "DJF",
            "GNF",
            "KMF",
            "CDF",
            "RWF",
            "EGP",
            "GIP",
            "LBP",
            "SSP",
            "SDG",
            "SYP",
            "GHS",
            "HTG",
            "PYG",
            "ANG",
            "PGK",
            "LAK",
            "MWK",
            "ZMW",
            "AOA",
            "MMK",
            "GEL",
            "MDL",
            "ALL",
            "HNL",
            "SLE",
            "SZL",
            "LSL",
            "AZN",
            "MZN",
            "NGN",
            "ERN",
            "TWD",
            "TMT",
            "MRU",
            "TOP",
            "MOP",
            "ARS",
            "DOP",
            "COP",
            "CUP",
            "UYU",
            "BWP",
            "GTQ",
            "IRR",
            "YER",
            "QAR",
            "OMR",
            "SAR",
            "KHR",
            "BYN",
            "LKR",
            "MVR",
            "MUR",
            "NPR",
            "PKR",
            "SCR",
            "PEN",
            "KGS",
            "TJS",
            "UZS",
            "KES",
            "SOS",
            "TZS",
            "UGX",
            "BDT",
            "WST",
            "KZT",
            "MNT",
            "VUV",
            "BAM",
        };
        // Sorting mixes the two tables, so a code's place in the result does not tell which table
        // lists it.
        std::sort(all.begin(), all.end());
        return all;
    }();
    return codes;
}

}  // namespace moneta
