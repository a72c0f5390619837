// SPDX-License-Identifier: GPL-3.0-or-later
// Every save of rates adds what it saved to the history, on the day the
// settings file then names and under the source that brought the rates: a
// rate typed on the command line, the update from the bank's file (its whole
// day), the internet update's review.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/dates.h"
#include "app/core/history_rows.h"
#include "app/core/internet_update.h"
#include "app/core/settings_file.h"
#include "app/history/history_book.h"
#include "tests/app_history/history_test_support.h"
#include "tests/support/sample_rates.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;
using moneta_test::RunMoneta;

bool Has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

std::string TodayIso() {
    return moneta::HistoryDay(moneta::DateText(moneta::Today()));
}

using HistorySaves = moneta_test::ProgramHistoryTest;

TEST_F(HistorySaves, RateTypedOnTheCommandLineIsAHandObservationOfToday) {
    moneta_test::ProgramRun run = RunMoneta({"--set-rate", "8", "110"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> rows = Observations();
    EXPECT_TRUE(Has(rows, TodayIso() + " hand JPY USD 110")) << ::testing::PrintToString(rows);
    EXPECT_FALSE(Has(rows, TodayIso() + " hand GBP USD 0.65"));  // only the rate typed
    // The table before the save: the first start's rates of their day.
    EXPECT_TRUE(Has(rows, "1996-04-04 hand JPY USD 107.01"));
    EXPECT_TRUE(Has(rows, "1996-04-04 hand Custom Currency USD 1"));
}

TEST_F(HistorySaves, UpdateFromTheBanksFileAddsItsWholeDayAndTheSavedTable) {
    const std::string file = WriteWinFile("daily.xml", moneta_test::SampleRatesText());
    moneta_test::ProgramRun run = RunMoneta({"--update", "--source", file, "--currencies", "1,8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> rows = Observations();
    EXPECT_TRUE(Has(rows, "2017-03-08 ecb JPY EUR 120.65")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(Has(rows, "2017-03-08 ecb ZAR EUR 13.7908"));  // no slot holds it: the day is whole
    EXPECT_TRUE(Has(rows, "2017-03-08 ecb JPY USD 114.2952"));  // as saved, four places
    EXPECT_TRUE(
        Has(rows, "2017-03-08 ecb AUD USD 1.28"));  // not asked: kept as it was, and saved so
}

TEST_F(HistorySaves, DryRunAddsNothing) {
    const std::string file = WriteWinFile("daily.xml", moneta_test::SampleRatesText());
    ASSERT_EQ(RunMoneta({"--update", "--source", file, "--dry-run"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(historyPath()));
}

TEST_F(HistorySaves, DamagedHistoryNeverKeepsTheSaveFromTheSettingsFile) {
    fs::create_directories(winDir() + "/data/moneta");
    moneta_test::WriteFileText(historyPath(), std::string(4096, 'x'));
    moneta_test::ProgramRun run = RunMoneta({"--set-rate", "8", "110"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(moneta_test::RawValue(iniPath(), "Currency 8", "Rate"), "110.0");
    EXPECT_NE(run.err.find("set aside"), std::string::npos) << run.err;
    EXPECT_TRUE(Has(Observations(), TodayIso() + " hand JPY USD 110"));
}

TEST_F(HistorySaves, InternetUpdatesReviewSavesIntoTheHistoryInTheSameStep) {
    moneta::SetHistorySaver(moneta::SaveWithHistory);
    moneta::CurrencyBook book;
    moneta::StartUp(book);
    auto planned = moneta::PlanFileUpdate(book, moneta_test::SampleRatesText());
    ASSERT_TRUE(std::holds_alternative<moneta::ReferencePlan>(planned));
    EXPECT_TRUE(moneta::ReviewAndSaveReferencePlan(book, std::get<moneta::ReferencePlan>(planned),
                                                   "daily.xml"));
    moneta::SetHistorySaver({});
    const std::vector<std::string> rows = Observations();
    EXPECT_TRUE(Has(rows, "2017-03-08 ecb JPY USD 114.2952")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(Has(rows, "1996-04-04 hand JPY USD 107.01"));
}

// The window's update from the bank's file adds its whole day too: when it
// saved the rates, and when they were current already.
struct BanksDayCase {
    const char* name;
    bool savedBefore;  ///< the same rates were saved (without the history) first
};

class HistorySavesOfTheBanksDay : public HistorySaves,
                                  public ::testing::WithParamInterface<BanksDayCase> {};

TEST_P(HistorySavesOfTheBanksDay, AddWhatTheSettingsFileDoesNotKeep) {
    moneta::CurrencyBook book;
    moneta::StartUp(book);
    const std::string text = moneta_test::SampleRatesText();
    auto planned = moneta::PlanFileUpdate(book, text);
    ASSERT_TRUE(std::holds_alternative<moneta::ReferencePlan>(planned));
    const auto& plan = std::get<moneta::ReferencePlan>(planned);
    if (GetParam().savedBefore) {
        ASSERT_TRUE(moneta::ReviewAndSaveReferencePlan(book, plan, "daily.xml"));
        fs::remove_all(winDir() + "/data/moneta");
    }
    moneta::SetHistorySaver(moneta::SaveWithHistory);
    EXPECT_EQ(moneta::ReviewAndSaveReferencePlan(book, plan, "daily.xml", text),
              !GetParam().savedBefore);
    moneta::SetHistorySaver({});
    const std::vector<std::string> rows = Observations();
    EXPECT_TRUE(Has(rows, "2017-03-08 ecb ZAR EUR 13.7908")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(Has(rows, "2017-03-08 ecb JPY EUR 120.65"));
}

INSTANTIATE_TEST_SUITE_P(Reviews, HistorySavesOfTheBanksDay,
                         ::testing::Values(BanksDayCase{"RatesSaved", false},
                                           BanksDayCase{"RatesAlreadyCurrent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
