// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app_history/history_test_support.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/app_core/core_test_support.h"
#include "tests/support/sample_rates.h"
#include "tests/support/temp_session.h"

namespace moneta_test {

namespace {}  // namespace

// Makes up rate history files, gives each test a data folder of its own, and reads back what the
// store there holds. HistoryXml and HistoryCsv both multiply the sample day's rates by each day's
// factor and print them through FileRateText, so the same days carry the same numbers in either
// layout. HistoryTest sets XDG_DATA_HOME before a store is opened or the program is run.
std::string FileRateText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::vector<std::pair<std::string, double>> SampleDayRates() {
    // The text needs a name of its own: the regex iterators point into it and would dangle over a
    // temporary.
    const std::string text = SampleRatesText();
    // Only elements with a currency and a rate match, so the Cube elements that wrap them are
    // passed over.
    const std::regex cube("<Cube currency='([A-Z]{3})' rate='([0-9.]+)'/>");
    std::vector<std::pair<std::string, double>> rates;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), cube);
         it != std::sregex_iterator(); ++it)
        rates.emplace_back((*it)[1].str(), std::stod((*it)[2].str()));
    return rates;
}

std::string HistoryXml(const std::vector<FileDay>& days) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
        "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
        "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
        "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central "
        "Bank</gesmes:name>\n\t</gesmes:Sender>\n"
        "\t<Cube>\n";
    for (const FileDay& day : days) {
        xml += "\t\t<Cube time='" + day.date + "'>\n";
        // A sample rate of 1.25 on a day of factor 2 is written as 2.5.
        for (const auto& [code, rate] : SampleDayRates())
            xml += "\t\t\t<Cube currency='" + code + "' rate='" + FileRateText(rate * day.factor) +
                   "'/>\n";
        xml += "\t\t</Cube>\n";
    }
    return xml + "\t</Cube>\n</gesmes:Envelope>\n";
}

// The header line ends in a comma just as the day lines do, so splitting at commas gives an empty
// last field everywhere.
std::string HistoryCsv(const std::vector<FileDay>& days,
                       const std::vector<std::string>& notQuoted) {
    const auto rates = SampleDayRates();
    std::string csv = "Date,";
    for (const auto& rate : rates) csv += rate.first + ",";
    csv += "\n";
    for (const FileDay& day : days) {
        csv += day.date + ",";
        for (const auto& [code, rate] : rates) {
            // Codes are compared exactly; a notQuoted code that the sample day lacks changes
            // nothing.
            const bool missing =
                std::find(notQuoted.begin(), notQuoted.end(), code) != notQuoted.end();
            csv += (missing ? std::string("N/A") : FileRateText(rate * day.factor)) + ",";
        }
        csv += "\n";
    }
    return csv;
}

ProgramRun RunMoneta(const std::vector<std::string>& args) {
    return moneta_test::RunServingEvents("moneta", args, 60000);
}

// The base class goes first, because the data folder is placed under its winDir().
void HistoryTest::SetUp() {
    CoreTest::SetUp();
    env_ = std::make_unique<EnvironmentGuard>();
    env_->Set("XDG_DATA_HOME", (winDir() + "/data").c_str());
}

void HistoryTest::TearDown() {
    env_.reset();
    CoreTest::TearDown();
}

// GTEST_SKIP returns from here, so a program that is not built is never started. The run comes
// after HistoryTest::SetUp so that it already sees this test's data folder.
void ProgramHistoryTest::SetUp() {
    HistoryTest::SetUp();
    if (!std::filesystem::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "the program is not built";
    ASSERT_EQ(RunMoneta({"--convert", "1"}).exitCode, 0);  // the default settings file
}

std::string HistoryTest::historyPath() const {
    return winDir() + "/data/moneta/history.sqlite";
}

// ADD_FAILURE marks the test failed but does not stop it, so callers must check for null before
// using the store.
std::unique_ptr<moneta::HistoryStore> HistoryTest::OpenStore() {
    std::string notice;
    auto opened = moneta::HistoryStore::Open(moneta::HistoryStore::DefaultPath(), notice);
    if (auto* error = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *error;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<moneta::HistoryStore>>(opened));
}

std::vector<std::string> ObservationRows(moneta::HistoryStore& store, std::string& error) {
    std::vector<std::string> rows;
    error = store.VisitForward("", "", [&](const moneta::Observation& o) {
        char value[32];
        // to_chars writes the shortest digits that read back as the same double and no terminating
        // zero, hence the string built up to end.
        auto [end, ignored] = std::to_chars(value, value + sizeof value, o.value);
        rows.push_back(std::string(o.day) + " " + std::string(o.source) + " " +
                       std::string(o.code) + " " + std::string(o.quote) + " " +
                       std::string(value, end));
        return true;
    });
    return rows;
}

// An empty result can also mean that the store did not open; the test has then already been marked
// failed.
std::vector<std::string> HistoryTest::Observations() {
    std::unique_ptr<moneta::HistoryStore> store = OpenStore();
    if (!store) return {};
    std::string error;
    std::vector<std::string> rows = ObservationRows(*store, error);
    EXPECT_EQ(error, "");
    return rows;
}

std::string HistoryTest::WriteWinFile(const std::string& name, const std::string& text) {
    const std::string path = winDir() + "/" + name;
    WriteFileText(path, text);
    return path;
}

}  // namespace moneta_test
