// The per-tick rules: falls and lives, bonuses, buttons and doors,
// teleporters, the HARD time limit, scoring, the level clock and the tilt.
#include <gtest/gtest.h>

#include "core/state.h"
#include "sim/level_clock.h"
#include "sim/rules.h"
#include "sim/sim_step.h"
#include "sim/tilt_input.h"
#include "sim_levels.h"

namespace {

// Stands in for the time-of-day source; tests move it by hand to drive the level clock.
uint32_t fakeTimeOfDay = 0;
uint32_t FakeClock() { return fakeTimeOfDay; }

// All four cells have param 0, which is how these tests pair the button with its door and the
// teleporter with its arrival slot 0.
const LevelCell Button0{CellButton, 0, 0, 0};
const LevelCell Door0{CellDoor, 15, 0, 0};
const LevelCell Teleporter0{CellTeleporter, 0, 0, 0};
const LevelCell Arrival0{CellTeleportArrival, 0, 0, 0};

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frameClock.factor = 1.0f;
        SeamLog::Install();
        fakeTimeOfDay = 1000;
        // The time hook is set after Install, which resets the whole seam and would otherwise drop
        // it.
        gameSeam.timeOfDay = FakeClock;
        // Difficulty 1 is below HARD, which these tests set as 2 where a time limit is wanted.
        gameState.difficulty = 1;
        gameState.clockPaused = 0;
        for (int& key : gameState.heldKeys)
            key = 0;
    }
    void TearDown() override { LevelListClear(); }

    PlayState& Start(const std::vector<LevelText>& levels, int lives = 3, uint32_t score = 0)
    {
        EXPECT_TRUE(UseLevels(levels));
        PlayState& ps = gameState.play;
        // Lives and score are overwritten after BeginGame; lifeScoreMark matches the score so
        // extra-life thresholds count from there, and the clock is reset to the fake time.
        EXPECT_EQ(BeginGame(0), 1);
        ps.lives = lives;
        ps.candidate.score = score;
        ps.lifeScoreMark = score;
        ClockReset(ps.clockMark, ps.levelSeconds);
        return ps;
    }
    static void PutBall(Ball& b, int col, int row)
    {
        // prevX and prevY are set too, so the next tick sees no travel from the marble's old spot.
        b.x = b.prevX = 64.0f * col + 32;
        b.y = b.prevY = 64.0f * row + 32;
        b.vx = b.vy = 0.0f;
    }
    // Returns the tick on which the marble's flags became 0, or -1 if that did not happen within
    // limit; each tick must also keep the game going.
    static int RunUntilGone(PlayState& ps, int index, int limit = 400)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            EXPECT_EQ(GameUpdate(), GameContinue);
            if (ps.balls[index].flags == 0)
                return tick;
        }
        return -1;
    }
};

TEST_F(RulesTest, LostMarbleWithOneLifeEndsTheGameNextTick)
{
    PlayState& ps = Start({{{"a.o"}}}, 1);
    PutBall(ps.balls[0], 2, 0);
    // The first tick over the hole marks the marble as falling and plays the fall sound once.
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.balls[0].flags, BallPresent | BallFalling);
    EXPECT_EQ(SeamLog::Count(SfxBallFall), 1);
    EXPECT_EQ(RunUntilGone(ps, 0), 99);  // scale 100 shrinks by 1 a tick, from the first
    EXPECT_EQ(ps.lives, 0);
    // The life is taken when the marble is gone; the game is only reported lost on the following
    // tick, and no start screen appears.
    EXPECT_EQ(GameUpdate(), GameLost);
    EXPECT_EQ(SeamLog::StartScreens(), 0);
}

TEST_F(RulesTest, LostMarbleWithLivesLeftRestartsTheLevel)
{
    PlayState& ps = Start({{{"a.o"}}}, 2);
    PutBall(ps.balls[0], 2, 0);
    RunUntilGone(ps, 0);
    EXPECT_EQ(ps.lives, 1);
    // Moving the time on by 30 shows that the restart takes the mark from the current time, not
    // the old one.
    fakeTimeOfDay += 30;
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.tickEvents, EventRestart);
    EXPECT_EQ(ps.balls[0].flags, BallPresent);
    EXPECT_EQ(ps.balls[0].x, 32.0f);
    EXPECT_EQ(ps.clockMark, fakeTimeOfDay);
    EXPECT_EQ(ps.levelSeconds, 0u);
    EXPECT_EQ(SeamLog::StartScreens(), 1);
}

