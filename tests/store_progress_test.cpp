// "progress.dat": records kept by the notes, the round trip through the file,
// and damaged files that must come back empty without harm.
#include <gtest/gtest.h>
#include <dirent.h>

#include <functional>
#include <string.h>
#include <vector>

#include "store/progress.h"
#include "platform/safe_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

// ASSERT_NE in a void helper only leaves this function, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test when the file cannot be opened.
void WriteAll(const char* path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Counts entries of the working directory whose names do not start with a dot, which skips "." and
// ".."; the fixture runs in a fresh scratch directory, so any count above what the test wrote
// shows a stray file.
int FilesInDir()
{
    int n = 0;
    DIR* d = opendir(".");
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

bool SameProgress(const Progress& a, const Progress& b)
{
    return memcmp(a.reached, b.reached, sizeof a.reached) == 0
           && memcmp(a.best, b.best, sizeof a.best) == 0;
}

class ProgressFile : public ::testing::Test {
protected:
    // Every TEST_F below runs inside its own fresh directory, so the relative file names they use
    // never collide between tests.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(scratch.Enter("progress")); }
    void TearDown() override { ASSERT_NO_FATAL_FAILURE(scratch.Leave()); }
    ScratchDir scratch;
};

TEST(ProgressNotes, KeepFurthestLevelFastestTimeAndBestScoreApart)
{
    Progress p;
    ClearProgress(p);
    // Level 4 stores 5 in reached[1], so a stored value is one past the furthest level and 0 means
    // none reached.
    EXPECT_EQ(NoteLevelReached(p, 1, 4), 1);
    EXPECT_EQ(NoteLevelReached(p, 1, 2), 0);  // going back does not lower it
    EXPECT_EQ(p.reached[1], 5u);
    EXPECT_EQ(p.reached[0], 0u);

    EXPECT_EQ(NoteLevelWon(p, 1, 2, 40, 300), 1);
    // Slower but higher-scoring (bonuses), then faster but lower: each best
    // stays the best of its own kind.
    EXPECT_EQ(NoteLevelWon(p, 1, 2, 50, 350), 1);
    // 30 s beats the best time of 40, so it is recorded even though 120 is below the best score of
    // 350.
    EXPECT_EQ(NoteLevelWon(p, 1, 2, 30, 120), 1);
    // 35 s is not faster than 30 and 200 is not above 350, so nothing changes and the call returns
    // 0.
    EXPECT_EQ(NoteLevelWon(p, 1, 2, 35, 200), 0);
    EXPECT_EQ(p.best[1][2].seconds, 30u);
    EXPECT_EQ(p.best[1][2].score, 350u);

    // A win past the furthest level reaches it too.
    EXPECT_EQ(NoteLevelWon(p, 2, 7, 0, 100), 1);
    // Winning level 7 stores 8, the same one-past value NoteLevelReached would store.
    EXPECT_EQ(p.reached[2], 8u);
}

TEST(ProgressNotes, OutOfRangeChangesNothing)
{
    Progress p, before;
    ClearProgress(p);
    ClearProgress(before);
    // Difficulty 3 and level ProgressLevelMax are rejected, so the valid ranges end one below
    // them; ProgressSecondsMax itself is still accepted (see the round trip).
    const struct { int difficulty, level; uint32_t seconds; } cases[] = {
        {-1, 0, 10}, {3, 0, 10}, {0, -1, 10}, {0, ProgressLevelMax, 10}, {0, 0, ProgressSecondsMax + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteLevelWon(p, c.difficulty, c.level, c.seconds, 100), 0) << c.difficulty << " " << c.level;
        // NoteLevelReached takes no time, and the over-long-time case has a valid difficulty and
        // level, so calling it there would record a level.
        if (c.seconds <= ProgressSecondsMax) {
            EXPECT_EQ(NoteLevelReached(p, c.difficulty, c.level), 0);
        }
    }
    EXPECT_TRUE(SameProgress(p, before));
}

TEST_F(ProgressFile, RoundTripKeepsEveryRecordAndLeavesNoTemporaryFile)
{
    Progress p, back;
    ClearProgress(p);
    NoteLevelWon(p, 0, 0, 12, 980);
    // ProgressSecondsMax and level ProgressLevelMax - 1 sit on the edges of the accepted ranges
    // and must survive the file.
    NoteLevelWon(p, 0, 9, ProgressSecondsMax, 100);
    NoteLevelReached(p, 1, ProgressLevelMax - 1);
    NoteLevelWon(p, 1, ProgressLevelMax - 1, 0, 0xFFFFFFFFu);
    NoteLevelReached(p, 2, 3);
    ASSERT_EQ(SaveProgress("progress.dat", p), 1);
    // Only progress.dat may be left, so the save must not leave any intermediate file behind.
    EXPECT_EQ(FilesInDir(), 1);
    ASSERT_EQ(LoadProgress("progress.dat", back), 1);
    EXPECT_TRUE(SameProgress(p, back));
    // Level 5 was never won, so it must come back as ProgressNoRecord rather than zero.
    EXPECT_EQ(back.best[0][5].seconds, ProgressNoRecord);
}

TEST_F(ProgressFile, SaveIntoMissingDirectoryFailsCleanly)
{
    Progress p;
    ClearProgress(p);
    EXPECT_EQ(SaveProgress("no/such/dir/progress.dat", p), 0);
    EXPECT_EQ(WriteFileSafely("no/such/dir/x", "x", 1), 0);
    // A failed save must not create anything in the working directory either.
    EXPECT_EQ(FilesInDir(), 0);
}

// Each case spoils a good file; the game must start with empty progress and
// an empty, readable file in its place.
TEST_F(ProgressFile, BadFilesComeBackEmpty)
{
    Progress good;
    ClearProgress(good);
    NoteLevelWon(good, 0, 3, 25, 500);
    ASSERT_EQ(SaveProgress("good.dat", good), 1);
    const std::vector<unsigned char> goodBytes = ReadAll("good.dat");
    // Guarantees the byte offsets 0, 4 and 30 spoiled below lie inside the file.
    ASSERT_GT(goodBytes.size(), 40u);

    // Files with a correct checksum but a value out of range.
    auto saved = [](std::function<void(Progress&)> spoil) {
        Progress p;
        ClearProgress(p);
        NoteLevelWon(p, 0, 3, 25, 500);
        spoil(p);
        // SaveProgress writes the spoilt values with a matching checksum, so only the loader's
        // range checks can reject these files.
        SaveProgress("spoilt.dat", p);
        std::vector<unsigned char> b = ReadAll("spoilt.dat");
        remove("spoilt.dat");
        return b;
    };
    std::vector<unsigned char> flipped = goodBytes;
    // One bit changes without the checksum being updated.
    flipped[30] ^= 0x10;
    std::vector<unsigned char> foreign = goodBytes;
    foreign[0] = 'X';
    std::vector<unsigned char> version = goodBytes;
    version[4] = 2;
    std::vector<unsigned char> longer = goodBytes;
    longer.push_back(0);

    const struct {
        const char* name;
        bool exists;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"truncated", true, std::vector<unsigned char>(goodBytes.begin(), goodBytes.end() - 1)},
        {"one byte longer", true, longer},
        {"foreign magic", true, foreign},
        {"newer version", true, version},
        {"flipped byte", true, flipped},
        {"reached past room", true, saved([](Progress& p) { p.reached[1] = ProgressLevelMax + 1; })},
        {"time out of range", true, saved([](Progress& p) { p.best[0][3].seconds = ProgressSecondsMax + 1; })},
        {"record on unreached level", true, saved([](Progress& p) { p.best[0][4] = {10, 100}; })},
        {"score without time", true, saved([](Progress& p) { p.best[0][5].score = 7; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first so the "missing" case has no file left from the previous case.
        remove("progress.dat");
        if (c.exists) {
            ASSERT_NO_FATAL_FAILURE(WriteAll("progress.dat", c.bytes));
        }
        // Starting from non-empty progress shows the loader clears the record on failure instead
        // of leaving it untouched.
        Progress p = good;
        EXPECT_EQ(LoadProgress("progress.dat", p), 0);
        Progress empty;
        ClearProgress(empty);
        EXPECT_TRUE(SameProgress(p, empty));
        Progress again = good;
        // The second load succeeds only because the failed first load replaced the bad or missing
        // file with one holding empty progress.
        EXPECT_EQ(LoadProgress("progress.dat", again), 1);
        EXPECT_TRUE(SameProgress(again, empty));
    }
}

}  // namespace
