// The score database: one SQLite file in WAL mode, so that the pages read
// while scores are written. A table schema_version holds the layout's
// version; a file of a newer layout is refused rather than misread.
#ifndef KV_SERVER_STORE_H
#define KV_SERVER_STORE_H

#include <stdint.h>

#include <string>
#include <vector>

struct sqlite3;

enum { STORE_SCHEMA_VERSION = 1 };

struct NewScore {
    uint32_t machineId;
    std::string name;        // UTF-8
    std::string difficulty;  // EASY, NORMAL or HARD
    uint32_t score;
    std::string received;    // UTC, 2026-12-12T17:30:05Z
    std::string peer;        // sender's address
};

struct StoredScore {
    long long id;
    long long rank;          // 1 = best of its difficulty; ties go to the earlier score
    std::string name;
    std::string difficulty;
    uint32_t score;
    std::string received;
};

// Opens the database, making the file and its tables when there are none.
// Null with error set on failure. Close with CloseScoreStore.
sqlite3* OpenScoreStore(const std::string& path, std::string* error);
void CloseScoreStore(sqlite3* db);

// Stores all of scores in one transaction: all or none.
bool StoreScores(sqlite3* db, const std::vector<NewScore>& scores, std::string* error);

// One difficulty, best first; total receives the number of its scores.
bool QueryLeaderboard(sqlite3* db, const std::string& difficulty, int limit, int offset,
                      std::vector<StoredScore>* rows, long long* total);

// Every score under name, each with its rank in its own difficulty.
bool QueryPlayer(sqlite3* db, const std::string& name, int limit, int offset,
                 std::vector<StoredScore>* rows, long long* total);

// The 8-bit name of a message as UTF-8 (each byte is the low byte of the
// UTF-16 unit the player typed, so it reads as Latin-1).
std::string Latin1ToUtf8(const char* text);

std::string UtcStamp(long long unixSeconds);

#endif