TEST_F(RulesTest, BonusIsCollectedOnceAndComesBackAfterARestart)
{
    // Starting at 40, collecting the bonus adds 100, giving 140.
    PlayState& ps = Start({{{"a*o"}}}, 3, 40);
    ASSERT_EQ(ps.bonusCount, 1);
    PutBall(ps.balls[0], 1, 0);
    // Ten ticks on the same cell still give one collection and one sound.
    for (int i = 0; i < 10; ++i)
        GameUpdate();  // resting on the bonus cell
    EXPECT_EQ(ps.candidate.score, 140u);
    EXPECT_EQ(SeamLog::Count(SfxCling), 1);
    // State 2 right after collection, 0 fifty ticks later; a restart of the level makes it 1 again
    // and it can be collected once more, 140 + 100 = 240.
    EXPECT_EQ(ps.bonuses[0].state, 2);
    for (int i = 0; i < 50; ++i)
        GameUpdate();
    EXPECT_EQ(ps.bonuses[0].state, 0);

    PutBall(ps.balls[0], 2, 0);
    RunUntilGone(ps, 0);
    GameUpdate();  // the restart
    EXPECT_EQ(ps.bonuses[0].state, 1);
    PutBall(ps.balls[0], 1, 0);
    GameUpdate();
    EXPECT_EQ(ps.candidate.score, 240u);
}

