/*
 * Keeps the scores in one SQLite file. OpenScoreStore opens it in WAL mode and, inside a write
 * transaction, either lays out the tables or checks the stored layout version. StoreScores inserts
 * a batch in one write transaction. QueryLeaderboard and QueryPlayer each count and fetch one page
 * in a single read transaction, through CountAndQuery, Count, Query and ReadRows. Each statement
 * is prepared, bound and finalized within one call, and the handle from OpenScoreStore is the only
 * state later calls share.
 */
#include "server/store.h"

#include <sqlite3.h>
#include <time.h>

// The whole layout runs as one sqlite3_exec inside PrepareSchema's transaction. The CHECK on score
// keeps every value within uint32 range, so the cast in ReadRows loses nothing. The rank index
// matches the leaderboard's ORDER BY of score descending, then id.
static const char schemaSql[] =
    "CREATE TABLE schema_version (version INTEGER NOT NULL);"
    "CREATE TABLE scores ("
    "  id INTEGER PRIMARY KEY,"
    "  received TEXT NOT NULL,"
    "  machine_id INTEGER NOT NULL,"
    "  name TEXT NOT NULL,"
    "  difficulty TEXT NOT NULL CHECK (difficulty IN ('EASY', 'NORMAL', 'HARD')),"
    "  score INTEGER NOT NULL CHECK (score BETWEEN 0 AND 4294967295),"
    "  peer TEXT NOT NULL);"
    "CREATE INDEX scores_by_rank ON scores (difficulty, score DESC, id);"
    "CREATE INDEX scores_by_name ON scores (name);"
    "INSERT INTO schema_version VALUES (1);";

// Always returns false, so callers can write "ok = step || Fail(...)". With a null handle, because
// open could not allocate one, there is no SQLite message to read.
static bool Fail(sqlite3* db, const char* what, std::string* error)
{
    *error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    return false;
}

