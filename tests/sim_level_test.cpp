// Level files: reading, refusing files the game cannot hold, and level set-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/level.h"
#include "sim_levels.h"

namespace {

// The fields are positional. The third holds the group, number or colour that the refusal cases
// below limit, and the last is the stored state, which set-up resets.
const LevelCell Door0{CellDoor, 15, 0, 1};       // stored open: set-up closes it
const LevelCell Button0{CellButton, 0, 0, 1};    // stored pressed
const LevelCell Teleporter0{CellTeleporter, 0, 0, 0};
const LevelCell Arrival0{CellTeleportArrival, 9, 0, 0};

// TearDown empties the global level list so that no test sees levels another one loaded.
class LevelTest : public ::testing::Test {
protected:
    void TearDown() override { LevelListClear(); }
};

TEST_F(LevelTest, LoadsLevelsInFileOrder)
{
    // Lowercase letters are marble starts and 'A' is an arrival pad; the 'b' in the second level
    // is read back with param 1.
    LevelText first{{"a.A", "###"}, 90};
    LevelText second{{"..", "..", "b."}, 30};
    std::string path = WriteTempFile("two.lvl", LevelFileBytes({first, second}));
    ASSERT_EQ(LevelFileLoad(path.c_str()), 1);
    ASSERT_EQ(levelList.count, 2);
    Level* level = levelList.first;
    EXPECT_EQ(level->width, 3u);
    EXPECT_EQ(level->height, 2u);
    EXPECT_EQ(level->timeLimit, 90u);
    // LevelCellAt takes column then row, so (2,0) is the 'A' at the end of the first row.
    EXPECT_EQ(LevelCellAt(level, 2, 0)->type, CellArrival);
    EXPECT_EQ(LevelCellAt(level, 1, 1)->walls, 15);
    ASSERT_NE(level->next, nullptr);
    EXPECT_EQ(level->next->height, 3u);
    EXPECT_EQ(LevelCellAt(level->next, 0, 2)->param, 1);
    EXPECT_EQ(level->next->next, nullptr);
    EXPECT_EQ(LevelAt(1), level->next);
    EXPECT_EQ(LevelAt(2), nullptr);

    // A second file replaces the list.
    path = WriteTempFile("one.lvl", LevelFileBytes({second}));
    ASSERT_EQ(LevelFileLoad(path.c_str()), 1);
    EXPECT_EQ(levelList.count, 1);
    EXPECT_EQ(levelList.first->timeLimit, 30u);
}

TEST_F(LevelTest, CellLookupSeesNothingOutsideTheBoard)
{
    Level* level = LevelCreate(4, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->timeLimit, 120u);
    EXPECT_EQ(LevelCellAt(level, 0, 0)->type, CellStone);
    // Cells are stored row by row: (3,2) on a 4-wide board is 2*4+3 = 11, the last of the twelve.
    EXPECT_EQ(LevelCellAt(level, 3, 2), &level->cells[11]);
    // Each point lies one step past an edge, corners included, so both negative and at-size
    // coordinates are refused.
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-1, -1}, {4, 3}};
    for (const auto& p : outside)
        EXPECT_EQ(LevelCellAt(level, p[0], p[1]), nullptr) << p[0] << "," << p[1];
    LevelFillCells(level, CellIce);
    EXPECT_EQ(LevelCellAt(level, 2, 1)->type, CellIce);
}

