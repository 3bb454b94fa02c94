// The frame's arithmetic without a display: the marbles' rolling and the
// values of the head-up display.
#include <gtest/gtest.h>

#include <math.h>

#include "render/hud.h"
#include "render/quat.h"
#include "render/scene.h"

// ---------------------------------------------------------------------------
// Rolling
// ---------------------------------------------------------------------------

TEST(Quat, EulerProductAndMatrix)
{
    const Quat x90 = QuatFromEuler(90, 0, 0);
    EXPECT_NEAR(sinf((float)M_PI / 4), x90.x, 1e-6);
    EXPECT_NEAR(cosf((float)M_PI / 4), x90.w, 1e-6);
    EXPECT_NEAR(0, x90.y, 1e-6);
    const Quat z90 = QuatFromEuler(0, 0, 90);
    EXPECT_NEAR(sinf((float)M_PI / 4), z90.z, 1e-6);

    // Two quarter turns about x make a half turn.
    const Quat x180 = QuatMultiply(x90, x90);
    EXPECT_NEAR(1, x180.x, 1e-6);
    EXPECT_NEAR(0, x180.w, 1e-6);
    // The product is not commutative: a b - b a has a vector part.
    const Quat ab = QuatMultiply(x90, z90), ba = QuatMultiply(z90, x90);
    EXPECT_GT(fabsf(ab.y - ba.y), 0.5f);

    float m[16];
    QuatToMatrix(z90, m);
    // Transposed layout: m1 = 2 (xy - zw) = -1 for a quarter turn about z.
    EXPECT_NEAR(0, m[0], 1e-6);
    EXPECT_NEAR(-1, m[1], 1e-6);
    EXPECT_NEAR(1, m[4], 1e-6);
    EXPECT_NEAR(1, m[10], 1e-6);
    EXPECT_EQ(0, m[12]);
    EXPECT_EQ(1, m[15]);

    const Quat zero = QuatNormalize({0, 0, 0, 0});
    EXPECT_EQ(1, zero.w);
    const Quat nan = QuatNormalize({NAN, 0, 0, 1});
    EXPECT_EQ(1, nan.w);
}

TEST(Quat, MarbleRollsByItsMoveAndSitsAtItsPlace)
{
    Ball ball = {};
    ball.spinW = 1;
    ball.surface = 2;  // mud doubles the turn
    ball.x = 96 + 10, ball.prevX = 96;
    ball.y = ball.prevY = 160;
    ball.z = 0.5f;
    UpdateMarbleMatrix(ball, 640, 0.1f);
    const Quat expected = QuatFromEuler(0, 0, 20);
    EXPECT_NEAR(expected.z, ball.spinZ, 1e-6);
    EXPECT_NEAR(expected.w, ball.spinW, 1e-6);
    EXPECT_FLOAT_EQ(106.0f / 640 - 0.5f, ball.rotation[12]);
    EXPECT_FLOAT_EQ(0.075f, ball.rotation[13]);
    EXPECT_FLOAT_EQ(0.25f - 0.5f, ball.rotation[14]);

    // No move, no turn; a never-initialised orientation still draws.
    Ball still = {};
    still.x = still.prevX = 32, still.y = still.prevY = 32;
    UpdateMarbleMatrix(still, 640, 0.1f);
    EXPECT_FLOAT_EQ(1, still.rotation[0]);
    EXPECT_FLOAT_EQ(1, still.rotation[5]);
}

// ---------------------------------------------------------------------------
// Head-up display values
// ---------------------------------------------------------------------------

TEST(Hud, RemainingTimeAndItsBlinking)
{
    Level level = {1, 1, 100, nullptr, nullptr};
    PlayState play = {};
    play.level = &level;
    struct Case {
        int difficulty;
        uint32_t spent;
        const char* text;
        bool shownAt12, shownAt13;
    };
    const Case cases[] = {
        {0, 25, "01:15", true, true},
        {2, 92, "00:08", false, true},   // HARD, last ten seconds: blinks
        {2, 90, "00:10", false, true},
        {2, 89, "00:11", true, true},    // steady above ten
        {0, 92, "00:08", true, true},    // EASY never blinks
        {1, 100, "00:00", true, true},
        {0, 250, "00:00", true, true},   // past the limit: no negative time
    };
    for (const Case& c : cases) {
        play.gameDifficulty = c.difficulty;
        play.levelSeconds = c.spent;
        char text[16];
        FormatHudTime(HudRemainingSeconds(play), text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.spent;
        EXPECT_EQ(c.shownAt12, HudTimeVisible(play, 12)) << c.spent;
        EXPECT_EQ(c.shownAt13, HudTimeVisible(play, 13)) << c.spent;
    }
}

// EASY and NORMAL do not end a level at its limit, so their clock must not
// sit at 00:00 from then on: it shows the time spent, still going.
TEST(Hud, ClockCountsUpPastTheLimitOutsideHard)
{
    Level level = {1, 1, 100, nullptr, nullptr};
    PlayState play = {};
    play.level = &level;
    struct Case {
        int difficulty;
        uint32_t spent, overtime;
        const char* text;
        bool up;
    };
    const Case cases[] = {
        {0, 40, 0, "01:00", false},   // before the limit: the countdown
        {1, 99, 5, "00:01", false},   // the overtime of a stopped clock only counts past it
        {0, 100, 0, "01:40", true},   // at the limit: the time spent
        {1, 100, 65, "02:45", true},
        {2, 100, 65, "00:00", false}, // HARD keeps its countdown
        {0, 100, 0xffffffffu, "99:59", true},  // no wrap into nonsense
    };
    for (const Case& c : cases) {
        play.gameDifficulty = c.difficulty;
        play.levelSeconds = c.spent;
        char text[16];
        FormatHudTime(HudClockSeconds(play, c.overtime), text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.difficulty << " " << c.spent << "+" << c.overtime;
        EXPECT_EQ(c.up, HudCountsUp(play)) << c.difficulty << " " << c.spent;
    }
}

TEST(Hud, OvertimeAcrossMidnightAndABackwardsClock)
{
    const uint32_t day = 86400;
    EXPECT_EQ(0u, ClockOvertime(500, 500));
    EXPECT_EQ(30u, ClockOvertime(500, 530));
    EXPECT_EQ(20u, ClockOvertime(day - 10, 10));  // past midnight
    EXPECT_EQ(0u, ClockOvertime(500, 490));       // the clock was set back a little
}
