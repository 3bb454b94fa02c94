// Save slots and "score.zev": byte layouts, damaged files, table insertion.
#include <gtest/gtest.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "store/highscore.h"
#include "store/save_game.h"
#include "platform/game_dirs.h"
#include "platform/safe_file.h"
#include "sim_levels.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

uint32_t Le32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

HighScoreEntry Entry(const char* name, uint32_t score, uint32_t level = 0)
{
    HighScoreEntry e = {};
    for (int i = 0; name[i] && i < 20; ++i)
        e.name[i] = (uint16_t)name[i];
    e.score = score;
    e.levelIndex = level;
    return e;
}

// Each test works in a directory of its own: the game writes next to itself.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_store"));
        mkdir("save", 0755);
        AllocHighScores();
    }
    void TearDown() override
    {
        SetSaveGameFolder("");
        FreeHighScores();
        FreeHighScores();  // twice is harmless
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }
    ScratchDir scratch;
};

TEST_F(StoreTest, SaveSlotIsSixteenLittleEndianBytesThenTaggedFlags)
{
    gameState.play.levelIndex = 7;
    gameState.difficulty = 2;
    gameState.play.lives = -3;
    gameState.play.candidate.score = 0x01020304;
    ASSERT_EQ(WriteSaveGame(5, SaveFromLevelSelect), 1);
    std::vector<unsigned char> bytes = ReadAll("save/save05.sav");
    // Older builds read the first 16 bytes alone, so they must stay as they were.
    const std::vector<unsigned char> expected = {7, 0, 0, 0, 2, 0, 0, 0, 0xfd, 0xff, 0xff, 0xff,
                                                 4, 3, 2, 1, 'K', 'V', 'X', '1', 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(WriteSaveGame(6), 0);
    EXPECT_EQ(WriteSaveGame(-1), 0);
}

TEST_F(StoreTest, ReadSaveSlotsMarksMissingAndShortFilesEmpty)
{
    gameState.play.levelIndex = 3;
    gameState.difficulty = 1;
    gameState.play.lives = 9;
    gameState.play.candidate.score = 4242;
    ASSERT_EQ(WriteSaveGame(0), 1);
    // Values are kept as stored, however odd.
    WriteTempFile("unused", {});
    FILE* f = fopen("save/save03.sav", "wb");
    const unsigned char odd[16] = {0xff, 0xff, 0xff, 0xff, 9, 0, 0, 0, 0, 0, 0, 0x80, 1, 0, 0, 0};
    fwrite(odd, 1, sizeof odd, f);
    fclose(f);
    f = fopen("save/save04.sav", "wb");
    fwrite(odd, 1, 15, f);
    fclose(f);

    ReadSaveSlots();
    const int expectedSlots[SaveSlotCount] = {0, -1, -1, 3, -1, -1};
    for (int i = 0; i < SaveSlotCount; ++i)
        EXPECT_EQ(saveSlots[i].slot, expectedSlots[i]) << "slot " << i;
    EXPECT_EQ(saveSlots[0].levelIndex, 3u);
    EXPECT_EQ(saveSlots[0].difficulty, 1u);
    EXPECT_EQ(saveSlots[0].lives, 9);
    EXPECT_EQ(saveSlots[0].score, 4242u);
    EXPECT_EQ(saveSlots[3].levelIndex, 0xffffffffu);
    EXPECT_EQ(saveSlots[3].difficulty, 9u);
    EXPECT_EQ(saveSlots[3].lives, INT32_MIN);
    EXPECT_EQ(saveSlots[3].score, 1u);
}

TEST_F(StoreTest, SaveFlagsSurviveTheRoundTripAndOldSlotsHaveNone)
{
    const unsigned char base[16] = {2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0x10, 0x27, 0, 0};
    const struct {
        const char* what;
        std::vector<unsigned char> tail;
        uint32_t flags;
    } cases[] = {
        {"a slot of an older build", {}, 0},
        {"from the level select", {'K', 'V', 'X', '1', 1, 0, 0, 0}, SaveFromLevelSelect},
        {"a normal game", {'K', 'V', 'X', '1', 0, 0, 0, 0}, 0},
        {"flags of a newer build", {'K', 'V', 'X', '1', 0xff, 0xff, 0xff, 0xff}, SaveFromLevelSelect},
        {"stray bytes without the tag", {'k', 'V', 'X', '1', 1, 0, 0, 0}, 0},
        {"extension cut off", {'K', 'V', 'X', '1', 1, 0}, 0},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes(base, base + sizeof base);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        FILE* f = fopen("save/save02.sav", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        ReadSaveSlots();
        EXPECT_EQ(saveSlots[2].slot, 2) << c.what;
        EXPECT_EQ(saveSlots[2].levelIndex, 2u) << c.what;
        EXPECT_EQ(saveSlots[2].lives, 3) << c.what;
        EXPECT_EQ(saveSlots[2].score, 10000u) << c.what;
        EXPECT_EQ(saveSlots[2].flags, c.flags) << c.what;
    }
    for (uint32_t flags : {0u, (uint32_t)SaveFromLevelSelect}) {
        ASSERT_EQ(WriteSaveGame(1, flags), 1);
        ReadSaveSlots();
        EXPECT_EQ(saveSlots[1].flags, flags);
    }
}

TEST_F(StoreTest, ScoreFileInterleavesTablesByRank)
{
    for (int d = 0; d < 3; ++d)
        for (int rank = 0; rank < 10; ++rank)
            highScoreTables[d][rank] = Entry("AB", 1000 * (d + 1) + rank, 7 * d + rank);
    ASSERT_EQ(SaveHighScores("score.zev"), 1);
    std::vector<unsigned char> bytes = ReadAll("score.zev");
    ASSERT_EQ(bytes.size(), 1680u);
    for (int rank = 0; rank < 10; ++rank) {
        for (int d = 0; d < 3; ++d) {
            size_t at = (size_t)(rank * 3 + d) * 56;
            EXPECT_EQ(bytes[at], 'A');
            EXPECT_EQ(bytes[at + 1], 0);
            EXPECT_EQ(bytes[at + 2], 'B');
            EXPECT_EQ(bytes[at + 4], 0);  // terminator
            EXPECT_EQ(Le32(bytes, at + 44), (uint32_t)(7 * d + rank));
            EXPECT_EQ(Le32(bytes, at + 48), (uint32_t)(1000 * (d + 1) + rank));
        }
    }
    // And back.
    ResetHighScores(0);
    ResetHighScores(1);
    ResetHighScores(2);
    ASSERT_EQ(LoadHighScores("score.zev"), 1);
    EXPECT_EQ(highScoreTables[1][4].score, 2004u);
    EXPECT_EQ(highScoreTables[2][9].levelIndex, 23u);
}

TEST_F(StoreTest, DamagedScoreFileIsResetAndRewritten)
{
    struct Case {
        const char* what;
        size_t size;  // bytes of a valid file kept; SIZE_MAX: no file at all
    };
    const Case cases[] = {{"one byte short", 1679}, {"empty", 0}, {"missing", SIZE_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int d = 0; d < 3; ++d)
            highScoreTables[d][0] = Entry("BOB", 999999);
        ASSERT_EQ(SaveHighScores("score.zev"), 1);
        if (c.size == SIZE_MAX) {
            unlink("score.zev");
        } else {
            ASSERT_EQ(truncate("score.zev", (off_t)c.size), 0);
        }
        EXPECT_EQ(LoadHighScores("score.zev"), 0);
        for (int d = 0; d < 3; ++d) {
            for (int rank = 0; rank < 10; ++rank) {
                const HighScoreEntry& e = highScoreTables[d][rank];
                EXPECT_EQ(e.score, 0u);
                EXPECT_EQ(e.levelIndex, 0u);
                EXPECT_EQ(e.name[0], 0);
            }
        }
        EXPECT_EQ(ReadAll("score.zev").size(), 1680u);
    }
}

TEST_F(StoreTest, UnterminatedNameSurvivesRewrite)
{
    // A name filling all 21 units is kept whole: rewriting the file must give
    // back the bytes it read, not lose the last unit.
    std::vector<unsigned char> bytes(1680, 'x');
    WriteTempFile("unused", {});
    FILE* f = fopen("score.zev", "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    ASSERT_EQ(LoadHighScores("score.zev"), 1);
    EXPECT_EQ(highScoreTables[0][0].name[19], ('x' << 8) | 'x');
    EXPECT_EQ(highScoreTables[0][0].name[20], ('x' << 8) | 'x');
    ASSERT_EQ(SaveHighScores("score.zev"), 1);
    EXPECT_EQ(ReadAll("score.zev"), bytes);
}

TEST_F(StoreTest, InsertGoesBelowEqualScores)
{
    struct Case {
        uint32_t score;
        int rank;
    };
    // Into a table of ten entries of 100, in this order.
    for (int rank = 0; rank < 10; ++rank)
        highScoreTables[0][rank].score = 100;
    const Case cases[] = {
        {100, -1},  // not strictly higher
        {101, 0},
        {500, 0},
        {500, 1},   // a tie goes below the entry already there
        {101, 3},
        {99, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertHighScore(Entry("NEW", c.score), 0), c.rank) << c.score;
    const uint32_t expected[10] = {500, 500, 101, 101, 100, 100, 100, 100, 100, 100};
    for (int rank = 0; rank < 10; ++rank)
        EXPECT_EQ(highScoreTables[0][rank].score, expected[rank]) << rank;
    // Other tables are untouched; a bad difficulty inserts nowhere.
    EXPECT_EQ(highScoreTables[1][0].score, 0u);
    EXPECT_EQ(InsertHighScore(Entry("NEW", 1000), 3), -1);
}

TEST_F(StoreTest, SetNameCutsAndIgnoresBadRanks)
{
    uint16_t name[HighScoreNameUnits + 4];
    for (uint16_t& u : name)
        u = 'Q';
    SetHighScoreName(2, name, 1);
    EXPECT_EQ(highScoreTables[1][2].name[19], 'Q');
    EXPECT_EQ(highScoreTables[1][2].name[20], 0);
    SetHighScoreName(10, name, 1);
    SetHighScoreName(-1, name, 1);
    SetHighScoreName(0, name, 5);
    EXPECT_EQ(highScoreTables[1][0].name[0], 0);
}

ssize_t DiskFullWrite(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}

// Every player file the store writes keeps its old bytes when the new ones
// cannot be written, whether the device is full or the folder is unusable.
TEST_F(StoreTest, FailedWritesKeepTheOldFiles)
{
    gameState.play.levelIndex = 2;
    gameState.difficulty = 0;
    gameState.play.lives = 4;
    gameState.play.candidate.score = 777;
    ASSERT_EQ(WriteSaveGame(1), 1);
    highScoreTables[0][0] = Entry("KEEP", 5000);
    ASSERT_EQ(SaveHighScores("score.zev"), 1);
    const std::vector<unsigned char> oldSlot = ReadAll("save/save01.sav");
    const std::vector<unsigned char> oldScores = ReadAll("score.zev");

    gameState.play.levelIndex = 9;
    highScoreTables[0][0] = Entry("LOST", 9000);
    SetSafeWriteStep(DiskFullWrite);
    EXPECT_EQ(WriteSaveGame(1), 0);
    EXPECT_EQ(SaveHighScores("score.zev"), 0);
    // A damaged table is rewritten at start-up: that rewrite may fail too.
    EXPECT_EQ(LoadHighScores("missing.zev"), 0);
    SetSafeWriteStep(nullptr);
    EXPECT_EQ(ReadAll("save/save01.sav"), oldSlot);
    EXPECT_EQ(ReadAll("score.zev"), oldScores);
    EXPECT_NE(std::string(LastSafeWriteError()).find("missing.zev"), std::string::npos);

    // "save" being a file instead of a folder.
    ASSERT_EQ(system("rm -rf save && echo x > save"), 0);
    EXPECT_EQ(WriteSaveGame(0), 0);
    ReadSaveSlots();
    EXPECT_EQ(saveSlots[0].slot, -1);
}

// An installed game keeps its slots in the player's data folder while the
// working directory is wherever it was started: a slot is written to and
// read from that folder, never beside the working directory.
TEST_F(StoreTest, SlotsLiveInTheFolderGivenNotTheWorkingDirectory)
{
    const std::string folder = scratch.dir + "/player/";
    ASSERT_EQ(system(("mkdir -p " + folder + "save " + scratch.dir + "/elsewhere").c_str()), 0);
    ASSERT_EQ(chdir((scratch.dir + "/elsewhere").c_str()), 0);
    ASSERT_EQ(SetSaveGameFolder(folder.c_str()), 1);
    gameState.play.levelIndex = 4;
    gameState.difficulty = 1;
    gameState.play.lives = 2;
    gameState.play.candidate.score = 99;
    char name[GAME_DIR_MAX + 32];
    ASSERT_EQ(SaveSlotFileName(2, name, sizeof name), 1);
    EXPECT_EQ(std::string(name), folder + "save/save02.sav");
    ASSERT_EQ(WriteSaveGame(2), 1);
    EXPECT_EQ(ReadAll((folder + "save/save02.sav").c_str()).size(), (size_t)SaveExtendedFileSize);
    EXPECT_NE(access("save", F_OK), 0) << "a save folder appeared in the working directory";
    ReadSaveSlots();
    EXPECT_EQ(saveSlots[2].slot, 2);
    EXPECT_EQ(saveSlots[2].levelIndex, 4u);

    // A name that cannot hold the folder is refused, not cut.
    EXPECT_EQ(SaveSlotFileName(2, name, folder.size() + 8), 0);
    // A folder too long for any name leaves the working directory in use.
    const std::string huge(GAME_DIR_MAX, 'x');
    EXPECT_EQ(SetSaveGameFolder(huge.c_str()), 0);
    ASSERT_EQ(SaveSlotFileName(2, name, sizeof name), 1);
    EXPECT_STREQ(name, "save/save02.sav");
}

}  // namespace