TEST_F(LevelTest, MissingFileIsReported)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(LevelFileLoad("/nonexistent/dir/x.lvl"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Level File /nonexistent/dir/x.lvl not found...\n");
}

// Packs each value as four little-endian bytes, to build file headers byte by byte.
std::vector<unsigned char> Le32s(std::initializer_list<uint32_t> values)
{
    std::vector<unsigned char> out;
    for (uint32_t v : values)
        PutLe32(&out, v);
    return out;
}

std::vector<unsigned char> OneLevel(LevelText text)
{
    return LevelFileBytes({text});
}

TEST_F(LevelTest, RefusesFilesTheGameCannotHold)
{
    LevelText good{{"a.A"}};
    std::vector<unsigned char> goodFile = OneLevel(good);
    std::vector<unsigned char> twoCounted = goodFile;
    // The count is the file's first little-endian word, so changing its low byte makes the file
    // claim two levels while it holds one.
    twoCounted[0] = 2;
    std::vector<unsigned char> cutCells(goodFile.begin(), goodFile.end() - 1);
    std::string wide(33, '.');
    std::vector<std::string> tall(33, ".");
    std::string sevenStarts = "aaaaaaa";
    // Two full rows of 32 doors plus one more make 65 doors in group 0; the two-row version below
    // holds exactly 64.
    const std::string doorRow(32, 'D');
    LevelText doorGroup{{doorRow, doorRow, "D" + std::string(31, '.')}, 120, {{'D', Door0}}};

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // As these cases lay the file out, a 32-bit level count comes first, then width, height and
    // time limit for each level, then its cells. 0xffffffff reads as -1 when signed, and 0x10000
    // times 0x10000 is 2^32, which wraps to 0 in 32 bits and must still be refused.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"short count", {1, 0, 0}},
        {"count 0", Le32s({0})},
        {"count -1", Le32s({0xffffffffu, 1, 1, 120, 2})},
        {"count beyond the file", Le32s({0x7fffffffu, 1, 1, 120, 2})},
        {"count says two, one level", twoCounted},
        {"cells cut short", cutCells},
        {"header cut short", Le32s({1, 3, 1})},
        {"huge width and height", Le32s({1, 0x10000u, 0x10000u, 120})},
        {"width times height past the file", Le32s({1, 32, 32, 120, 2})},
        {"zero width", Le32s({1, 0, 5, 120})},
        {"33 columns", OneLevel(LevelText{{wide}})},
        {"33 rows", OneLevel(LevelText{tall})},
        {"seven marbles", OneLevel(LevelText{{sevenStarts}})},
        {"marble colour 6", OneLevel(LevelText{{"x"}, 120, {{'x', {CellBallStart, 0, 6, 0}}}})},
        {"pad colour 6", OneLevel(LevelText{{"x"}, 120, {{'x', {CellArrival, 0, 6, 0}}}})},
        {"button group 10", OneLevel(LevelText{{"x"}, 120, {{'x', {CellButton, 0, 10, 0}}}})},
        {"door group 10", OneLevel(LevelText{{"x"}, 120, {{'x', {CellDoor, 0, 10, 0}}}})},
        {"teleporter 10", OneLevel(LevelText{{"x"}, 120, {{'x', {CellTeleporter, 0, 10, 0}}}})},
        {"arrival 10", OneLevel(LevelText{{"x"}, 120, {{'x', {CellTeleportArrival, 0, 10, 0}}}})},
        {"65 doors in a group", OneLevel(doorGroup)},
        {"teleporter without arrival", OneLevel(LevelText{{"T."}, 120, {{'T', Teleporter0}}})},
        {"mud tile 15", OneLevel(LevelText{{"x"}, 120, {{'x', {CellMud, 15, 0, 0}}}})},
    };
    // Each refusal prints the same message naming the path and leaves the list empty, so a failed
    // load keeps no part of the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = WriteTempFile("bad.lvl", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LevelFileLoad(path.c_str()), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error while reading Level File " + path + "\n");
        EXPECT_EQ(levelList.count, 0);
        EXPECT_EQ(levelList.first, nullptr);
    }
    // The same limits, just inside, load.
    std::string sixStarts = "abcdef";
    // Each level is just inside a limit: 32 columns, 32 rows, six marbles, 64 doors in one group,
    // a teleporter with its arrival, and 14 where the mud case used 15.
    const std::vector<LevelText> fine = {
        LevelText{{std::string(32, '.')}},
        LevelText{std::vector<std::string>(32, ".")},
        LevelText{{sixStarts}},
        LevelText{{doorRow, doorRow}, 120, {{'D', Door0}}},
        LevelText{{"TX"}, 120, {{'T', Teleporter0}, {'X', Arrival0}}},
        LevelText{{"x"}, 120, {{'x', {CellIce, 14, 0, 0}}}},
    };
    for (size_t i = 0; i < fine.size(); ++i) {
        std::string path = WriteTempFile("fine.lvl", LevelFileBytes({fine[i]}));
        EXPECT_EQ(LevelFileLoad(path.c_str()), 1) << "level " << i;
    }
}

