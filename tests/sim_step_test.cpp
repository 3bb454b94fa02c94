// The shared simulation step on the runner's fixture levels: a marble tilted
// onto its pad wins, one rolled into a hole costs a life.
#include <gtest/gtest.h>

#include <vector>

#include "core/state.h"
#include "core/level.h"
#include "sim/fixed_step.h"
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

namespace {

// Real time in, whole ticks out: fractions carry over to later frames, a
// tick due within 2 ms runs early and the next frame pays for it, a stall
// runs at most the cap and forgets the rest, nothing is run for time that
// went backwards.
TEST(PaceTest, FramesTurnIntoWholeTicks)
{
    struct Case {
        const char* what;
        std::vector<double> frames;  // ms
        std::vector<int> due;
    } cases[] = {
        {"60 fps timed in whole ms", {16, 17, 17, 16, 17, 17}, {1, 1, 1, 1, 1, 1}},
        {"62.5 fps borrows 2 ms at most", {16, 16, 16, 16, 16}, {1, 1, 1, 0, 1}},
        {"144 fps", {7, 7, 7, 7, 7}, {0, 0, 1, 0, 1}},
        {"11 fps", {90, 90, 90, 90, 90}, {5, 5, 6, 5, 6}},
        {"a stall runs the cap and drops the rest", {1000, 16.67}, {8, 1}},
        {"a clock that went back", {-50, 17}, {0, 1}},
        {"just short of the slack, then over it", {14.6, 0.1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SimPace pace;
        SimPaceReset(&pace);
        std::vector<int> due;
        for (double ms : c.frames)
            due.push_back(SimPaceDue(&pace, ms));
        EXPECT_EQ(due, c.due) << c.what;
    }
}

struct Counted {
    int before = 0;
    int lastIndex = -1;
    int after = 0;
    int stopAt = -1;             // mayTick turns false once this many ran
    std::vector<float> factors;  // frameClock.factor seen by each tick
};

bool CountedMayTick(void* context)
{
    Counted* c = (Counted*)context;
    return c->stopAt < 0 || c->after < c->stopAt;
}

void CountedBefore(int index, void* context)
{
    Counted* c = (Counted*)context;
    // Indexes count the ticks of one call from 0.
    EXPECT_TRUE(index == 0 || index == c->lastIndex + 1) << index;
    c->lastIndex = index;
    ++c->before;
    SimSetTiltKeys(SimKeyRight);
}

void CountedAfter(int index, int, void* context)
{
    Counted* c = (Counted*)context;
    ++c->after;
    c->factors.push_back(frameClock.factor);
}

// Ticks run at a factor of exactly 1 whatever the frame's drawn factor, and
// that factor is back once they ran; a tick with an outcome ends the frame
// and what the frame still owed is not run later.
TEST_F(StepTest, AdvanceRunsDueTicksAtFactorOneAndStopsAtAnOutcome)
{
    // Held right, the marble of level 1 falls into its hole at some tick.
    ASSERT_EQ(SimStartLevel(1, 0), 1);
    const Played reference = Play(SimKeyRight, 640, 640);
    ASSERT_EQ(reference.outcome, SimMarbleLost);

    ASSERT_EQ(SimStartLevel(1, 0), 1);
    SimPace pace;
    SimPaceReset(&pace);
    Counted counted;
    SimTickHooks hooks = {CountedMayTick, CountedBefore, CountedAfter, &counted};
    frameClock.factor = 5.4f;
    int ran = 0;
    EXPECT_EQ(SimAdvance(&pace, 90.0, hooks, &ran), SimPlaying);
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(counted.after, 5);
    EXPECT_EQ(frameClock.factor, 5.4f);
    for (float f : counted.factors)
        EXPECT_EQ(f, 1.0f);

    // Frames of 8 ticks and a bit reach the hole at the same tick as single
    // steps, and stop there: the time the frame still owed is dropped.
    int outcome = SimPlaying;
    for (int frame = 0; frame < 100 && outcome == SimPlaying; ++frame)
        outcome = SimAdvance(&pace, 8 * 1000.0 / 60 + 5, hooks, &ran);
    EXPECT_EQ(outcome, SimMarbleLost);
    EXPECT_EQ(counted.after, reference.tick);
    EXPECT_EQ(SimPaceDue(&pace, 0.0), 0) << "owed time survived an outcome";

    // mayTick false: the frame runs nothing more and forgets what it owed.
    counted.stopAt = counted.after + 2;
    EXPECT_EQ(SimAdvance(&pace, 90.0, hooks, &ran), SimPlaying);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(SimPaceDue(&pace, 0.0), 0);
}

}  // namespace
