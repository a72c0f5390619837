// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history/history_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/windir.h"

namespace moneta {

namespace {

// 'MNTH' in the file's header: the file is Moneta's rate history.
constexpr int kApplicationId = 0x4D4E5448;
// CreateSchema stores this number in the file as user_version. Inspect turns down a file that
// carries a higher one, and Open then leaves that file where it is.
constexpr int kSchemaVersion = 1;
// Another Moneta writing at the same moment (the window and a timer's update)
// finishes within this.
constexpr int kBusyTimeoutMs = 5000;

// The writes lean on these constraints. UNIQUE lets CodeSet insert first and have a duplicate
// ignored, the primary key allows one row for a day, source and quote, and the index on (code_set,
// day) gives VisitLatest its max(day) directly. The text has to end in a semicolon, because
// CreateSchema appends more statements to it.
constexpr const char* kSchema =
    "CREATE TABLE code_sets ("
    " id INTEGER PRIMARY KEY,"
    " source TEXT NOT NULL,"
    " quote TEXT NOT NULL,"
    " codes TEXT NOT NULL,"
    " UNIQUE (source, quote, codes));"
    "CREATE TABLE day_rates ("
    " day TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " quote TEXT NOT NULL,"
    " code_set INTEGER NOT NULL REFERENCES code_sets (id),"
    " rates TEXT NOT NULL,"
    " PRIMARY KEY (day, source, quote)) WITHOUT ROWID;"
    "CREATE INDEX day_rates_by_code_set ON day_rates (code_set, day);"
    "CREATE VIEW observations AS"
    " SELECT d.day AS day, d.source AS source, j.key AS code, j.value AS value, d.quote AS quote"
    " FROM day_rates AS d, json_each(d.rates) AS j;";

// Owns one prepared statement. Copying is forbidden because two owners would finalize the same
// handle. A Statement has to be gone before its connection is closed, since sqlite3_close refuses
// a connection that still has statements.
class Statement {
  public:
    // When the SQL does not compile, stmt_ stays null and ok() is false. The reason is held by the
    // connection and has to be read before another call on it replaces it.
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    sqlite3_stmt* get() { return stmt_; }
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text at once, so AddJson can
    // bind a view into one statement's row to another statement and then reset the first.
    void Bind(int i, std::string_view text) {
        // A null pointer would bind NULL, not the empty text.
        sqlite3_bind_text(stmt_, i, text.data() ? text.data() : "", static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(stmt_); }
    // sqlite3_reset alone keeps the bound values. Clearing them too means that a parameter not
    // bound again is NULL, not a leftover from the row before.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // Columns count from 0. The view points into SQLite's memory and ends with the next Step or
    // Reset. sqlite3_column_text has to come first: it may convert the value, and the byte count
    // must be that of the converted text. A NULL gives an empty view.
    std::string_view Text(int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string_view(text,
                                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string_view();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Where char is signed, a UTF-8 lead byte such as 0xC3 is negative and would pass the test
        // for control bytes below. As unsigned it is 195.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// std::to_chars ignores the locale, so the decimal mark is a point whatever the user's settings
// are. The shortest form of a double takes at most 24 characters and fits the buffer. On an error
// nothing is appended.
void AppendJsonNumber(std::string& out, double value) {
    char number[32];
    auto [end, error] = std::to_chars(number, number + sizeof number, value);
    out.append(number, error == std::errc() ? end : number);
}

// Sorting makes the text independent of the order of the rates: USD, GBP and GBP, USD both give
// ["GBP","USD"]. CodeSet finds a set by this exact text, so the order here (by bytes) has to match
// the ORDER BY key in AddJson's merge.
std::string CodesJson(const std::vector<std::pair<std::string, double>>& rates) {
    std::vector<std::string_view> codes;
    codes.reserve(rates.size());
    for (const auto& rate : rates) codes.push_back(rate.first);
    std::sort(codes.begin(), codes.end());
    std::string json = "[";
    for (std::string_view code : codes) {
        if (json.size() > 1) json += ',';
        AppendJsonString(json, code);
    }
    return json + "]";
}

namespace {

// The date of the file's last change, "YYYY-MM-DD" (today when unknown).
std::string ModificationDay(const std::string& path) {
    struct stat info {};
    time_t when = stat(path.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
    struct tm local {};
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// "history-YYYY-MM-DD.sqlite" beside path, numbered when taken.
std::string AsideName(const std::string& path) {
    const std::filesystem::path original(path);
    const std::string stem = original.stem().string() + "-" + ModificationDay(path);
    const std::string extension = original.extension().string();
    std::error_code ignored;
    // For history.sqlite last changed on 2024-03-05 the names tried are history-2024-03-05.sqlite,
    // history-2024-03-05-2.sqlite and so on. With an error_code, exists answers false on a failure
    // instead of throwing, so a folder that cannot be looked at ends the loop and the failure
    // shows in the rename.
    for (int n = 1;; ++n) {
        std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        std::filesystem::path candidate = original.parent_path() / name;
        if (!std::filesystem::exists(candidate, ignored)) return candidate.string();
    }
}

// Makes the file the user's alone: created 0600, an existing one narrowed to it.
bool MakePrivateFile(const std::string& path, std::string& error) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. There is no O_TRUNC, so an
    // existing history keeps its contents, and the mode 0600 applies only to a file made by this
    // call.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The mask 077 picks the bits of the group and of others: 0644 & 077 is 044, so the mode is
    // narrowed, while 0600 gives 0 and is left alone.
    if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) fchmod(fd, 0600);
    ::close(fd);
    return true;
}

// Open chooses by this value: kGood is used, kEmpty gets its tables, kForeign and kBroken are set
// aside, and kNewer and kUnreadable leave the file in place and end in a message.
enum class Health { kGood, kEmpty, kForeign, kBroken, kNewer, kUnreadable };

// What the file at db holds; reason says why when it is not ours.
Health Inspect(sqlite3* db, std::string& reason) {
    // sqlite3_open_v2 does not read the file's contents yet, so this first query is where a file
    // that is no database shows itself.
    Statement probe(
        db,
        "SELECT (SELECT count(*) FROM sqlite_schema),"
        " (SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'day_rates')");
    int rc = probe.ok() ? probe.Step() : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) {
        reason = sqlite3_errmsg(db);
        // Extended result codes are on, and the primary code is their low byte: 779 (a corrupt
        // index) & 0xFF is 11, SQLITE_CORRUPT. Other failures, such as a file still locked after
        // the timeout, become kUnreadable, so that Open does not rename a file that may be sound.
        const int primary = rc & 0xFF;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Health::kBroken
                                                                     : Health::kUnreadable;
    }
    const int objects = sqlite3_column_int(probe.get(), 0);
    const int table = sqlite3_column_int(probe.get(), 1);
    Statement id(db, "PRAGMA application_id");
    Statement version(db, "PRAGMA user_version");
    if (!id.ok() || id.Step() != SQLITE_ROW || !version.ok() || version.Step() != SQLITE_ROW) {
        reason = sqlite3_errmsg(db);
        return Health::kUnreadable;
    }
    const int app = sqlite3_column_int(id.get(), 0);
    const int schema = sqlite3_column_int(version.get(), 0);
    // A file just made by MakePrivateFile has no objects and an application_id of 0. A file
    // without objects but with an id is not taken for new and goes through the tests below.
    if (objects == 0 && app == 0) return Health::kEmpty;
    if (app != kApplicationId) {
        reason = "it is a database of another program";
        return Health::kForeign;
    }
    // This has to come before the test for the table: a newer layout might do without day_rates,
    // and would then count as broken and be set aside.
    if (schema > kSchemaVersion) {
        reason = "it was written by a newer version of Moneta";
        return Health::kNewer;
    }
    if (!table) {
        reason = "its table of rates is missing";
        return Health::kBroken;
    }
    return Health::kGood;
}

// An empty text means success, so a failure that brings no message still gets one. When sql holds
// several statements, sqlite3_exec stops at the first that fails.
std::string Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return text.empty() ? "unknown error" : text;
}

// Tables, id and version go in with one transaction, because tables without the id would look to
// Inspect like another program's database at the next start. A failing statement keeps
// sqlite3_exec from reaching COMMIT, and ROLLBACK undoes what came before. The result of ROLLBACK
// is not looked at, since BEGIN itself may have failed.
std::string CreateSchema(sqlite3* db) {
    std::string sql = "BEGIN IMMEDIATE;" + std::string(kSchema) +
                      "PRAGMA application_id = " + std::to_string(kApplicationId) +
                      "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
    std::string error = Exec(db, sql.c_str());
    if (!error.empty()) Exec(db, "ROLLBACK");
    return error;
}

// MakePrivateFile runs first so that the file exists with its narrow mode before SQLite sees it;
// SQLITE_OPEN_CREATE is therefore not needed. With SQLITE_OPEN_NOMUTEX the connection takes no
// lock of its own, so two threads must not use it at the same time.
sqlite3* OpenFile(const std::string& path, std::string& error) {
    if (!MakePrivateFile(path, error)) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still leave a handle that has to be closed. The message belongs to
        // that handle and is copied into error before this.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // The log and its index stay beside the file between runs (emptied when
    // the last connection closes): most runs only read, and would otherwise
    // make both files anew and remove them again each time.
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    return db;
}

// Renames the file (and its write-ahead log) aside; the shared-memory index
// belongs to the old file only and is removed. Returns the new name, or "".
std::string SetAside(const std::string& path) {
    // The name depends on the file's modification time, so it is worked out before the rename.
    // SQLite looks for the log under the database's name plus "-wal", and the log may hold
    // committed rows that the main file lacks, so it has to move along. A missing log is no error.
    const std::string aside = AsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    return aside;
}

}  // namespace

std::string RatesJson(const std::vector<std::pair<std::string, double>>& rates) {
    std::string json = "{";
    for (const auto& [code, value] : rates) {
        if (json.size() > 1) json += ',';
        AppendJsonString(json, code);
        json += ':';
        AppendJsonNumber(json, value);
    }
    json += '}';
    return json;
}

std::string HistoryStore::DefaultPath() {
    return DataDirectory() + "/history.sqlite";
}

std::variant<std::unique_ptr<HistoryStore>, std::string> HistoryStore::Open(const std::string& path,
                                                                            std::string& notice) {
    notice.clear();
    // The first pass may set a file aside; the second then finds nothing at path, makes an empty
    // file and gives it the tables. The limit of two keeps a new file that also fails from being
    // renamed without end.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        sqlite3* db = OpenFile(path, error);
        if (!db) return error;
        std::string reason;
        Health health = Inspect(db, reason);
        if (health == Health::kEmpty) {
            // WAL first: it cannot be switched on inside a transaction.
            error = Exec(db, "PRAGMA journal_mode = WAL");
            if (error.empty()) error = CreateSchema(db);
            health = error.empty() ? Health::kGood : Health::kUnreadable;
            reason = error;
        }
        if (health == Health::kGood) {
            // The file itself remembers WAL mode, but synchronous and journal_size_limit belong to
            // the connection and have to be set at each opening.
            Exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 " PRAGMA journal_size_limit = 0");
            // The constructor is private, which std::make_unique could not reach. From here on the
            // store owns db and closes it in its destructor.
            return std::unique_ptr<HistoryStore>(new HistoryStore(db, path));
        }
        sqlite3_close(db);
        if (health == Health::kUnreadable || health == Health::kNewer)
            return "cannot use the rate history " + path + ": " + reason;
        const std::string aside = SetAside(path);
        if (aside.empty())
            return "cannot set aside the unreadable rate history " + path + ": " +
                   std::strerror(errno);
        notice = "The rate history " + path + " could not be used (" + reason +
                 "); it was set aside as " + aside + " and a new one was started.";
    }
    return "cannot start a new rate history at " + path;
}

HistoryStore::~HistoryStore() {
    sqlite3_close(db_);
}

// sqlite3_errmsg speaks of the latest call on the connection, so this has to run before a ROLLBACK
// or another query.
std::string HistoryStore::LastError(const char* what) const {
    return std::string("cannot ") + what + " the rate history " + path_ + ": " +
           sqlite3_errmsg(db_);
}

// BEGIN IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, so no other
// writer can come between what work reads and what it writes. Calls do not nest: the inner BEGIN
// fails, and its message is returned before the outer transaction is touched.
std::string HistoryStore::InTransaction(const std::function<std::string()>& work) {
    if (std::string error = Exec(db_, "BEGIN IMMEDIATE"); !error.empty())
        return "cannot write the rate history " + path_ + ": " + error;
    std::string error = work();
    if (error.empty()) {
        if (std::string failed = Exec(db_, "COMMIT"); !failed.empty())
            error = "cannot write the rate history " + path_ + ": " + failed;
    }
    // Some errors, a full disk for one, make SQLite roll back by itself; autocommit is then on
    // again and a ROLLBACK would only fail. A failed COMMIT can leave the transaction open, and
    // this ends it.
    if (!error.empty() && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return error;
}

// Inserting first and selecting afterwards gives the id whether the set is new or known. An
// ignored insert creates no row, so the last inserted rowid could not be used instead.
std::variant<long long, std::string> HistoryStore::CodeSet(std::string_view source,
                                                           std::string_view quote,
                                                           const std::string& codes) {
    Statement add(db_,
                  "INSERT OR IGNORE INTO code_sets (source, quote, codes) VALUES (?1, ?2, ?3)");
    Statement find(db_, "SELECT id FROM code_sets WHERE source = ?1 AND quote = ?2 AND codes = ?3");
    if (!add.ok() || !find.ok()) return LastError("read");
    for (Statement* statement : {&add, &find}) {
        statement->Bind(1, source);
        statement->Bind(2, quote);
        statement->Bind(3, codes);
    }
    if (add.Step() != SQLITE_DONE || find.Step() != SQLITE_ROW) return LastError("write");
    return sqlite3_column_int64(find.get(), 0);
}

// Each day gets its own AddJson call, since source and quote may change from one day to the next.
// A failure returns at once, and the days before it stay written unless the caller's InTransaction
// rolls them back.
std::variant<AddedCount, std::string> HistoryStore::Add(const std::vector<DayRates>& days) {
    AddedCount added;
    for (const DayRates& day : days) {
        if (day.rates.empty()) continue;
        auto one = AddJson(day.source, day.quote,
                           {JsonDay{day.day, RatesJson(day.rates), CodesJson(day.rates),
                                    static_cast<long>(day.rates.size())}});
        if (auto* error = std::get_if<std::string>(&one)) return *error;
        added.days += std::get<AddedCount>(one).days;
        added.observations += std::get<AddedCount>(one).observations;
    }
    return added;
}

std::variant<AddedCount, std::string> HistoryStore::AddJson(std::string_view source,
                                                            std::string_view quote,
                                                            const std::vector<JsonDay>& days) {
    Statement find(db_,
                   "SELECT rates FROM day_rates WHERE day = ?1 AND source = ?2 AND quote = ?3");
    Statement insert(
        db_,
        "INSERT INTO day_rates (day, source, quote, code_set, rates) VALUES (?1, ?2, ?3, ?4, ?5)");
    // The codes of the new rates that the stored ones lack, the two merged,
    // and the codes of what was merged.
    Statement merge(db_,
                    "SELECT (SELECT count(*) FROM json_each(?2) AS n"
                    "        WHERE n.key NOT IN (SELECT o.key FROM json_each(?1) AS o)),"
                    " json_patch(?1, ?2),"
                    " (SELECT json_group_array(key) FROM (SELECT key FROM json_each(json_patch(?1, "
                    "?2)) ORDER BY key))");
    // ?1 to ?5 stand for the same values as in insert, so the code after the branch can bind
    // either statement through write.
    Statement update(db_,
                     "UPDATE day_rates SET code_set = ?4, rates = ?5 WHERE day = ?1 AND source = "
                     "?2 AND quote = ?3");
    if (!find.ok() || !insert.ok() || !merge.ok() || !update.ok()) return LastError("read");
    // Days with the same codes share one id, so CodeSet runs its two queries once for each
    // distinct text. A failed lookup is not kept.
    std::map<std::string, long long, std::less<>> codeSets;  // codes -> id, for this call
    auto codeSetOf = [&](std::string_view codes) -> std::variant<long long, std::string> {
        auto known = codeSets.find(codes);
        if (known != codeSets.end()) return known->second;
        auto id = CodeSet(source, quote, std::string(codes));
        if (auto* found = std::get_if<long long>(&id)) codeSets.emplace(std::string(codes), *found);
        return id;
    };
    AddedCount added;
    for (const JsonDay& day : days) {
        if (day.count == 0) continue;
        find.Bind(1, day.day);
        find.Bind(2, source);
        find.Bind(3, quote);
        const int found = find.Step();
        if (found != SQLITE_ROW && found != SQLITE_DONE) return LastError("read");
        Statement& write = found == SQLITE_ROW ? update : insert;
        std::variant<long long, std::string> codeSet;
        // Stored {"USD":1.08,"GBP":0.85} and new {"USD":1.09,"JPY":160} merge to
        // {"USD":1.09,"GBP":0.85,"JPY":160}. One observation is counted, JPY, as USD only changes
        // its value. The row moves to the code set ["GBP","JPY","USD"], which is why code_set is
        // updated along with the rates.
        if (found == SQLITE_ROW) {
            merge.Bind(1, find.Text(0));
            merge.Bind(2, day.rates);
            if (merge.Step() != SQLITE_ROW) return LastError("read");
            added.observations += sqlite3_column_int(merge.get(), 0);
            update.Bind(5, merge.Text(1));
            codeSet = codeSetOf(merge.Text(2));
            // Text(1) and Text(2) are views into this row, so the reset has to wait until update
            // holds its copy and codeSetOf is done.
            merge.Reset();
        } else {
            insert.Bind(5, day.rates);
            codeSet = codeSetOf(day.codes);
            ++added.days;
            added.observations += day.count;
        }
        find.Reset();
        if (auto* error = std::get_if<std::string>(&codeSet)) return *error;
        write.Bind(1, day.day);
        write.Bind(2, source);
        write.Bind(3, quote);
        sqlite3_bind_int64(write.get(), 4, std::get<long long>(codeSet));
        if (write.Step() != SQLITE_DONE) return LastError("write");
        write.Reset();
    }
    return added;
}

// The same code can come from several sources on one day, hence DISTINCT. Each code is copied into
// the set because its view ends with the next Step.
std::set<std::string, std::less<>> HistoryStore::CodesOn(std::string_view day) {
    std::set<std::string, std::less<>> codes;
    Statement held(
        db_, "SELECT DISTINCT j.key FROM day_rates AS d, json_each(d.rates) AS j WHERE d.day = ?1");
    if (!held.ok()) return codes;
    held.Bind(1, day);
    while (held.Step() == SQLITE_ROW) codes.emplace(held.Text(0));
    return codes;
}

// The query has to return day, source, quote, code and value in this order and take the bounds as
// ?1 and ?2. The views in an Observation last only for the call of visit, so a visitor that keeps
// a text has to copy it.
std::string HistoryStore::Visit(const char* sql, std::string_view first, std::string_view last,
                                const std::function<bool(const Observation&)>& visit) {
    Statement rows(db_, sql);
    if (!rows.ok()) return LastError("read");
    rows.Bind(1, first);
    rows.Bind(2, last.empty() ? std::string_view("9999-99-99") : last);
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        const int type = sqlite3_column_type(rows.get(), 4);
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            continue;  // not written by us: passed over
        Observation observation{rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3),
                                sqlite3_column_double(rows.get(), 4)};
        // Written as !(value > 0), the test also drops a NaN, for which every comparison is false.
        if (!(observation.value > 0) || !std::isfinite(observation.value)) continue;
        // A visitor that returns false ends the reading early, and this counts as success.
        if (!visit(observation)) return {};
    }
    return rc == SQLITE_DONE ? std::string() : LastError("read");
}

// With set A on 1 and 5 March, set B on 2 March and last on 4 March, the rows visited are A of 1
// March and B of 2 March. A code set without a row in the span has a NULL latest, which joins to
// nothing.
std::string HistoryStore::VisitLatest(std::string_view last,
                                      const std::function<void(const Observation&)>& visit) {
    // The newest row of each code set on or before the day: one step down its
    // index each (CROSS JOIN keeps the code sets the outer loop).
    return Visit(
        "SELECT d.day, d.source, d.quote, j.key, j.value FROM"
        " (SELECT c.id AS id, (SELECT max(n.day) FROM day_rates AS n WHERE n.code_set = c.id AND "
        "n.day >= ?1"
        "   AND n.day <= ?2) AS latest FROM code_sets AS c) AS l"
        " CROSS JOIN day_rates AS d ON d.code_set = l.id AND d.day = l.latest"
        " CROSS JOIN json_each(d.rates) AS j",
        "", last, [&](const Observation& observation) {
            visit(observation);
            return true;
        });
}

// The ORDER BY follows the primary key of day_rates, so the rows can be read in stored order
// without a sort.
std::string HistoryStore::VisitForward(std::string_view first, std::string_view last,
                                       const std::function<bool(const Observation&)>& visit) {
    return Visit(
        "SELECT d.day, d.source, d.quote, j.key, j.value FROM day_rates AS d, json_each(d.rates) "
        "AS j"
        " WHERE d.day >= ?1 AND d.day <= ?2 ORDER BY d.day, d.source, d.quote",
        first, last, visit);
}

}  // namespace moneta