TEST_F(LevelTest, SetupBuildsTheRunTimeObjects)
{
    LevelText text{{"a*B*X", "*D**.", "***Db"}, 120,
                   {{'B', Button0}, {'D', Door0}, {'X', Arrival0}}};
    ASSERT_TRUE(UseLevel(text));
    const PlayState& ps = gameState.play;
    // Each cell is 64 units, so five columns give 320 and three rows give 192.
    EXPECT_EQ(ps.boardWidth, 320.0f);
    EXPECT_EQ(ps.boardHeight, 192.0f);
    ASSERT_EQ(ps.ballCount, 2);
    const Ball& second = ps.balls[1];
    EXPECT_EQ(second.index, 1);
    EXPECT_EQ(second.colour, 1);
    // The 'b' at column 4, row 2 sits at the centre of its cell: 4*64+32 = 288 across and 2*64+32
    // = 160 down.
    EXPECT_EQ(second.x, 64.0f * 4 + 32);
    EXPECT_EQ(second.y, 64.0f * 2 + 32);
    EXPECT_EQ(second.radius, 24.0f);
    EXPECT_EQ(second.size, 48.0f);
    EXPECT_EQ(second.flags, BallPresent);
    EXPECT_EQ(second.spinW, 1.0f);
    // Pressed buttons and open doors in the file start released and closed.
    EXPECT_EQ(ps.buttonCount, 1);
    EXPECT_EQ(ps.buttons[0].active, 1);
    EXPECT_EQ(ps.buttons[0].x, 2);
    EXPECT_EQ(ps.buttons[0].cell->state, 0);
    EXPECT_EQ(ps.doorGroups[0].count, 2);
    // Doors are gathered row by row, so the second door is the one at column 3 of the last row.
    EXPECT_EQ(ps.doorGroups[0].cells[1].x, 3);
    EXPECT_EQ(ps.doorGroups[0].cells[1].cell->state, 0);
    EXPECT_EQ(LevelCellAt(ps.level, 4, 0)->walls, 0);
    EXPECT_EQ(ps.arrivals[0].x, 4);
    // Eight of the nine bonus cells, in row order.
    EXPECT_EQ(ps.bonusCount, 8);
    // Bonuses follow row order: the first is the '*' at column 1 of row 0 (64+32 = 96), the last
    // the '*' at column 2 of row 2.
    EXPECT_EQ(ps.bonuses[0].x, 64 + 32);
    EXPECT_EQ(ps.bonuses[7].x, 2 * 64 + 32);
    EXPECT_EQ(ps.bonuses[7].y, 2 * 64 + 32);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ps.bonuses[i].state, 1);
        EXPECT_GE(ps.bonuses[i].angle, 0.0f);
        EXPECT_LT(ps.bonuses[i].angle, 360.0f);
    }
}

TEST_F(LevelTest, DifficultyPicksItsLevelFile)
{
    // Loose files stand in for the members of data.pak.
    char oldDir[4096];
    // The working directory is saved because LoadDifficultyLevels reads data/level paths relative
    // to it. It is restored at the end so later tests are unaffected.
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    std::string dir = TestTempDir() + "/run";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/data").c_str(), 0755);
    mkdir((dir + "/data/level").c_str(), 0755);
    WriteTempFile("run/data/level/demo_easy.lvl", LevelFileBytes({LevelText{{"a"}}}));
    WriteTempFile("run/data/level/demo_normal.lvl", LevelFileBytes({LevelText{{"a"}}, LevelText{{"b"}}}));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // With only these two files present, difficulty 0 loads the one-level easy file, while 1 and 2
    // both end up with the two-level file.
    const int expectedCounts[3] = {1, 2, 2};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(LoadDifficultyLevels(d), 1) << d;
        EXPECT_EQ(levelList.count, expectedCounts[d]) << d;
    }
    unlink("data/level/demo_easy.lvl");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadDifficultyLevels(0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not found"), std::string::npos);
    ASSERT_EQ(chdir(oldDir), 0);
}

}  // namespace
