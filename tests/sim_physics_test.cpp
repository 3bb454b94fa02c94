// One tick of marble movement, collisions and the pulls of the cells.
#include <gtest/gtest.h>
#include <math.h>

#include "core/state.h"
#include "sim/physics.h"
#include "sim_levels.h"

namespace {

// Each test runs at a frame factor of 1, so one MoveBall call covers one frame, and clears the
// level list afterwards so the next test loads its own.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frameClock.factor = 1.0f;
        SeamLog::Install();
    }
    void TearDown() override { LevelListClear(); }

    // Puts the level in play with no marbles of its own and one marble at (x, y).
    Ball* Place(const LevelText& text, float x, float y, float vx = 0, float vy = 0)
    {
        // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT.
        EXPECT_TRUE(UseLevel(text));
        PlayState& ps = gameState.play;
        // Dropping the level's own marbles makes the added marble index 0 and the only one in
        // play.
        ps.ballCount = 0;
        return AddBall(x, y, vx, vy);
    }
    Ball* AddBall(float x, float y, float vx, float vy)
    {
        PlayState& ps = gameState.play;
        // The marble takes the next free slot and ballCount grows by one, so later calls place
        // marbles at indexes 1, 2 and so on.
        Ball* b = &ps.balls[ps.ballCount];
        *b = Ball{};
        b->index = ps.ballCount++;
        b->x = x;
        b->y = y;
        b->vx = vx;
        b->vy = vy;
        // Radius 24 in 64-unit cells; two marbles touch when their centres are 48 apart.
        b->radius = 24.0f;
        b->mass = 1.0f;
        b->flags = BallPresent;
        // The cell comes from truncating by 64: x = 100.5 lies in column 1.
        b->cellX = (int)(x / 64);
        b->cellY = (int)(y / 64);
        return b;
    }
};

TEST_F(PhysicsTest, ConstantsFollowTheirExpressions)
{
    // The squared radii are 30.4², 12.8² and 19.2²; the pull tests below use these radii.
    EXPECT_FLOAT_EQ(physics.outerRadius2, 924.16f);
    EXPECT_FLOAT_EQ(physics.voidRadius2, 163.84f);
    EXPECT_FLOAT_EQ(physics.teleportRadius2, 368.64f);
    EXPECT_NEAR(physics.kPull, 0.0706845f, 1e-6f);
    EXPECT_NEAR(physics.kVoid, 0.0706845f, 1e-6f);
    EXPECT_NEAR(physics.kBump, 0.0176711f, 1e-6f);
}

// With zero speed and zero acceleration the position must come back bit for bit, and a hit state
// already set is left alone.
TEST_F(PhysicsTest, MarbleAtRestStaysAndKeepsItsHitState)
{
    Ball* b = Place({{"...", "..."}}, 100.5f, 40.25f);
    b->wasHit = 1;
    MoveBall(b, 0, 0, 0.93f);
    EXPECT_EQ(b->x, 100.5f);
    EXPECT_EQ(b->y, 40.25f);
    EXPECT_EQ(b->wasHit, 1);
}

