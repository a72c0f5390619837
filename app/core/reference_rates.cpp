// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/reference_rates.h"

#include <QByteArray>
#include <QDate>
#include <QXmlStreamReader>
#include <cmath>

#include "app/core/iso_codes.h"

namespace moneta {

namespace {

// Units of each currency the euro replaced, per euro, fixed for good on the
// day it was replaced: the first eleven with the euro itself, the drachma two
// years later (until then it had a market rate of its own).
constexpr std::chrono::year_month_day kEuroStart{std::chrono::year(1999), std::chrono::January,
                                                 std::chrono::day(1)};
constexpr std::chrono::year_month_day kDrachmaStart{std::chrono::year(2001), std::chrono::January,
                                                    std::chrono::day(1)};
constexpr LegacyEuroRate kLegacyRates[] = {
    {"BEF", 40.3399, kEuroStart}, {"LUF", 40.3399, kEuroStart}, {"DEM", 1.95583, kEuroStart},
    {"ESP", 166.386, kEuroStart}, {"FRF", 6.55957, kEuroStart}, {"IEP", 0.787564, kEuroStart},
    {"ITL", 1936.27, kEuroStart}, {"NLG", 2.20371, kEuroStart}, {"ATS", 13.7603, kEuroStart},
    {"PTE", 200.482, kEuroStart}, {"FIM", 5.94573, kEuroStart}, {"GRD", 340.750, kDrachmaStart},
};

bool IsIsoCode(QStringView code) {
    if (code.size() != 3) return false;
    for (QChar c : code)
        if (c < u'A' || c > u'Z') return false;
    return true;
}

// A rate as the file writes it: plain decimal digits with at most one point,
// no sign, no exponent, no blanks; finite and above zero.
std::optional<double> RateValue(QStringView text) {
    if (text.isEmpty() || text.size() > 32) return std::nullopt;
    int points = 0;
    for (QChar c : text) {
        if (c == u'.') {
            ++points;
        } else if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    if (points > 1 || text == u".") return std::nullopt;
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

std::string Quoted(QStringView text) {
    return "\"" + text.left(40).toString().toStdString() + "\"";
}

// Reads the Cube elements of one day, up to the end of that day's element.
std::optional<std::string> ReadDay(QXmlStreamReader& xml, ReferenceRates& out) {
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Cube") {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView code = attributes.value(QLatin1String("currency"));
        const QStringView rateText = attributes.value(QLatin1String("rate"));
        if (!IsIsoCode(code))
            return "The rates file names a currency " + Quoted(code) + " that is no currency code.";
        std::optional<double> rate = RateValue(rateText);
        if (!rate)
            return "The rates file gives " + code.toString().toStdString() + " the rate " +
                   Quoted(rateText) + ", which is no positive number.";
        if (!out.perEuro.emplace(code.toString().toStdString(), *rate).second)
            return "The rates file gives " + code.toString().toStdString() + " more than once.";
        xml.skipCurrentElement();
    }
    return std::nullopt;
}

// The envelope holds its days one or two Cube levels down; anything deeper is
// no rates file, and the bound keeps a hostile file from exhausting the stack.
constexpr int kMaxCubeDepth = 4;

// Reads the days (Cube elements with a time attribute) below the envelope's
// Cube into days, up to maxDays of them (the first ones, the newest); days
// beyond are skipped.
std::optional<std::string> ReadEnvelope(QXmlStreamReader& xml, std::vector<ReferenceRates>& days,
                                        size_t maxDays, int depth = 0) {
    if (depth > kMaxCubeDepth)
        return std::string("The rates file nests its Cube elements too deeply.");
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Cube") {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView time = attributes.value(QLatin1String("time"));
        if (time.isEmpty()) {
            if (auto error = ReadEnvelope(xml, days, maxDays, depth + 1)) return error;
            continue;
        }
        if (days.size() >= maxDays) {  // a later (older) day: not wanted
            xml.skipCurrentElement();
            continue;
        }
        const QDate day = QDate::fromString(time.toString(), Qt::ISODate);
        if (!day.isValid() || time.size() != 10)
            return "The rates file is dated " + Quoted(time) + ", which is no date.";
        ReferenceRates& rates = days.emplace_back();
        rates.date = time.toString().toStdString();
        if (auto error = ReadDay(xml, rates)) return error;
        if (rates.perEuro.empty()) return "The rates file for " + rates.date + " holds no rates.";
    }
    return std::nullopt;
}

// A web page in place of the file (a captive portal, an error page, a moved
// address) is told apart before it is read as XML, since most pages are not
// well-formed XML and would only be reported as broken.
bool LooksLikeWebPage(std::string_view text) {
    const QByteArray head =
        QByteArray(text.data(), static_cast<qsizetype>(std::min<size_t>(text.size(), 512)))
            .trimmed()
            .toLower();
    return head.startsWith("<!doctype html") || head.startsWith("<html") || head.contains("<html");
}

}  // namespace

std::variant<std::vector<ReferenceRates>, std::string> ParseReferenceRateDays(std::string_view text,
                                                                              size_t maxDays) {
    if (LooksLikeWebPage(text))
        return std::string("The address gave a web page, not the rates file.");
    QXmlStreamReader xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (!xml.readNextStartElement()) {
        if (xml.hasError())
            return std::string("The rates file is not XML: it is empty or cut short.");
        return std::string("The rates file is empty.");
    }
    if (xml.name().compare(u"html", Qt::CaseInsensitive) == 0)
        return std::string("The address gave a web page, not the rates file.");
    if (xml.name() != u"Envelope")
        return "The file is not a reference rates file (it starts with " + Quoted(xml.name()) +
               ").";
    std::vector<ReferenceRates> days;
    std::optional<std::string> error = ReadEnvelope(xml, days, maxDays);
    if (!error && !xml.atEnd()) {
        while (!xml.atEnd()) xml.readNext();
    }
    if (xml.hasError() && !error)
        return "The rates file is not complete XML (" + xml.errorString().toStdString() +
               ", line " + std::to_string(xml.lineNumber()) + ").";
    if (error) return *error;
    if (days.empty()) return std::string("The rates file holds no dated rates.");
    return days;
}

std::variant<ReferenceRates, std::string> ParseReferenceRates(std::string_view text) {
    auto days = ParseReferenceRateDays(text, 1);
    if (auto* error = std::get_if<std::string>(&days)) return *error;
    return std::move(std::get<std::vector<ReferenceRates>>(days).front());
}

std::optional<double> UnitsPerEuro(const ReferenceRates& rates, std::string_view iso) {
    if (iso == "EUR") return 1.0;
    for (const LegacyEuroRate& legacy : kLegacyRates)
        if (legacy.iso == iso) return legacy.unitsPerEuro;
    auto found = rates.perEuro.find(std::string(iso));
    if (found == rates.perEuro.end()) return std::nullopt;
    return found->second;
}

std::span<const LegacyEuroRate> LegacyEuroRates() {
    return kLegacyRates;
}

std::variant<SlotUpdate, std::string> RatesFromReference(const CurrencyBook& book,
                                                         const ReferenceRates& rates,
                                                         int relative) {
    const std::string_view relativeCode = SlotIsoCode(book, relative);
    std::optional<double> relativePerEuro =
        relativeCode.empty() ? std::nullopt : UnitsPerEuro(rates, relativeCode);
    if (!relativePerEuro)
        return "The rates file has no rate for the relative currency, " + book[relative].Name +
               ", so no rate can be updated.";
    SlotUpdate update;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const std::string_view code = SlotIsoCode(book, i);
        if (code.empty()) continue;
        std::optional<double> perEuro = UnitsPerEuro(rates, code);
        if (!perEuro) {
            update.notHeld.push_back(i);
            continue;
        }
        update.rate[static_cast<size_t>(i)] = *perEuro / *relativePerEuro;
    }
    return update;
}

std::string NotHeldNames(const CurrencyBook& book, const SlotUpdate& update) {
    std::string names;
    for (int i : update.notHeld) {
        if (!names.empty()) names += ", ";
        names += book[i].Name;
    }
    return names;
}

}  // namespace moneta