// -1 when there is no version table yet, else the stored version.
static int SchemaVersion(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int version = -1;
    // When the version table is missing, the prepare itself fails and the result is -1. An empty
    // version table also gives -1, because no row is stepped.
    if (sqlite3_prepare_v2(db,
                           "SELECT version FROM schema_version WHERE EXISTS (SELECT 1 FROM "
                           "sqlite_master WHERE name = 'schema_version')",
                           -1, &st, nullptr) != SQLITE_OK) {
        // sqlite3_finalize on a null statement does nothing, so a failed prepare needs no extra
        // check.
        sqlite3_finalize(st);
        return -1;
    }
    if (sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

static bool HasTables(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    bool any = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
               sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return any;
}

static bool PrepareSchema(sqlite3* db, const std::string& path, std::string* error)
{
    // The version is read inside the write transaction, so two servers
    // started on one new file cannot both lay out the tables.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(db, "cannot lock the database", error);
    int version = SchemaVersion(db);
    bool ok = true;
    // A file that has tables but no version table is someone else's database. It is refused rather
    // than having score tables added to it.
    if (version < 0 && HasTables(db)) {
        *error = path + " holds tables that are not a score database";
        ok = false;
    } else if (version < 0) {
        ok = sqlite3_exec(db, schemaSql, nullptr, nullptr, nullptr) == SQLITE_OK ||
             Fail(db, "cannot make the tables", error);
    } else if (version != STORE_SCHEMA_VERSION) {
        *error = path + " has layout version " + std::to_string(version) + ", this server reads " +
                 std::to_string(STORE_SCHEMA_VERSION);
        ok = false;
    }
    if (!ok) {
        // Rolling back releases the write lock taken by BEGIN IMMEDIATE, so another server waiting
        // on this file can go on.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ||
           Fail(db, "cannot make the tables", error);
}

sqlite3* OpenScoreStore(const std::string& path, std::string* error)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // sqlite3_open_v2 can hand back a handle even when it fails. Fail reads that handle's message
    // first, and then the handle is closed.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        Fail(db, ("cannot open " + path).c_str(), error);
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection is waited on for up to 5000 ms before SQLITE_BUSY is
    // returned. This covers the BEGIN IMMEDIATE in PrepareSchema and in StoreScores.
    sqlite3_busy_timeout(db, 5000);
    // WAL: pages read while scores are written. NORMAL sync in WAL keeps
    // every committed score through a crash of this process; only a power
    // loss may take the last few.
    bool ok = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                           nullptr, nullptr) == SQLITE_OK ||
              Fail(db, ("cannot use " + path).c_str(), error);
    if (!ok || !PrepareSchema(db, path, error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void CloseScoreStore(sqlite3* db)
{
    if (db)
        sqlite3_close(db);
}

// Resets the shared statement so it can be stepped again for each score in the batch.
// SQLITE_TRANSIENT makes SQLite copy each string, so the NewScore need not outlive the step.
static bool InsertOne(sqlite3_stmt* st, const NewScore& s)
{
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, s.received.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, s.machineId);
    sqlite3_bind_text(st, 3, s.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, s.difficulty.c_str(), -1, SQLITE_TRANSIENT);
    // The score is bound as a 64-bit value, so scores above 2^31 stay positive and pass the
    // schema's CHECK.
    sqlite3_bind_int64(st, 5, s.score);
    sqlite3_bind_text(st, 6, s.peer.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st) == SQLITE_DONE;
}

bool StoreScores(sqlite3* db, const std::vector<NewScore>& scores, std::string* error)
{
    // An empty batch succeeds without taking the write lock.
    if (scores.empty())
        return true;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(db, "cannot begin", error);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "INSERT INTO scores (received, machine_id, name, difficulty, "
                                 "score, peer) VALUES (?, ?, ?, ?, ?, ?)",
                                 -1, &st, nullptr) == SQLITE_OK;
    // The loop stops at the first insert that fails, and the rollback below then drops the ones
    // already inserted.
    for (size_t i = 0; ok && i < scores.size(); ++i)
        ok = InsertOne(st, scores[i]);
    sqlite3_finalize(st);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // Any failure, whether in prepare, insert or COMMIT, ends here, and the whole batch is rolled
    // back.
    Fail(db, "cannot store", error);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

static std::string Text(sqlite3_stmt* st, int column)
{
    const unsigned char* text = sqlite3_column_text(st, column);
    return text ? (const char*)text : "";
}

// Runs a query whose columns are id, rank, name, difficulty, score, received.
static bool ReadRows(sqlite3_stmt* st, std::vector<StoredScore>* rows)
{
    int rc;
    // Rows read before a step error stay in rows, but the false return tells the caller to ignore
    // them.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        StoredScore s;
        s.id = sqlite3_column_int64(st, 0);
        s.rank = sqlite3_column_int64(st, 1);
        s.name = Text(st, 2);
        s.difficulty = Text(st, 3);
        s.score = (uint32_t)sqlite3_column_int64(st, 4);
        s.received = Text(st, 5);
        rows->push_back(s);
    }
    return rc == SQLITE_DONE;
}

static bool Count(sqlite3* db, const char* sql, const std::string& key, long long* total)
{
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        // The key is the statement's only parameter, so it goes in as ?1.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_ROW;
        if (ok)
            *total = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return ok;
}

static bool Query(sqlite3* db, const char* sql, const std::string& key, int limit, int offset,
                  std::vector<StoredScore>* rows)
{
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        // These positions match the numbered ?1, ?2 and ?3 in both page queries.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, limit);
        sqlite3_bind_int(st, 3, offset);
        ok = ReadRows(st, rows);
    }
    sqlite3_finalize(st);
    return ok;
}

// The count of all rows of key and one page of them, in one read
// transaction so that the two agree.
static bool CountAndQuery(sqlite3* db, const char* countSql, const char* pageSql,
                          const std::string& key, int limit, int offset,
                          std::vector<StoredScore>* rows, long long* total)
{
    rows->clear();
    // A deferred BEGIN takes its read snapshot at the first SELECT. The count and the page then
    // see the same rows, even while StoreScores commits alongside them.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = Count(db, countSql, key, total) && Query(db, pageSql, key, limit, offset, rows);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return ok;
}

bool QueryLeaderboard(sqlite3* db, const std::string& difficulty, int limit, int offset,
                      std::vector<StoredScore>* rows, long long* total)
{
    // row_number is computed before LIMIT and OFFSET, so ranks are global. With offset 100, the
    // first row returned has rank 101. For equal scores, the lower id ranks first.
    return CountAndQuery(db, "SELECT COUNT(*) FROM scores WHERE difficulty = ?",
                         "SELECT id, row_number() OVER (ORDER BY score DESC, id), name, "
                         "difficulty, score, received FROM scores WHERE difficulty = ?1 "
                         "ORDER BY score DESC, id LIMIT ?2 OFFSET ?3",
                         difficulty, limit, offset, rows, total);
}

bool QueryPlayer(sqlite3* db, const std::string& name, int limit, int offset,
                 std::vector<StoredScore>* rows, long long* total)
{
    // The rank counts the scores in the same difficulty that beat this one: a higher score, or an
    // equal score with a smaller id. For example, with 900 (id 1) and two 500s (ids 3 and 7), id 7
    // gets 1 + 2 = 3.
    return CountAndQuery(
        db, "SELECT COUNT(*) FROM scores WHERE name = ?",
        "SELECT s.id, 1 + (SELECT COUNT(*) FROM scores t WHERE t.difficulty = "
        "s.difficulty AND (t.score > s.score OR (t.score = s.score AND t.id < s.id))), "
        "s.name, s.difficulty, s.score, s.received FROM scores s WHERE s.name = ?1 "
        "ORDER BY CASE s.difficulty WHEN 'HARD' THEN 0 WHEN 'NORMAL' THEN 1 ELSE 2 "
        "END, s.score DESC, s.id LIMIT ?2 OFFSET ?3",
        name, limit, offset, rows, total);
}

// Reading stops at the first NUL byte.
std::string Latin1ToUtf8(const char* text)
{
    std::string out;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p < 0x80) {
            out += (char)*p;
        } else {
            out += (char)(0xC0 | (*p >> 6));
            out += (char)(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

std::string UtcStamp(long long unixSeconds)
{
    time_t t = (time_t)unixSeconds;
    struct tm utc;
    char stamp[32];
    gmtime_r(&t, &utc);
    // The formatted stamp is 20 characters plus the NUL, which fits in 32 for four-digit years.
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return stamp;
}
