// SPDX-License-Identifier: GPL-3.0-or-later
// The rate history: every rate Moneta has seen, with its day and its source,
// in one SQLite file ($XDG_DATA_HOME/moneta/history.sqlite, the user's alone).
//
// A day's rates from one source against one currency are written and read
// together, so they are kept as one row: day, source, the currency they are
// quoted against, and the rates as a JSON object (code: units per one unit of
// that currency). The bank's 25 years are then some 7,000 rows, which an
// import writes in a fraction of a second; the view "observations" shows
// them one observation a row (day, source, code, value, quote) for anyone
// who reads the file with other tools. Each row also names its code set (the
// source, the currency and which codes it holds): the days of one code set
// hold the same currencies, so the latest rates on or before a day are in
// the newest row of each code set, found without reading the others.
//
// The file is in WAL mode: a reader never waits for a writer, and a write
// that does not finish (a crash, kill -9) leaves the file as it was. A file
// that is no history of ours (not a database, another program's database, a
// damaged one) is renamed aside with its date and a new one started.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/history_rows.h"

struct sqlite3;

namespace moneta {

/// One observation as the store gives it back (views into the row being read).
struct Observation {
    std::string_view day;
    std::string_view source;
    std::string_view quote;
    std::string_view code;
    double value = 0;  ///< units of code per one unit of quote, always above 0
};

/// What an addition brought that the store did not hold.
struct AddedCount {
    long days = 0;          ///< rows new to the store: a day of a source against a currency
    long observations = 0;  ///< codes new to their day, source and currency
};

class HistoryStore {
  public:
    /// $XDG_DATA_HOME/moneta/history.sqlite (the folder made when missing).
    static std::string DefaultPath();

    /// Opens the store at path, creating it (mode 0600) when missing. A file
    /// that is not a database, or is one of another program, or lacks the
    /// store's table, is renamed to "history-YYYY-MM-DD.sqlite" beside it (its
    /// last change; "-2", "-3", ... when taken) and a new store started:
    /// notice is then set to one sentence saying so. Returns the store, or a
    /// message when none can be opened (nothing is renamed for a file that is
    /// merely busy or made by a newer version).
    static std::variant<std::unique_ptr<HistoryStore>, std::string> Open(const std::string& path,
                                                                         std::string& notice);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const std::string& path() const { return path_; }

    /// Runs work inside one write transaction: committed when work returns an
    /// empty text, rolled back (nothing of it kept) when it returns a message,
    /// which is returned; also a message when the transaction cannot be begun
    /// or committed.
    std::string InTransaction(const std::function<std::string()>& work);

    /// Adds days: a row new to the store is written whole; for a row it holds,
    /// codes it lacks are added and codes it holds take the new value. Counts
    /// what was new. Use inside InTransaction for more than one row.
    std::variant<AddedCount, std::string> Add(const std::vector<DayRates>& days);

    /// One day's rates already written as RatesJson, with their sorted codes as
    /// a JSON array (CodesJson) and how many there are.
    struct JsonDay {
        std::string day;
        std::string rates;
        std::string codes;
        long count = 0;
    };
    /// Add for many days of one source against one currency, written by the caller.
    std::variant<AddedCount, std::string> AddJson(std::string_view source, std::string_view quote,
                                                  const std::vector<JsonDay>& days);

    /// The codes the store holds on day, from any source against any currency.
    std::set<std::string, std::less<>> CodesOn(std::string_view day);

    /// Calls visit for every observation of the newest row on or before last
    /// of each code set: every observation that can be the latest of its
    /// currency on that day (an older row of a code set holds the same
    /// currencies, older). In no particular order. Returns a message when the
    /// store cannot be read.
    std::string VisitLatest(std::string_view last,
                            const std::function<void(const Observation&)>& visit);
    /// Calls visit for every observation from first to last (inclusive; ""
    /// for no bound), oldest day first, within a day by source and currency.
    /// Returns a message when the store cannot be read.
    std::string VisitForward(std::string_view first, std::string_view last,
                             const std::function<bool(const Observation&)>& visit);

  private:
    HistoryStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    std::variant<long long, std::string> CodeSet(std::string_view source, std::string_view quote,
                                                 const std::string& codes);
    std::string Visit(const char* sql, std::string_view first, std::string_view last,
                      const std::function<bool(const Observation&)>& visit);
    std::string LastError(const char* what) const;

    sqlite3* db_;
    std::string path_;
};

/// The rates as the store writes them: a JSON object, codes escaped, values
/// in the shortest text that reads back as the same number.
std::string RatesJson(const std::vector<std::pair<std::string, double>>& rates);
/// A text as a JSON string, quoted and escaped.
void AppendJsonString(std::string& out, std::string_view text);
/// A value as the store writes it (the shortest text that reads back the same).
void AppendJsonNumber(std::string& out, double value);
/// The codes of rates, sorted, as a JSON array: the name of their code set.
std::string CodesJson(const std::vector<std::pair<std::string, double>>& rates);

}  // namespace moneta