TEST_F(RulesTest, ButtonOpensAndASecondPressClosesAtOnce)
{
    PlayState& ps = Start({{{"aB.", "..D"}, 120, {{'B', Button0}, {'D', Door0}}}});
    LevelCell* button = LevelCellAt(ps.level, 1, 0);
    LevelCell* door = LevelCellAt(ps.level, 2, 1);
    struct Step {
        const char* what;
        int col;       // where the marble is put before the tick
        int ticks;
        uint8_t buttonState, doorState;
        float speed;
    };
    // Moving the marble to column 0 between steps makes each press a fresh arrival on the button;
    // a press while the button is down reverses it at once, and so does one on fully opened doors.
    const Step steps[] = {
        {"press", 1, 1, 1, 0, 0.01f},
        {"sinking, still solid", 0, 50, 1, 0, 0.01f},
        {"second press while sinking", 1, 1, 0, 0, -0.01f},
        {"risen", 0, 60, 0, 0, 0.0f},
        {"press again", 1, 1, 1, 0, 0.01f},
        {"open", 0, 110, 1, 1, 0.0f},
        {"press on open doors", 1, 1, 0, 0, -0.01f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        PutBall(ps.balls[0], s.col, 0);
        for (int i = 0; i < s.ticks; ++i)
            GameUpdate();
        EXPECT_EQ(button->state, s.buttonState);
        EXPECT_EQ(door->state, s.doorState);
        EXPECT_FLOAT_EQ(ps.buttons[0].speed, s.speed);
    }
    // Four presses each play the button sound; the door sound came twice, when the doors finished
    // rising and when they opened.
    EXPECT_EQ(SeamLog::Count(SfxButton), 4);
    EXPECT_EQ(SeamLog::Count(SfxDoor), 2);  // risen, open
}

TEST_F(RulesTest, PressedButtonRefusesWhileAMarbleIsOnItsDoors)
{
    PlayState& ps = Start({{{"aB.", "bDD"}, 120, {{'B', Button0}, {'D', Door0}}}});
    PutBall(ps.balls[0], 1, 0);
    GameUpdate();
    ASSERT_EQ(LevelCellAt(ps.level, 1, 0)->state, 1);
    // Forcing progress to 1 opens the doors on the next tick without waiting.
    ps.buttons[0].progress = 1.0f;
    GameUpdate();  // fully open
    ASSERT_EQ(LevelCellAt(ps.level, 1, 1)->state, 1);
    // Marble 1 now sits on the open door at column 2 of row 1, while marble 0 steps off the button
    // and onto it again.
    PutBall(ps.balls[1], 2, 1);
    PutBall(ps.balls[0], 0, 0);
    GameUpdate();
    PutBall(ps.balls[0], 1, 0);
    GameUpdate();
    // The press is refused with the error sound: button, door and speed stay as they were.
    EXPECT_EQ(SeamLog::Count(SfxError), 1);
    EXPECT_EQ(LevelCellAt(ps.level, 1, 0)->state, 1);
    EXPECT_EQ(LevelCellAt(ps.level, 1, 1)->state, 1);
    EXPECT_FLOAT_EQ(ps.buttons[0].speed, 0.0f);
}

TEST_F(RulesTest, TeleporterCarriesAMarbleToItsArrival)
{
    PlayState& ps = Start({{{"aT..X"}, 120, {{'T', Teleporter0}, {'X', Arrival0}}}});
    PutBall(ps.balls[0], 1, 0);
    // Arrival slot 0 is marked busy and its cell gets all four walls, so nothing else can roll
    // onto it during the trip.
    GameUpdate();
    EXPECT_EQ(ps.balls[0].flags, BallPresent | BallTeleportOut);
    EXPECT_EQ(ps.arrivalBusy[0], 1);
    EXPECT_EQ(LevelCellAt(ps.level, 4, 0)->walls, 15);
    EXPECT_EQ(SeamLog::Count(SfxTeleportStart), 1);
    for (int i = 0; i < 50; ++i)
        GameUpdate();
    // Fifty ticks later the marble appears at the arrival's centre, x 288, and fifty more finish
    // the arrival, free the slot and clear its walls.
    EXPECT_EQ(ps.balls[0].flags, BallPresent | BallTeleportIn);
    EXPECT_EQ(ps.balls[0].x, 4 * 64 + 32.0f);
    EXPECT_EQ(SeamLog::Count(SfxTeleportEnd), 1);
    for (int i = 0; i < 50; ++i)
        GameUpdate();
    EXPECT_EQ(ps.balls[0].flags, BallPresent);
    EXPECT_EQ(ps.arrivalBusy[0], 0);
    EXPECT_EQ(LevelCellAt(ps.level, 4, 0)->walls, 0);
}

TEST_F(RulesTest, RefusedTeleportPlaysErrorAndChangesNothing)
{
    struct Case {
        const char* what;
        bool arrivalBusy;  // else: a marble sits on the arrival
    };
    const Case cases[] = {{"occupied", false}, {"busy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reloads the level, so only the sound log has to be emptied by hand.
        SeamLog::Sounds().clear();
        PlayState& ps = Start({{{"aT.bX"}, 120, {{'T', Teleporter0}, {'X', Arrival0}}}});
        if (c.arrivalBusy)
            ps.arrivalBusy[0] = 1;
        else
            PutBall(ps.balls[1], 4, 0);
        PutBall(ps.balls[0], 1, 0);
        GameUpdate();
        EXPECT_EQ(SeamLog::Count(SfxError), 1);
        EXPECT_EQ(SeamLog::Count(SfxTeleportStart), 0);
        EXPECT_EQ(ps.balls[0].flags, BallPresent);
        EXPECT_EQ(ps.arrivalBusy[0], c.arrivalBusy ? 1 : 0);
        EXPECT_EQ(LevelCellAt(ps.level, 4, 0)->walls, 0);
        // After a refusal the marble stays on the teleporter cell at x 96, neither sent nor
        // marked.
        EXPECT_EQ(ps.balls[0].x, 64 + 32.0f);
    }
}

TEST_F(RulesTest, CellUnderTheMarbleSetsFrictionSurfaceAndSlope)
{
    struct Case {
        const char* what;
        LevelCell cell;
        float vx, vy;  // after one tick from (10, 0) at the cell centre
        float surface, z;
    };
    // From vx 10: stone friction gives 9.3, ice 9.8, mud 5; mud with walls 3 and the unknown type
    // 19 play as stone; a slope adds 1 before friction, (10 + 1)·0.93 for +x, and 1·0.93 on y for
    // +y.
    const Case cases[] = {
        {"stone", {CellStone, 0, 0, 0}, 9.3f, 0, 1, 0},
        {"mud", {CellMud, 0, 0, 0}, 5, 0, 2, -0.2f},
        {"mud edge tile plays as stone", {CellMud, 3, 0, 0}, 9.3f, 0, 1, 0},
        {"ice", {CellIce, 0, 0, 0}, 9.8f, 0, 0.5f, 0},
        {"ice under a bonus", {CellBonusIce, 0, 0, 0}, 9.8f, 0, 0.5f, 0},
        {"no behaviour of its own", {19, 0, 0, 0}, 9.3f, 0, 1, 0},
        {"slope toward +x", {CellSlopePlusX, 0, 0, 0}, 11 * 0.93f, 0, 1, 0.125f},
        {"slope toward -x", {CellSlopeMinusX, 0, 0, 0}, 9 * 0.93f, 0, 1, 0.125f},
        {"slope toward +y", {CellSlopePlusY, 0, 0, 0}, 9.3f, 0.93f, 1, 0.125f},
        {"slope toward -y", {CellSlopeMinusY, 0, 0, 0}, 9.3f, -0.93f, 1, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The marble goes on the centre of the 'x' cell at column 2, row 1, with stone all round
        // it.
        PlayState& ps = Start({{{"a.....", "..x...", "......"}, 120, {{'x', c.cell}}}});
        PutBall(ps.balls[0], 2, 1);
        ps.balls[0].vx = 10.0f;
        GameUpdate();
        EXPECT_NEAR(ps.balls[0].vx, c.vx, 1e-4f);
        EXPECT_NEAR(ps.balls[0].vy, c.vy, 1e-4f);
        EXPECT_EQ(ps.balls[0].surface, c.surface);
        EXPECT_NEAR(ps.balls[0].z, c.z, 1e-6f);
    }
}

TEST_F(RulesTest, MarbleLeavingAtTheTopLeftPlaysAsVoid)
{
    PlayState& ps = Start({{{"a."}}});
    // At x -5 the centre is left of the grid; the cell index is -1 and the marble falls as into
    // void within 40 ticks.
    ps.balls[0].x = -5.0f;
    ps.balls[0].y = 20.0f;
    for (int i = 0; i < 40 && !(ps.balls[0].flags & BallFalling); ++i)
        GameUpdate();
    EXPECT_TRUE(ps.balls[0].flags & BallFalling);
    EXPECT_EQ(ps.balls[0].cellX, -1);
}

TEST_F(RulesTest, LevelIsWonAtRestOnThePadWithTheBoardLevel)
{
    PlayState& ps = Start({{{"aA"}, 100}, {{"b.B"}}}, 3, 0);
    PutBall(ps.balls[0], 1, 0);
    // Even a tilt of 0.00015 blocks the win while the marble rests on its pad.
    ps.tiltX = 0.00015f;
    fakeTimeOfDay += 40;
    ClockUpdate(ps.clockMark, ps.levelSeconds);
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.levelIndex, 0);  // at rest on the pad, but the board is tilted
    ps.tiltX = 0.0f;
    EXPECT_EQ(GameUpdate(), GameContinue);  // the tilt's last push dies out
    EXPECT_EQ(ps.levelIndex, 0);
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.tickEvents, EventLevelWon);
    EXPECT_EQ(SeamLog::Calls(), (std::vector<std::string>{"won 0", "fly-out", "build", "start"}));
    EXPECT_EQ(ps.levelIndex, 1);
    // 40 seconds of a 100-second limit leave 60: the level gives 100 plus 10 per second left, 100
    // + 600 = 700.
    EXPECT_EQ(ps.candidate.score, 100u + 10 * 60);
    EXPECT_EQ(ps.candidate.seconds, 40u);
    EXPECT_EQ(ps.levelSeconds, 0u);
    // Marble slot 0 now has colour 1, from the 'b' of level 1.
    EXPECT_EQ(ps.balls[0].colour, 1);
    PutBall(ps.balls[0], 2, 0);
    SeamLog::Calls().clear();
    // The last level's win ends the game with GameWon and calls no screen hooks.
    EXPECT_EQ(GameUpdate(), GameWon);
    EXPECT_TRUE(SeamLog::Calls().empty());  // the last level opens no level screens
}

TEST_F(RulesTest, ScoringGivesEachThresholdOnce)
{
    struct Case {
        const char* what;
        uint32_t mark, score, seconds, limit;
        uint32_t expectScore;
        int expectLives;  // gained
    };
    // The level gives 100 plus 10 per second under the limit, 100 + 10·100 = 1100 for 20 of 120;
    // the cases cross 5000, 10000 and 15000, and one passing from 0 to the saturated maximum
    // crosses twelve thresholds, none beyond 5000000.
    const Case cases[] = {
        {"time bonus", 0, 0, 20, 120, 1100, 0},
        {"over the limit", 0, 0, 130, 120, 100, 0},
        {"one threshold", 4000, 4000, 20, 120, 5100, 1},
        {"two thresholds in one level", 4000, 4000, 0, 700, 11100, 2},
        {"already at a threshold", 5000, 5000, 120, 120, 5100, 0},
        {"bonuses crossed it during the level", 4950, 5050, 120, 120, 5150, 1},
        {"bonuses crossed two", 9900, 15100, 120, 120, 15200, 2},
        {"past the last threshold", 5000000, 5000000, 0, 10, 5000200, 0},
        {"a huge limit saturates", 0, 0, 0, 0xffffffffu, 0xffffffffu, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreEntry candidate = {};
        candidate.score = c.score;
        int32_t lives = 2;
        uint32_t mark = c.mark;
        // Thresholds are counted from mark, not from the score the level began with, so bonuses
        // that crossed one earlier in the level still earn their life; mark ends at the new score.
        ScoreLevel(candidate, c.seconds, c.limit, lives, 4, mark);
        EXPECT_EQ(candidate.score, c.expectScore);
        EXPECT_EQ(lives, 2 + c.expectLives);
        EXPECT_EQ(candidate.seconds, c.seconds);
        EXPECT_EQ(candidate.levelIndex, 4u);
        EXPECT_EQ(mark, c.expectScore);
    }
}

// Lives and scores may come from a saved game: gains stop at their limits
// instead of overflowing.
TEST_F(RulesTest, ExtraLivesAndBonusesSaturate)
{
    // From LivesMax - 1 two gained lives stop at LivesMax, and a count already at or past the
    // limit is left unchanged.
    const struct {
        int32_t before, after;
    } cases[] = {
        {LivesMax - 1, LivesMax},
        {LivesMax, LivesMax},
        {INT32_MAX, INT32_MAX},  // a value no loaded game is given; still no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        HighScoreEntry candidate = {};
        candidate.score = 4000;
        int32_t lives = c.before;
        uint32_t mark = 4000;
        ScoreLevel(candidate, 0, 700, lives, 0, mark);  // crosses two thresholds
        EXPECT_EQ(lives, c.after);
    }

    PlayState& ps = Start({{{"a*o"}}}, 3, 40);
    // A bonus of 100 on a score 50 below the maximum stops at UINT32_MAX.
    ps.candidate.score = UINT32_MAX - 50;
    PutBall(ps.balls[0], 1, 0);
    for (int i = 0; i < 10; ++i)
        GameUpdate();
    EXPECT_EQ(ps.candidate.score, UINT32_MAX);
}

TEST_F(RulesTest, HardCountdownSoundsOncePerSecondThenTimeIsUp)
{
    gameState.difficulty = 2;
    PlayState& ps = Start({{{"a."}, 15}}, 2);
    // The fake time never moves, so each second is set by hand, and five ticks per second check
    // that the warning plays once per second, not per tick.
    for (uint32_t second = 0; second < 15; ++second) {
        ps.levelSeconds = second;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(GameUpdate(), GameContinue);
        // Warnings begin at second 5 of 15: one sound for each second from 5 to 14, ten in all.
        EXPECT_EQ(SeamLog::Count(SfxTime), second < 5 ? 0 : (int)second - 4) << second;
    }
    EXPECT_EQ(ps.lives, 2);
    ps.levelSeconds = 15;
    // At the limit a life is lost, with the time-up sound and message, and the level restarts with
    // its count at 0.
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.lives, 1);
    EXPECT_EQ(SeamLog::Count(SfxTimeUp), 1);
    EXPECT_EQ(SeamLog::Messages(), std::vector<int>{MessageCodeTimeUp});
    EXPECT_EQ(ps.tickEvents, EventTimeUp | EventRestart);
    EXPECT_EQ(ps.levelSeconds, 0u);
    // A clock that jumps past the limit is up too; with no life left the game is lost.
    ps.levelSeconds = 17;
    EXPECT_EQ(GameUpdate(), GameLost);
    EXPECT_EQ(ps.lives, 0);
}

TEST_F(RulesTest, NoTimeLimitBelowHard)
{
    PlayState& ps = Start({{{"a."}, 15}}, 2);
    // Below HARD reaching the limit takes no life and plays neither time sound.
    ps.levelSeconds = 15;
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.lives, 2);
    EXPECT_EQ(SeamLog::Count(SfxTime) + SeamLog::Count(SfxTimeUp), 0);
}

