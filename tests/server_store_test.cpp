// The score database: made on first open and kept on the next, files it
// must not touch refused, ranks and pages in the order players expect.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "server/store.h"
#include "tests/support/scratch_dir.h"

namespace {

// Each test runs in its own scratch directory and opens db itself; TearDown closes whatever db
// then holds, which stays null when a test never opens one.
class ScoreStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_server_store")); }
    void TearDown() override
    {
        CloseScoreStore(db);
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }

    // Fails the test with the store's own message; its local error shadows the member.
    void Add(std::vector<NewScore> scores)
    {
        std::string error;
        ASSERT_TRUE(StoreScores(db, scores, &error)) << error;
    }

    static NewScore Score(const char* name, const char* difficulty, uint32_t score)
    {
        return NewScore{1, name, difficulty, score, "2026-12-12T17:30:05Z", "127.0.0.1"};
    }

    // One line per row as rank, name, difficulty and score, so a single string comparison checks
    // both order and ranks.
    static std::string Ranks(const std::vector<StoredScore>& rows)
    {
        std::string out;
        for (const StoredScore& s : rows)
            out += std::to_string(s.rank) + " " + s.name + " " + s.difficulty + " " +
                   std::to_string(s.score) + "\n";
        return out;
    }

    ScratchDir scratch;
    sqlite3* db = nullptr;
    std::string error;
};

TEST_F(ScoreStore, KeepsScoresAcrossReopening)
{
    db = OpenScoreStore("scores.db", &error);
    ASSERT_NE(db, nullptr) << error;
    // 4294967295 is the largest 32-bit unsigned value, so reading it back after a reopen shows it
    // is neither cut nor turned negative.
    Add({Score("Ann", "EASY", 4294967295u)});
    CloseScoreStore(db);
    db = OpenScoreStore("scores.db", &error);
    ASSERT_NE(db, nullptr) << error;
    std::vector<StoredScore> rows;
    long long total = 0;
    ASSERT_TRUE(QueryLeaderboard(db, "EASY", 10, 0, &rows, &total));
    EXPECT_EQ(Ranks(rows), "1 Ann EASY 4294967295\n");
    EXPECT_EQ(rows[0].received, "2026-12-12T17:30:05Z");
}

// A file of another layout or another program is left as it is.
TEST_F(ScoreStore, RefusesFilesItDoesNotKnow)
{
    struct Case {
        const char* setup;
        const char* reason;
    } cases[] = {
        {"CREATE TABLE schema_version (version INTEGER); INSERT INTO schema_version VALUES (2);",
         "layout version 2"},
        {"CREATE TABLE notes (text TEXT);", "not a score database"},
    };
    for (const Case& c : cases) {
        sqlite3* other = nullptr;
        // Each foreign file is built directly through SQLite and closed before the store is asked
        // to open it.
        ASSERT_EQ(sqlite3_open("other.db", &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.setup, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        EXPECT_EQ(OpenScoreStore("other.db", &error), nullptr) << c.setup;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        remove("other.db");
    }
    EXPECT_EQ(OpenScoreStore("no/such/dir/scores.db", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// Best first; equal scores in the order they arrived; ranks carry on
// across pages; the player's page ranks each score in its own difficulty.
TEST_F(ScoreStore, RanksAndPages)
{
    db = OpenScoreStore("scores.db", &error);
    ASSERT_NE(db, nullptr) << error;
    // EASY gets Bob 900, Ann 500, Cy 500 and Eve 100; HARD gets Dee 20 and Ann 10.
    Add({Score("Ann", "EASY", 500), Score("Bob", "EASY", 900), Score("Cy", "EASY", 500),
         Score("Ann", "HARD", 10), Score("Dee", "HARD", 20), Score("Eve", "EASY", 100)});
    std::vector<StoredScore> rows;
    long long total = 0;
    ASSERT_TRUE(QueryLeaderboard(db, "EASY", 100, 0, &rows, &total));
    // Ann and Cy tie at 500 but get distinct ranks 2 and 3, Ann first because her row was added
    // first.
    EXPECT_EQ(Ranks(rows), "1 Bob EASY 900\n2 Ann EASY 500\n3 Cy EASY 500\n4 Eve EASY 100\n");
    EXPECT_EQ(total, 4);
    ASSERT_TRUE(QueryLeaderboard(db, "EASY", 2, 2, &rows, &total));
    // Limit 2 at offset 2 returns the third and fourth rows, still ranked 3 and 4 against the
    // whole board.
    EXPECT_EQ(Ranks(rows), "3 Cy EASY 500\n4 Eve EASY 100\n");
    ASSERT_TRUE(QueryLeaderboard(db, "NORMAL", 100, 0, &rows, &total));
    EXPECT_EQ(total, 0);
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(QueryPlayer(db, "Ann", 100, 0, &rows, &total));
    // Ann is second in both difficulties: behind Dee's 20 on HARD and behind Bob's 900 on EASY.
    EXPECT_EQ(Ranks(rows), "2 Ann HARD 10\n2 Ann EASY 500\n");
    EXPECT_EQ(total, 2);
}

// A batch is stored whole or not at all.
TEST_F(ScoreStore, BatchIsAllOrNothing)
{
    db = OpenScoreStore("scores.db", &error);
    ASSERT_NE(db, nullptr) << error;
    // The second row's difficulty makes the store refuse the batch, so Ann's valid first row must
    // not be left behind.
    EXPECT_FALSE(StoreScores(db, {Score("Ann", "EASY", 1), Score("Bob", "MEDIUM", 2)}, &error));
    std::vector<StoredScore> rows;
    long long total = -1;
    ASSERT_TRUE(QueryLeaderboard(db, "EASY", 100, 0, &rows, &total));
    EXPECT_EQ(total, 0);
    Add({Score("Ann", "EASY", 1)});  // and the connection is usable after
}

TEST(ScoreText, NamesAndStamps)
{
    EXPECT_EQ(Latin1ToUtf8("Ann Lee"), "Ann Lee");
    // The single Latin-1 byte 0xF6 becomes the two UTF-8 bytes 0xC3 0xB6, while ASCII is
    // unchanged.
    EXPECT_EQ(Latin1ToUtf8("J\xF6rg"), "J\xC3\xB6rg");
    // UtcStamp takes seconds since the Unix epoch and writes an ISO 8601 UTC stamp ending in Z.
    EXPECT_EQ(UtcStamp(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(UtcStamp(1796578205), "2026-12-06T17:30:05Z");
}

}  // namespace