TEST_F(PhysicsTest, FreeMoveAppliesFrictionLimitsAndDeadZone)
{
    struct Case {
        const char* what;
        float v, accel, friction, dt;
        float expectV;
    };
    // Traces: 10·0.93 + 0.5 = 9.8; friction 0.5 over dt 2 gives 10·0.5² = 2.5; 40 is limited to 32
    // before the 1 is added, giving 33; 0.009 falls in the dead zone and becomes 0.
    const Case cases[] = {
        {"friction then acceleration", 10.0f, 0.5f, 0.93f, 1.0f, 10.0f * 0.93f + 0.5f},
        {"friction over two frames", 10.0f, 0.0f, 0.5f, 2.0f, 2.5f},
        {"speed limit before acceleration", 40.0f, 1.0f, 1.0f, 1.0f, 33.0f},
        {"dead zone", 0.009f, 0.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameClock.factor = c.dt;
        // One row of 32 stones is 2048 units wide, so no wall is reached in one frame; y 32 is the
        // middle of row 0.
        Ball* b = Place({{std::string(32, '.')}}, 200.0f, 32.0f, c.v, 0.0f);
        MoveBall(b, c.accel, 0.0f, c.friction);
        EXPECT_NEAR(b->vx, c.expectV, 1e-4f);
        // The position moves by dt times the new speed, not the old one: 200 + 1·9.8 = 209.8.
        EXPECT_NEAR(b->x, 200.0f + c.dt * c.expectV, 1e-3f);
        EXPECT_EQ(b->wasHit, 0);
    }
}

// The marble's bottom edge sits at 39.5 + 24 = 63.5, and acceleration pushes it down into the wall
// row.
TEST_F(PhysicsTest, RestingContactStopsOnlySlowMarbles)
{
    // The wall row starts at y = 64; the marble's edge is half a unit above it.
    struct Case {
        float vy;
        bool stops;
    };
    // Any component below 2, even one moving away, is stopped when pushed into the wall.
    const Case cases[] = {{1.5f, true}, {-1.9f, true}, {3.0f, false}, {-2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        Ball* b = Place({{"...", "###"}}, 96.0f, 39.5f, 0.0f, c.vy);
        MoveBall(b, 0.0f, 0.5f, 1.0f);
        if (c.stops) {
            EXPECT_EQ(b->vy, 0.0f);
            EXPECT_EQ(b->y, 39.5f);
        } else {
            EXPECT_NE(b->vy, 0.0f);
        }
    }
    // Below the threshold it stays put tick after tick.
    Ball* b = Place({{"...", "###"}}, 96.0f, 39.5f, 0.0f, 0.0f);
    // Fifty frames of acceleration 2 with friction 0.93 still never lift the marble off its
    // resting place.
    for (int i = 0; i < 50; ++i)
        MoveBall(b, 0.0f, 2.0f, 0.93f);
    EXPECT_EQ(b->y, 39.5f);
    EXPECT_EQ(b->vy, 0.0f);
}

TEST_F(PhysicsTest, WallSidesBounceAndSoundOncePerContact)
{
    // Bottom edge at 60, moving down 6: the marble would reach 66 and so strikes the wall top at
    // 64; its speed is reflected at 0.8 of itself, 6 to -4.8.
    Ball* b = Place({{"...", "###"}}, 96.0f, 36.0f, 0.0f, 6.0f);
    MoveBall(b, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(b->hits, HitPlusY);
    EXPECT_FLOAT_EQ(b->vy, -4.8f);
    EXPECT_LE(b->y + 24.0f, 64.0f);
    EXPECT_EQ(b->wasHit, 1);
    EXPECT_EQ(SeamLog::Count(SfxBallWall), 1);
    // Pushed straight back in while still touching: no second sound.
    b->vy = 6.0f;
    MoveBall(b, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(b->hits, HitPlusY);
    EXPECT_EQ(SeamLog::Count(SfxBallWall), 1);
}

TEST_F(PhysicsTest, DoorsBlockOnlyWhileClosed)
{
    struct Case {
        uint8_t state;
        bool blocks;
    };
    const Case cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.state);
        // The door has all four walls, so whether it blocks depends on its state byte alone: 0
        // closed, 1 open.
        LevelText text{{"..D."}, 120, {{'D', {CellDoor, 15, 0, 0}}}};
        // The right edge at 124 moving 8 would pass x 128, the door cell's left side; when closed
        // the marble bounces back at -6.4, when open it travels the full 8 to x 108.
        Ball* b = Place(text, 100.0f, 32.0f, 8.0f, 0.0f);
        LevelCellAt(gameState.play.level, 2, 0)->state = c.state;
        MoveBall(b, 0.0f, 0.0f, 1.0f);
        if (c.blocks) {
            EXPECT_EQ(b->hits, HitPlusX);
            EXPECT_FLOAT_EQ(b->vx, -6.4f);
            EXPECT_LE(b->x + 24.0f, 128.0f);
        } else {
            EXPECT_EQ(b->hits, 0);
            EXPECT_EQ(b->x, 108.0f);
        }
    }
}

TEST_F(PhysicsTest, CornerNeedsBothSidesOfTheDiagonalNeighbour)
{
    // The corner point (128, 128) belongs to the cell at (2, 2). The marble
    // moves along +x below the top of that cell's side, so only the corner can be hit.
    struct Case {
        uint8_t walls;
        bool struck;
    };
    const Case cases[] = {
        {WallLowX | WallLowY, true},
        {15, true},
        {WallLowX, false},
        {WallLowY, false},
        {WallHighX | WallHighY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.walls);
        LevelText text{{"...", "...", "..W"}, 120, {{'W', {CellWall, c.walls, 0, 0}}}};
        // The marble's centre at y 112 is above the wall cell's top at 128, so its side x = 128 is
        // out of reach and only the corner point can be met.
        Ball* b = Place(text, 108.0f, 112.0f, 5.0f, 0.0f);
        MoveBall(b, 0.0f, 0.0f, 1.0f);
        // Only walls on both the low-x and low-y sides make the corner solid; either one alone, or
        // the far sides, let the marble pass.
        if (c.struck) {
            // A 45-degree reflection: +x becomes -y, at full speed since vy
            // did not point at the corner.
            EXPECT_EQ(b->hits, HitCorner);
            EXPECT_EQ(b->vx, 0.0f);
            EXPECT_FLOAT_EQ(b->vy, -5.0f);
            EXPECT_EQ(b->x, 110.0f);
            EXPECT_EQ(b->y, 112.0f);
        } else {
            EXPECT_EQ(b->hits, 0);
            EXPECT_EQ(b->x, 113.0f);
            EXPECT_EQ(b->vx, 5.0f);
        }
    }
}

TEST_F(PhysicsTest, EqualMarblesExchangeNormalSpeeds)
{
    struct Case {
        const char* what;
        float bx, by;            // b's position; a sits at (100, 100)
        float avx, avy, bvx, bvy;
    };
    const Case cases[] = {
        {"head-on", 140, 100, 5, 0, -3, 0},
        {"one at rest", 140, 100, 7, 0, 0, 0},
        {"diagonal line", 130, 130, 3, 3, 0, 0},
        {"glancing", 140, 110, 4, 1, -0.5f, 2},
        {"awkward values", 133.3f, 87.1f, 0.1f, -31.9f, 12.7f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ball a{}, b{};
        a.x = 100;
        a.y = 100;
        a.vx = c.avx;
        a.vy = c.avy;
        b.x = c.bx;
        b.y = c.by;
        b.vx = c.bvx;
        b.vy = c.bvy;
        a.mass = b.mass = 1.0f;
        // The test derives the normal from a's centre toward b's; head-on, n = (1, 0), an = 5 and
        // bn = -3, so a ends at -3 and b at 5.
        double len = hypot(c.bx - 100.0, c.by - 100.0);
        double nx = (c.bx - 100.0) / len, ny = (c.by - 100.0) / len;
        double an = c.avx * nx + c.avy * ny, bn = c.bvx * nx + c.bvy * ny;
        ASSERT_TRUE(BallsCollide(&a, &b));
        // Each keeps its tangential part and takes the other's normal part.
        EXPECT_NEAR(a.vx, c.avx + (bn - an) * nx, 1e-3);
        EXPECT_NEAR(a.vy, c.avy + (bn - an) * ny, 1e-3);
        EXPECT_NEAR(b.vx, c.bvx + (an - bn) * nx, 1e-3);
        EXPECT_NEAR(b.vy, c.bvy + (an - bn) * ny, 1e-3);
    }
    Ball a{}, b{};
    a.mass = b.mass = 1.0f;
    b.x = 30;
    // Two still marbles 30 apart are reported as not colliding.
    EXPECT_FALSE(BallsCollide(&a, &b));
}

TEST_F(PhysicsTest, MovingMarbleHandsItsSpeedToOneAtRest)
{
    // The centres are 50 apart, 2 more than two radii, so a's move of 6 brings them into contact;
    // equal masses swap normal speeds, so a stops and b takes the 6.
    Ball* a = Place({{"......"}}, 100.0f, 32.0f, 6.0f, 0.0f);
    Ball* b = AddBall(150.0f, 32.0f, 0.0f, 0.0f);
    MoveBall(a, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(a->hits, HitBall);
    EXPECT_NEAR(a->vx, 0.0f, 1e-5f);
    EXPECT_NEAR(b->vx, 6.0f, 1e-5f);
    EXPECT_EQ(SeamLog::Count(SfxBallBall), 1);
    // The check lets the marbles overlap by at most 1 unit after the tick.
    EXPECT_LT(a->x + 48.0f, b->x + 1.0f);
    // Marbles that are falling or teleporting are not struck.
    Ball* c = Place({{"......"}}, 100.0f, 32.0f, 6.0f, 0.0f);
    Ball* d = AddBall(150.0f, 32.0f, 0.0f, 0.0f);
    d->flags |= BallFalling;
    MoveBall(c, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(c->hits, 0);
}

TEST_F(PhysicsTest, ZeroLengthPathStaysFinite)
{
    // A frame factor of 0 leaves nothing to sweep: the plan must not divide 0 by 0.
    frameClock.factor = 0.0f;
    Ball* b = Place({{"...", "..."}}, 96.0f, 64.0f, 3.0f, -2.0f);
    MoveBall(b, 0.0f, 0.0f, 0.93f);
    EXPECT_EQ(b->x, 96.0f);
    EXPECT_EQ(b->y, 64.0f);
    EXPECT_TRUE(std::isfinite(b->vx) && std::isfinite(b->vy));
}

// result is what the pull returns, true when the marble is taken by the cell; expectVx and
// expectVy are the speeds after one pull.
struct PullCase {
    const char* what;
    float dx, dy;      // marble position relative to its cell's centre
    float vx, vy;
    bool result;
    float expectVx, expectVy;
};

class PullTest : public PhysicsTest {
protected:
    // A marble at the case's place in the one-cell level, pulled once; its
    // result and new speed checked. The marble is returned for further checks.
    Ball* ExpectPull(const char* cell, bool (*pull)(Ball*), const PullCase& c)
    {
        // The level is a single cell, whose centre is (32, 32).
        Ball* b = Place({{cell}}, 32 + c.dx, 32 + c.dy, c.vx, c.vy);
        EXPECT_EQ(pull(b), c.result);
        EXPECT_NEAR(b->vx, c.expectVx, 1e-4f);
        EXPECT_NEAR(b->vy, c.expectVy, 1e-4f);
        return b;
    }
};

TEST_F(PullTest, HolePullClampsAndSwallowsWithinEight)
{
    const float k = physics.kPull;
    // Within 8 the marble is swallowed with zero speed; up to 30.4 it is pulled by -offset·k; each
    // speed component is first limited to ±8, so (20, -20) becomes (8, -8) before the pull; (30,
    // 10) has d² = 1000, beyond 924.16, and only the limit applies.
    const PullCase cases[] = {
        {"at the centre", 0, 0, 5, 5, true, 0, 0},
        {"exactly 8 away", 8, 0, 1, 0, true, 0, 0},
        {"inside the reach", 20, 0, 0, 0, false, -20 * k, 0},
        {"fast marble clamped first", -20, 0, 20, -20, false, 8 + 20 * k, -8},
        {"just inside 30.4", 30.3f, 0, 0, 0, false, -30.3f * k, 0},
        {"beyond the reach", 30, 10, 12, 0, false, 8, 0},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPull("o", HolePull, c);
    }
}

TEST_F(PullTest, VoidPullReachesEverywhereAndSwallowsWithin12_8)
{
    const float k = physics.kVoid;
    // The void pulls everywhere in its cell: the corner (31, 31) is beyond 30.4 yet still pulled,
    // and -30 is limited to -8 before the pull of -20·k is added.
    const PullCase cases[] = {
        {"within 12.8", 12.8f, 0, 3, 0, true, 0, 0},
        {"just outside", 13, 0, 0, 0, false, -13 * k, 0},
        {"far corner", 31, 31, 0, 0, false, -31 * k, -31 * k},
        {"clamped", 20, 0, -30, 0, false, -8 - 20 * k, 0},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPull(" ", VoidPull, c);
    }
}

TEST_F(PullTest, HollowHoldsAndBumpPushes)
{
    const float k = physics.kPull;
    // The hollow holds only strictly inside 8: at 7 it returns true with the speed untouched,
    // while at exactly 8 it pulls like a hole's outer reach.
    const PullCase cases[] = {
        {"bottom", 7, 0, 1, 0, true, 1, 0},
        {"side", 0, -20, 0, 0, false, 0, 20 * k},
        {"edge", 8, 0, 0, 0, false, -8 * k, 0},
        {"outside", 31, 0, 2, 0, false, 2, 0},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ball* b = ExpectPull("h", HollowPull, c);
        float d2 = c.dx * c.dx + c.dy * c.dy;
        // Depth goes from -0.2 at the centre to 0 at the 30.4 rim; the side case has d² = 400,
        // giving z = -0.2·(1 - 400/924.16) ≈ -0.113.
        EXPECT_NEAR(b->z, d2 <= 924.16f ? -0.2f * (1 - d2 / 924.16f) : 0.0f, 1e-6f);
    }
    // BumpPush adds outward push to the acceleration rather than the speed: at 10 units, 10·kBump
    // is added, and z rises to 0.2·(1 - 100/924.16).
    Ball* b = Place({{"n"}}, 32 + 10, 32, 0, 0);
    float accel[2] = {0.5f, 0.0f};
    BumpPush(b, accel);
    EXPECT_NEAR(accel[0], 0.5f + 10 * physics.kBump, 1e-6f);
    EXPECT_NEAR(b->z, 0.2f * (1 - 100 / 924.16f), 1e-6f);
    accel[0] = 0.5f;
    // At 31 units, d² = 961 is outside 30.4, so neither the acceleration nor z is changed.
    b->x = 32 + 31;
    BumpPush(b, accel);
    EXPECT_EQ(accel[0], 0.5f);
    EXPECT_EQ(b->z, 0.0f);
}

TEST_F(PhysicsTest, TeleportCaptureRadius)
{
    // Capture includes its edge: 19.2 is exactly the teleport radius, 19.3 is beyond it; the cell
    // here is plain stone.
    Ball* b = Place({{"."}}, 32 + 19.2f, 32);
    EXPECT_TRUE(TeleportCaptured(b));
    b->x = 32 + 19.3f;
    EXPECT_FALSE(TeleportCaptured(b));
}

TEST_F(PhysicsTest, DoorGroupTouchUsesTheBoundingSquare)
{
    // D at column 2 of row 0 is group 3, already open; E below it is group 4, closed; the group is
    // taken from the param byte.
    LevelText text{{"..D", "..E"}, 120, {{'D', {CellDoor, 15, 3, 1}}, {'E', {CellDoor, 15, 4, 0}}}};
    Ball* b = Place(text, 100.0f, 32.0f);
    // Right edge at 124, short of the door column at 128; moved to x 105 the edge reaches 129.
    EXPECT_FALSE(BallOnDoorGroup(b, 3));  // right edge at 124
    b->x = 105.0f;
    EXPECT_TRUE(BallOnDoorGroup(b, 3));   // open or closed
    EXPECT_FALSE(BallOnDoorGroup(b, 4));
    // At y 41 the bottom edge reaches 65, over the row boundary at 64, so the square now touches E
    // as well.
    b->y = 41.0f;
    EXPECT_TRUE(BallOnDoorGroup(b, 4));
}

}  // namespace
