// SPDX-License-Identifier: GPL-3.0-or-later
// The rate history from the windows: the rate editor's save adds what it
// saved on the day the settings file then names, and "&History..." of the
// Rates menu opens the chart (from its own library) on the stored rates.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "app/core/history_rows.h"
#include "app/history/history_book.h"
#include "app/history/history_store.h"
#include "tests/app/rate_editor_fixture.h"
#include "tests/app_history/history_test_support.h"
#include "tests/support/environment_guard.h"
#include "tests/support/modal_driver.h"

namespace moneta_test {
namespace {

class HistoryWindowTest : public RateEditorTest {
  protected:
    void SetUp() override {
        RateEditorTest::SetUp();  // makes the test's folder
        env.Set("XDG_DATA_HOME", (winDir() + "/data").c_str());
        moneta::SetHistorySaver(moneta::SaveWithHistory);
    }
    void TearDown() override {
        RateEditorTest::TearDown();
        moneta::SetHistorySaver({});
    }
    // Every observation of the history: "day source code quote value".
    std::vector<std::string> Observations() {
        std::string notice;
        auto opened = moneta::HistoryStore::Open(moneta::HistoryStore::DefaultPath(), notice);
        if (!std::holds_alternative<std::unique_ptr<moneta::HistoryStore>>(opened)) return {};
        std::string ignored;
        return ObservationRows(*std::get<std::unique_ptr<moneta::HistoryStore>>(opened), ignored);
    }
    bool Has(const std::string& row) {
        const std::vector<std::string> rows = Observations();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    EnvironmentGuard env;
};

TEST_F(HistoryWindowTest, EditorsSaveAddsTheRatesOfTodayTypedByHand) {
    openEditor();
    typeRate(8, "110");
    editor->cmdOK()->click();
    EXPECT_EQ(ini("Currency 8", "Rate"), "110.0");
    EXPECT_TRUE(Has("2026-03-14 hand JPY USD 110")) << ::testing::PrintToString(Observations());
    EXPECT_FALSE(Has("2026-03-14 hand GBP USD 0.65"));   // only the rate typed
    EXPECT_TRUE(Has("1996-04-04 hand JPY USD 107.01"));  // the table as it was before
}

TEST_F(HistoryWindowTest, EditorsSaveWithoutTodaysDateKeepsTheStoredDay) {
    answers = {IDYES, IDNO};  // save the rates, keep the date
    openEditor();
    typeRate(8, "110");
    editor->cmdOK()->click();
    EXPECT_EQ(ini("Moneta", "Last Rate Change"), "4 April 96");
    EXPECT_TRUE(Has("1996-04-04 hand JPY USD 110")) << ::testing::PrintToString(Observations());
    EXPECT_FALSE(Has("2026-03-14 hand JPY USD 110"));
}

TEST_F(HistoryWindowTest, HistoryMenuOpensTheChartOfTheStoredRates) {
    QAction* history = window->findChild<QAction*>("mnuHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->text(), "&History...");
    QString sources;
    QString title;
    ModalDriver driver([&](QWidget* dialog) {
        title = dialog->windowTitle();
        if (auto* label = dialog->findChild<QLabel*>("lblSources")) sources = label->text();
        dialog->close();
    });
    history->trigger();
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(title, "Rate History");
    // The base currency is the relative one: the first slot with a history is shown.
    EXPECT_EQ(sources.toStdString(), "Sources: hand (dashed line) 4 April 1996");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace moneta_test
