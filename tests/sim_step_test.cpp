// The shared simulation step on the runner's fixture levels: a marble tilted
// onto its pad wins, one rolled into a hole costs a life.
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/level.h"
#include "sim/seam.h"
#include "sim/sim_step.h"

namespace {

const char* const FixtureLevels = KV_SOURCE_DIR "/tests/fixtures/sim/runner.lvl";

struct Played {
    int outcome;
    int tick;
};

// Holds `keys` for `held` ticks, then nothing, until an outcome or `limit` ticks.
Played Play(int keys, int held, int limit)
{
    for (int tick = 1; tick <= limit; ++tick) {
        int outcome = SimStep(tick <= held ? keys : 0);
        if (outcome != SimPlaying)
            return Played{outcome, tick};
    }
    return Played{SimPlaying, limit};
}

class StepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameSeam = GameSeam{};
        frameClock.factor = 1.0f;
        ASSERT_EQ(LevelFileLoad(FixtureLevels), 1);
        SimUseTickClock(12 * 3600);
    }
    void TearDown() override { LevelListClear(); }
};

TEST_F(StepTest, MarbleTiltedOntoItsPadWins)
{
    ASSERT_EQ(SimStartLevel(0, 1), 1);
    EXPECT_EQ(gameState.play.lives, 4);
    Played p = Play(SimKeyRight, 40, 640);
    EXPECT_EQ(p.outcome, SimLevelWon);
    EXPECT_EQ(p.tick, 145);
    // 100 for the level and 10 for each of the 118 seconds left.
    EXPECT_EQ(gameState.play.candidate.score, 1280u);
    EXPECT_EQ(gameState.play.levelIndex, 1);
}

TEST_F(StepTest, TooShortATiltLeavesTheMarbleInItsHollow)
{
    ASSERT_EQ(SimStartLevel(0, 1), 1);
    EXPECT_EQ(Play(SimKeyRight, 30, 600).outcome, SimPlaying);
    EXPECT_LT(gameState.play.balls[0].x, 128.0f);
}

TEST_F(StepTest, MarbleRolledIntoAHoleLosesALife)
{
    ASSERT_EQ(SimStartLevel(1, 0), 1);
    EXPECT_EQ(gameState.play.lives, 5);
    Played p = Play(SimKeyRight, 40, 640);
    EXPECT_EQ(p.outcome, SimMarbleLost);
    EXPECT_EQ(p.tick, 151);
    EXPECT_EQ(gameState.play.lives, 4);
    // The next tick puts the marble back on its start.
    EXPECT_EQ(SimStep(0), SimPlaying);
    EXPECT_EQ(gameState.play.balls[0].flags, BallPresent);
    EXPECT_EQ(gameState.play.balls[0].x, 96.0f);
}

TEST_F(StepTest, SnapshotReplaysTheSameRun)
{
    ASSERT_EQ(SimStartLevel(0, 1), 1);
    for (int i = 0; i < 10; ++i)
        SimStep(SimKeyRight);
    SimSnapshot snapshot;
    SimSave(&snapshot);
    Played first = Play(SimKeyRight, 30, 640);
    ASSERT_EQ(first.outcome, SimLevelWon);
    EXPECT_EQ(gameState.play.levelIndex, 1);
    // A different try from the same point: it ends elsewhere.
    SimRestore(snapshot);
    EXPECT_EQ(gameState.play.levelIndex, 0);
    EXPECT_EQ(gameState.play.candidate.score, 0u);
    Played wrong = Play(SimKeyLeft, 30, 200);
    EXPECT_EQ(wrong.outcome, SimPlaying);
    // And the first try again, to the same tick and score.
    SimRestore(snapshot);
    Played again = Play(SimKeyRight, 30, 640);
    EXPECT_EQ(again.outcome, first.outcome);
    EXPECT_EQ(again.tick, first.tick);
    EXPECT_EQ(gameState.play.candidate.score, 1280u);
}

TEST_F(StepTest, SnapshotRestoresCellsTheRulesChanged)
{
    // A button pressed after the snapshot is released again by the restore.
    LevelListClear();
    Level* level = LevelCreate(3, 1);
    ASSERT_NE(level, nullptr);
    level->cells[0] = LevelCell{CellBallStart, 0, 0, 0};
    level->cells[1] = LevelCell{CellButton, 0, 0, 0};
    level->cells[2] = LevelCell{CellDoor, 15, 0, 0};
    ASSERT_EQ(SimStartLevel(0, 1), 1);
    SimSnapshot snapshot;
    SimSave(&snapshot);
    gameState.play.balls[0].x = 96.0f;
    SimStep(0);
    ASSERT_EQ(level->cells[1].state, 1);
    ASSERT_GT(gameState.play.buttons[0].speed, 0.0f);
    SimRestore(snapshot);
    EXPECT_EQ(level->cells[1].state, 0);
    EXPECT_EQ(gameState.play.buttons[0].speed, 0.0f);
    EXPECT_EQ(gameState.play.buttons[0].cell, &level->cells[1]);
}

TEST_F(StepTest, IndexOutsideTheListStartsNothing)
{
    EXPECT_EQ(SimStartLevel(2, 1), 0);
    EXPECT_EQ(SimStartLevel(-1, 1), 0);
}

}  // namespace
