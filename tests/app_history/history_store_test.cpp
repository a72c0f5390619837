// SPDX-License-Identifier: GPL-3.0-or-later
// The history file itself: WAL and the user's alone, a file that is not ours
// set aside once with its date, a write that does not finish leaving the file
// as it was (also when the program is killed in the middle of an import).
#include "app/history/history_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/history/history_import.h"
#include "tests/app_history/history_test_support.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;
using moneta::HistoryStore;
using moneta_test::HistoryTest;

// One value of a query against the file, read with SQLite itself.
std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Stays as the result when the file can't be opened, the statement is not valid or there is no
    // row, so the comparison in the test fails with a readable value.
    std::string value = "<error>";
    // Read-only without the create flag: a missing file is an error here and is not made by the
    // check itself.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Has to come before the close: SQLite refuses to close a connection that still has an
        // open statement. Finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// Creates the file when it is missing, which the rows of kNotOurs rely on. It returns void because
// the ASSERT macros need that; a failure leaves this function only, and the calling test runs on.
void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The day in local time, as the name of a file set aside has it. Take it before the file is opened
// as a history, since afterwards the path may lead to a new file.
std::string ModifiedDay(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    struct tm local {};
    localtime_r(&info.st_mtime, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

using HistoryFile = HistoryTest;

TEST_F(HistoryFile, NewStoreIsWalTheUsersAloneAndReadableAsObservations) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    auto added = store->Add({{"2017-03-08", "ecb", "EUR", {{"USD", 1.0556}, {"JPY", 120.65}}}});
    ASSERT_TRUE(std::holds_alternative<moneta::AddedCount>(added));
    // Masked to the permission bits, this is mode 0600; the folder below must be 0700.
    EXPECT_EQ(fs::status(historyPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(winDir() + "/data/moneta").permissions() & fs::perms::all,
              fs::perms::owner_all);
    // Asked over a second connection while the store is still open. The WAL mode is recorded in
    // the file, so any connection sees it.
    EXPECT_EQ(Query(historyPath(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Query(historyPath(),
                    "SELECT value FROM observations WHERE code = 'JPY' AND day = '2017-03-08' "
                    "AND source = 'ecb' AND quote = 'EUR'"),
              "120.65");
}

TEST_F(HistoryFile, WiderModeOfAnExistingFileIsNarrowed) {
    // Opens the store, which makes the file, and closes it at once, so that the mode is changed on
    // a file nobody holds.
    OpenStore().reset();
    ASSERT_EQ(chmod(historyPath().c_str(), 0644), 0);
    // This second open has to bring 0644 back to 0600; the mode given at creation would not cover
    // a file that exists already.
    OpenStore().reset();
    EXPECT_EQ(fs::status(historyPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

struct NotOurs {
    const char* name;
    // Writes the foreign file at the path where the history is expected, before any store is
    // opened there.
    std::function<void(const std::string& path)> make;
    // Part of the notice that must tell the user why the file was set aside.
    const char* reason;
};

const NotOurs kNotOurs[] = {
    {"garbage", [](const std::string& p) { moneta_test::WriteFileText(p, std::string(8192, 'x')); },
     "not a database"},
    {"another program's database",
     [](const std::string& p) { Exec(p, "CREATE TABLE prices (a, b)"); }, "another program"},
    {"ours without its table",
     [](const std::string& p) {
         // Like the row above a database with a foreign table, but with the application id set.
         // The id is what moves the reason from "another program" to the missing table.
         Exec(p, "PRAGMA application_id = 1296979016; CREATE TABLE other (a)");
     },
     "table of rates is missing"},
};

class SetAside : public HistoryTest, public ::testing::WithParamInterface<NotOurs> {};

TEST_P(SetAside, FileIsRenamedWithItsDateSaidOnceAndANewOneStarted) {
    // No store has been opened yet to make the folder, and the row's function writes straight into
    // it.
    fs::create_directories(winDir() + "/data/moneta");
    GetParam().make(historyPath());
    const std::string bytes = moneta_test::ReadFileText(historyPath());
    // Worked out before Open, while the path still leads to the foreign file: one last modified on
    // 2017-03-08 becomes history-2017-03-08.sqlite.
    const std::string aside =
        winDir() + "/data/moneta/history-" + ModifiedDay(historyPath()) + ".sqlite";
    std::string notice;
    auto opened = HistoryStore::Open(historyPath(), notice);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<HistoryStore>>(opened))
        << std::get<std::string>(opened);
    EXPECT_NE(notice.find(GetParam().reason), std::string::npos) << notice;
    EXPECT_NE(notice.find(aside), std::string::npos) << notice;
    // The old file must be kept byte for byte under its new name, whatever it holds.
    EXPECT_EQ(moneta_test::ReadFileText(aside), bytes);
    auto& store = std::get<std::unique_ptr<HistoryStore>>(opened);
    EXPECT_TRUE(std::holds_alternative<moneta::AddedCount>(
        store->Add({{"2017-03-08", "hand", "USD", {{"JPY", 107}}}})));
    // Closes the new history, so that the second Open meets an ordinary file of ours and has
    // nothing to report.
    store.reset();
    std::string second;
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<HistoryStore>>(
        HistoryStore::Open(historyPath(), second)));
    EXPECT_EQ(second, "");  // said once
    // The one row added above: it outlived the reopening, and nothing came over from the file set
    // aside.
    EXPECT_EQ(Observations(), std::vector<std::string>{"2017-03-08 hand JPY USD 107"});
}

INSTANTIATE_TEST_SUITE_P(NotOurs, SetAside, ::testing::ValuesIn(kNotOurs),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

TEST_F(HistoryFile, SecondFileSetAsideTheSameDayGetsANumber) {
    fs::create_directories(winDir() + "/data/moneta");
    std::string notice;
    // The first round takes the name without a number, the second finds it in use and gets "-2".
    // Each opened store is a temporary that is closed before the next round overwrites the file.
    for (int i = 0; i < 2; ++i) {
        moneta_test::WriteFileText(historyPath(), std::string(4096, 'y'));
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<HistoryStore>>(
            HistoryStore::Open(historyPath(), notice)));
    }
    EXPECT_NE(notice.find("history-" + ModifiedDay(historyPath()) + "-2.sqlite"), std::string::npos)
        << notice;
}

TEST_F(HistoryFile, EmptyFileIsStartedWithoutNotice) {
    fs::create_directories(winDir() + "/data/moneta");
    moneta_test::WriteFileText(historyPath(), "");
    std::string notice;
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<HistoryStore>>(
        HistoryStore::Open(historyPath(), notice)));
    EXPECT_EQ(notice, "");
}

TEST_F(HistoryFile, HistoryOfANewerVersionIsLeftAlone) {
    OpenStore().reset();
    // Stands for a file written by a later program. Open must answer with an error and neither set
    // the file aside nor write to it, since a newer program can still read it.
    Exec(historyPath(), "PRAGMA user_version = 99");
    const std::string bytes = moneta_test::ReadFileText(historyPath());
    std::string notice;
    auto opened = HistoryStore::Open(historyPath(), notice);
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_NE(std::get<std::string>(opened).find("newer version"), std::string::npos);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(moneta_test::ReadFileText(historyPath()), bytes);
}

TEST_F(HistoryFile, TransactionThatFailsKeepsNothing) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // The text returned by the function decides: an error message undoes the transaction and is
    // handed on as the result of InTransaction.
    const std::string error = store->InTransaction([&]() -> std::string {
        auto added = store->Add({{"2017-03-08", "hand", "USD", {{"JPY", 107}}}});
        // The row was added without error, so its absence afterwards comes from the rollback and
        // not from a failed Add.
        EXPECT_TRUE(std::holds_alternative<moneta::AddedCount>(added));
        return "stopped";
    });
    EXPECT_EQ(error, "stopped");
    EXPECT_TRUE(Observations().empty());
}

// The log stays beside the file between runs, but holds nothing once the
// store is closed: a big write is in the file itself, not kept twice.
TEST_F(HistoryFile, ClosedStoreLeavesItsLogEmpty) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::vector<moneta::DayRates> days;
    // All 28 days of February 2017, padded to two digits to keep the ISO form, with rates that
    // differ from day to day: day 1 has USD 1.051 and JPY 121, day 28 has 1.078 and 148.
    for (int day = 1; day <= 28; ++day)
        days.push_back({"2017-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day),
                        "ecb",
                        "EUR",
                        {{"USD", 1.05 + day / 1000.0}, {"JPY", 120.0 + day}}});
    // One transaction for all days, and the store stays open after it, so the log can still be
    // seen holding the write.
    ASSERT_EQ(store->InTransaction([&]() -> std::string {
        auto added = store->Add(days);
        return std::holds_alternative<moneta::AddedCount>(added) ? "" : "not added";
    }),
              "");
    EXPECT_GT(fs::file_size(historyPath() + "-wal"), 0u);  // the write is in the log first
    store.reset();
    // file_size throws for a missing file, so this also demands that closing empties the log and
    // does not delete it.
    EXPECT_EQ(fs::file_size(historyPath() + "-wal"), 0u);
    // Each day is one row here although it holds two currencies, hence 28 and not 56.
    EXPECT_EQ(Query(historyPath(), "SELECT count(*) FROM day_rates"), "28");
}

TEST_F(HistoryFile, NamesAreKeptAsTheyAreWrittenEvenWithQuotes) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(std::holds_alternative<moneta::AddedCount>(
        store->Add({{"2017-03-08", "hand", "USD", {{"My \"Gold\" \\ 1", 0.5}}}})));
    // The name holds double quotes and one backslash. It must come back unchanged, neither cut at
    // a quote nor with doubled escapes.
    EXPECT_EQ(Observations(), std::vector<std::string>{"2017-03-08 hand My \"Gold\" \\ 1 USD 0.5"});
}

// A long import, killed once it has written part of its transaction: the
// file is as it was before the import.
TEST_F(HistoryFile, KillDuringAnImportLeavesTheHistoryAsBefore) {
    if (!fs::exists(BuiltBinary("moneta"))) GTEST_SKIP() << "the program is not built";
    // A first import by the program: the settings file's rates are in the history too.
    const std::string small = WriteWinFile("small.csv", "Date,USD,\n1999-01-04,1.1789,\n");
    ASSERT_EQ(moneta_test::RunMoneta({"--import-history", small}).exitCode, 0);
    const std::vector<std::string> before = Observations();
    // One row is the imported USD rate, the other 13 are those of the settings file. The exact
    // number makes sure that there is something to lose.
    ASSERT_EQ(before.size(), 14u);
    // Some 27,000 days of 31 currencies: many megabytes, written well before the commit.
    std::vector<moneta_test::FileDay> days;
    // Counts back from 2080-01-01, newest day first as in the bank's file. 27,000 days reach to
    // January 2006, so the days of 1999 used before and after are not among them.
    for (std::chrono::sys_days day{std::chrono::year(2080) / 1 / 1}; days.size() < 27000;
         day -= std::chrono::days(1)) {
        const std::chrono::year_month_day ymd(day);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        // The factor runs from 1 to 1.099 in steps of 0.001 and starts again after 100 days.
        days.push_back({text, 1 + static_cast<double>(days.size() % 100) / 1000});
    }
    const std::string file = WriteWinFile("big.csv", moneta_test::HistoryCsv(days));
    const std::string wal = historyPath() + "-wal";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string program = BuiltBinary("moneta");
        execl(program.c_str(), program.c_str(), "--import-history", file.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl failed. _exit leaves out the exit handlers and buffered output
        // that the child copied from the test program.
        _exit(127);
    }
    // Wait until the import has written a megabyte into the write-ahead log.
    bool writing = false;
    int status = 0;
    // At most 60,000 rounds with a pause of a millisecond, so an import that never gets going ends
    // the wait after about a minute.
    for (int i = 0; i < 60000 && !writing; ++i) {
        std::error_code ignored;
        writing = fs::exists(wal, ignored) && fs::file_size(wal, ignored) > 1024 * 1024;
        // Returns 0 while the child runs. Once the child has ended by itself there is nothing left
        // to wait for.
        if (waitpid(child, &status, WNOHANG) == child) break;
        if (!writing) usleep(1000);
    }
    // SIGKILL can't be caught, so the program gets no chance to roll back. What is in the log has
    // no commit, and SQLite passes over it at the next open.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "the import ended before it was killed";
    // Tells a killed import from one that finished on its own just after the log had grown; in
    // that case the comparison below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Observations(), before);
    EXPECT_EQ(Query(historyPath(), "PRAGMA integrity_check"), "ok");
    // And the history takes the next import as usual.
    auto store = OpenStore();
    ASSERT_TRUE(store);
    auto next = moneta::ImportReferenceHistory(*store, "Date,USD,\n1999-01-05,1.1790,\n");
    ASSERT_TRUE(std::holds_alternative<moneta::AddedCount>(next));
    // A new day goes in normally, so neither a lock nor the unfinished log of the killed program
    // stands in the way.
    EXPECT_EQ(std::get<moneta::AddedCount>(next).observations, 1);
}

}  // namespace