TEST_F(RulesTest, RestartEndsTheTickBeforeTheWinTest)
{
    // The marble settles on its pad in the very tick the time runs out: the
    // level restarts and is not scored as won.
    gameState.difficulty = 2;
    PlayState& ps = Start({{{"aA"}, 30}, {{"b.B"}}}, 2, 0);
    PutBall(ps.balls[0], 1, 0);
    ps.levelSeconds = 30;
    // Time runs out on the same tick the marble rests on its pad: the restart wins, the level
    // stays 0 and no score is given.
    EXPECT_EQ(GameUpdate(), GameContinue);
    EXPECT_EQ(ps.tickEvents, EventTimeUp | EventRestart);
    EXPECT_EQ(ps.levelIndex, 0);
    EXPECT_EQ(ps.candidate.score, 0u);
    // With the last life gone it is a lost game, not a won level.
    PutBall(ps.balls[0], 1, 0);
    ps.levelSeconds = 30;
    EXPECT_EQ(GameUpdate(), GameLost);
    EXPECT_EQ(ps.candidate.score, 0u);
}

TEST_F(RulesTest, LevelClockCountsAcrossMidnightAndPauses)
{
    struct Case {
        const char* what;
        uint32_t markAt, now;
        int paused;
        uint32_t expectSeconds, expectMark;
    };
    // Seconds wrap at the end of the day: from 86398 to 2 counts 4. A clock set back counts
    // nothing and moves the mark back; a paused clock moves neither.
    const Case cases[] = {
        {"forward", 100, 103, 0, 3, 103},
        {"paused", 100, 103, 1, 0, 100},
        {"across midnight", 86398, 2, 0, 4, 2},
        {"clock set back a little", 5000, 4990, 0, 0, 4990},
        {"no change", 7, 7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameState.clockPaused = 0;
        uint32_t mark = 0, seconds = 9;
        fakeTimeOfDay = c.markAt;
        ClockReset(mark, seconds);
        EXPECT_EQ(seconds, 0u);
        EXPECT_EQ(mark, c.markAt);
        gameState.clockPaused = c.paused;
        fakeTimeOfDay = c.now;
        ClockUpdate(mark, seconds);
        EXPECT_EQ(seconds, c.expectSeconds);
        EXPECT_EQ(mark, c.expectMark);
    }
    // Resuming moves the mark so the pause is not counted.
    gameState.clockPaused = 0;
    uint32_t mark = 0, seconds = 0;
    fakeTimeOfDay = 100;
    ClockReset(mark, seconds);
    // Pausing twice gives the same state; resuming at 160 moves the mark there, so the 60 paused
    // seconds are not counted and 161 gives 1.
    EXPECT_EQ(PauseClock(1, mark), 1);
    EXPECT_EQ(PauseClock(1, mark), 1);
    fakeTimeOfDay = 160;
    EXPECT_EQ(PauseClock(0, mark), 0);
    EXPECT_EQ(mark, 160u);
    fakeTimeOfDay = 161;
    ClockUpdate(mark, seconds);
    EXPECT_EQ(seconds, 1u);
}

TEST_F(RulesTest, TiltFollowsHeldKeysAndEasesBack)
{
    struct Case {
        const char* what;
        int key;        // HeldKey held, or -1
        bool fine;
        int ticks;
        float start, expect;  // tiltX
    };
    // A held key moves the tilt 0.025 a tick, 0.01 with fine tilt, and stops at 1; released, 0.5
    // falls to 0.4 in one tick and 0.012 goes straight to 0.
    const Case cases[] = {
        {"right", KeyTiltPlusX, false, 10, 0.0f, 0.25f},
        {"fine left", KeyTiltMinusX, true, 10, 0.0f, -0.1f},
        {"clamped", KeyTiltPlusX, false, 50, 0.9f, 1.0f},
        {"released eases", -1, false, 1, 0.5f, 0.4f},
        {"released snaps to level", -1, false, 1, 0.012f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int& key : gameState.heldKeys)
            key = 0;
        if (c.key >= 0)
            gameState.heldKeys[c.key] = 1;
        gameState.heldKeys[KeyFineTilt] = c.fine;
        gameState.play.tiltX = c.start;
        gameState.play.tiltY = 0.3f;
        for (int i = 0; i < c.ticks; ++i)
            TiltInput();
        EXPECT_NEAR(gameState.play.tiltX, c.expect, 1e-5f);
        EXPECT_LT(gameState.play.tiltY, 0.3f);  // no y key: eases back
    }
}

TEST_F(RulesTest, AStickHoldsTheBoardAtItsOwnAngle)
{
    for (int& key : gameState.heldKeys)
        key = 0;
    gameState.heldKeys[KeyTiltPlusX] = 1;  // the stick wins over a held key
    gameState.play.tiltX = 0.9f;
    gameState.play.tiltY = 0.5f;
    gameState.stickX = -0.25f;
    gameState.stickY = 0.0f;  // centred: that axis eases back as usual
    // An off-centre stick sets the tilt straight to its value, -0.25 here, while the centred y
    // axis falls from 0.5 to 0.4.
    TiltInput();
    EXPECT_FLOAT_EQ(gameState.play.tiltX, -0.25f);
    EXPECT_NEAR(gameState.play.tiltY, 0.4f, 1e-5f);
    gameState.stickX = 0.0f;
    TiltInput();
    // With the stick centred, the held key moves the tilt again by its 0.025 step.
    EXPECT_NEAR(gameState.play.tiltX, -0.25f + 0.025f, 1e-5f) << "let go, the keys take over";
    gameState.heldKeys[KeyTiltPlusX] = 0;
}

// Past the limit of an EASY or NORMAL level the player sees the time spent
// counting on; a pause stops it and play picks it up where it stood, not
// from the limit. A new try of the level starts its own count again while
// the game's total keeps everything.
TEST_F(RulesTest, TimeSpentPastTheLimitSurvivesAPause)
{
    enum Action { Advance, Pause, Resume, Restart };
    struct Step {
        const char* what;
        Action action;
        uint32_t now;
        uint32_t level, overtime, game;
    };
    // With a 5-second limit, 8 seconds hold the level count at 5 and put 3 into overtime; after
    // the resume at 1020, 2 more seconds make overtime 5 and the game 10; after a restart at 1022,
    // 8 more seconds give level 5, overtime 3 and game 18.
    const Step steps[] = {
        {"under the limit", Advance, 1003, 3, 0, 3},
        {"a jump past the limit stops the level at it", Advance, 1008, 5, 3, 8},
        {"paused", Pause, 1008, 5, 3, 8},
        {"nothing counts while paused", Advance, 1020, 5, 3, 8},
        {"resumed", Resume, 1020, 5, 3, 8},
        {"the count goes on from where it stood", Advance, 1022, 5, 5, 10},
        {"a new try starts again", Restart, 1022, 0, 0, 10},
        {"the game keeps every try", Advance, 1030, 5, 3, 18},
    };
    gameState.difficulty = 1;
    PlayState& ps = Start({{{"a.o"}, 5}});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        fakeTimeOfDay = step.now;
        switch (step.action) {
        case Advance: SimAdvanceClock(); break;
        case Pause: PauseClock(1, ps.clockMark); break;
        case Resume: PauseClock(0, ps.clockMark); break;
        case Restart: RestartLevel(); break;
        }
        EXPECT_EQ(ps.levelSeconds, step.level);
        EXPECT_EQ(ps.overtimeSeconds, step.overtime);
        EXPECT_EQ(ps.gameSeconds, step.game);
    }
}

// The next level and a new game reset what they own, and nothing else.
TEST_F(RulesTest, GameTimeRunsAcrossLevelsAndStartsWithEachGame)
{
    PlayState& ps = Start({{{"a.o"}, 5}, {{"a.o"}, 5}});
    fakeTimeOfDay = 1009;
    SimAdvanceClock();
    ASSERT_EQ(ps.overtimeSeconds, 4u);
    // Moving to the next level clears the level and overtime counts but keeps the game's 9
    // seconds; two more seconds make it 11.
    ASSERT_EQ(NextLevel(0), 1);
    EXPECT_EQ(ps.levelSeconds, 0u);
    EXPECT_EQ(ps.overtimeSeconds, 0u);
    EXPECT_EQ(ps.gameSeconds, 9u);
    fakeTimeOfDay = 1011;
    SimAdvanceClock();
    EXPECT_EQ(ps.gameSeconds, 11u);
    ASSERT_EQ(BeginGame(1), 1);  // a loaded game counts from the load
    EXPECT_EQ(ps.gameSeconds, 0u);
    EXPECT_EQ(ps.overtimeSeconds, 0u);
}

}  // namespace
