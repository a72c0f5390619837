// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the tests of the rate history: a private history beside each
// test's Windows directory, history files made in the bank's real layout, and
// the program run as a whole process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/history/history_store.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/environment_guard.h"
#include "tests/support/program_run.h"

namespace moneta_test {

/// One day of a history file: its date and the factor its rates are the
/// sample day's rates times.
struct FileDay {
    std::string date;
    double factor = 1;
};

/// The currencies and rates of the bank's daily file of 8 March 2017 (the
/// real layout in the test data), in the file's order.
std::vector<std::pair<std::string, double>> SampleDayRates();
/// A rate as the history files of these tests write it (six digits).
std::string FileRateText(double value);
/// The days in the layout of eurofxref-hist.xml (and -hist-90d.xml): one
/// Cube time='...' per day, newest first as given.
std::string HistoryXml(const std::vector<FileDay>& days);
/// The days in the layout of eurofxref-hist.csv: "Date,USD,...," then a line
/// per day ending in a comma; notQuoted currencies are "N/A" on every day.
std::string HistoryCsv(const std::vector<FileDay>& days,
                       const std::vector<std::string>& notQuoted = {});

/// Every observation of store, oldest first: "day source code quote value";
/// error says why when the store could not be read.
std::vector<std::string> ObservationRows(moneta::HistoryStore& store, std::string& error);

/// The built program with args, in the test's directories, while this
/// thread's event loop keeps serving (a test server answers meanwhile).
ProgramRun RunMoneta(const std::vector<std::string>& args);

/// CoreTest with XDG_DATA_HOME in the test's own folder, so each test has a
/// history of its own.
class HistoryTest : public CoreTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Where the program keeps the history in this test.
    std::string historyPath() const;
    /// Opens the history file of this test (a failure of the test when it cannot).
    std::unique_ptr<moneta::HistoryStore> OpenStore();
    /// Every observation, oldest first: "day source code quote value".
    std::vector<std::string> Observations();
    /// Writes text to name in the Windows directory; returns its path.
    std::string WriteWinFile(const std::string& name, const std::string& text);

  private:
    std::unique_ptr<EnvironmentGuard> env_;
};

/// HistoryTest for tests that run the built program: skipped when it is not
/// built, and with the default settings file a first run of it made.
class ProgramHistoryTest : public HistoryTest {
  protected:
    void SetUp() override;
};

}  // namespace moneta_test
