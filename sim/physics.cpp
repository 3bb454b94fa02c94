/*
 * Moves marbles one tick at a time against the level in gameState.play. MoveBall decays, clamps
 * and accelerates the velocity, then PlanSweep and RunSweep walk the path in unit steps, testing
 * each probe against neighbouring side walls, then wall corners, then other marbles; a hit bounces
 * the marble and leaves it at the probe before. Only when nothing is hit does the marble move by
 * its full velocity. The pull and push functions act by distance from the cell centre, using
 * constants computed once into physics.
 */
#include "sim/physics.h"

#include <math.h>

#include "core/state.h"
#include "sim/frame_decay.h"
#include "sim/seam.h"

namespace {

const float SpeedLimit = 32.0f;
const float DeadZone = 0.01f;
const float RestingSpeed = 2.0f;
const float Restitution = 0.8f;
const float PullSpeedLimit = 8.0f;
// A sweep never takes more unit steps than this, whatever the frame factor.
const float MaxSweepSteps = 65536.0f;

// In exact arithmetic kPull and kVoid are equal, since 30.4² - 8² and 32² - 12.8² are both 860.16,
// giving 60.8 / 860.16 ≈ 0.0707; kBump is a quarter of kPull.
PhysicsConstants ComputeConstants()
{
    const float g = 2.0f * 30.4f;
    PhysicsConstants c;
    c.innerRadius2 = 8.0f * 8.0f;
    c.outerRadius2 = 30.4f * 30.4f;
    c.voidRadius2 = 12.8f * 12.8f;
    c.teleportRadius2 = 19.2f * 19.2f;
    c.kPull = g / (30.4f * 30.4f - 8.0f * 8.0f);
    c.kVoid = g / (32.0f * 32.0f - 12.8f * 12.8f);
    c.kBump = g * 0.25f / (30.4f * 30.4f - 8.0f * 8.0f);
    return c;
}

float Clamp(float v, float limit)
{
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// Cell coordinate of a world position, truncated toward zero. Positions far
// outside any board map to a coordinate that is outside too.
int CellCoord(float p)
{
    float c = truncf(p / CellUnits);
    // Also catches infinities and NaN; NaN fails the test c > 0 and maps to -1000000.
    if (!(c > -1.0e6f && c < 1.0e6f))
        return c > 0 ? 1000000 : -1000000;
    return (int)c;
}

const LevelCell* CellAtPosition(float px, float py)
{
    return LevelCellAt(gameState.play.level, CellCoord(px), CellCoord(py));
}

bool SolidWith(const LevelCell* cell, int bits)
{
    // Every bit asked for must be set in the cell's walls, and the cell must be solid at all.
    return IsSolid(cell) && (cell->walls & bits) == bits;
}

void CellCentreDelta(const Ball* ball, float* dx, float* dy)
{
    *dx = (float)(CellUnits * ball->cellX + CellUnits / 2) - ball->x;
    *dy = (float)(CellUnits * ball->cellY + CellUnits / 2) - ball->y;
}

void RestingContact(Ball* b, float* ax, float* ay)
{
    // When the acceleration pushes a marble slower than RestingSpeed toward a solid wall one
    // radius plus one unit away, both that acceleration and that velocity component are zeroed, so
    // a marble held against a wall by tilt stays still instead of being swept into it again.
    float reach = b->radius + 1.0f;
    bool slowY = -RestingSpeed < b->vy && b->vy < RestingSpeed;
    bool slowX = -RestingSpeed < b->vx && b->vx < RestingSpeed;
    if (*ay > 0 && SolidWith(CellAtPosition(b->x, b->y + reach), WallLowY) && slowY)
        *ay = b->vy = 0.0f;
    if (*ay < 0 && SolidWith(CellAtPosition(b->x, b->y - reach), WallHighY) && slowY)
        *ay = b->vy = 0.0f;
    if (*ax > 0 && SolidWith(CellAtPosition(b->x + reach, b->y), WallLowX) && slowX)
        *ax = b->vx = 0.0f;
    if (*ax < 0 && SolidWith(CellAtPosition(b->x - reach, b->y), WallHighX) && slowX)
        *ax = b->vx = 0.0f;
}

struct Sweep {
    int steps;
    float stepX, stepY;
};

int StepCount(float extent)
{
    // Whole unit steps along the major axis, capped at MaxSweepSteps so that a huge velocity or
    // frame factor cannot make the loop run long.
    float n = fabsf(truncf(extent));
    return n < MaxSweepSteps ? (int)n : (int)MaxSweepSteps;
}

// The path is walked in unit steps along its major axis, starting from the
// fractional part of the position. A path of zero length (both extents 0)
// takes a single probe on the spot instead of dividing 0 by 0.
Sweep PlanSweep(const Ball* b, float dt)
{
    float mx = dt * b->vx, my = dt * b->vy;
    float fx = b->x - truncf(b->x), fy = b->y - truncf(b->y);
    // Example: x = 10.25, vx = 3, y = 5.5, vy = 1, dt = 1 give ex = 3.25 and ey = 1.5: x is the
    // major axis, with 3 steps of stepX = 1 and stepY = 1.5 / 3.25 ≈ 0.46.
    float ex = mx > 0 ? mx + fx : mx - fx;
    float ey = my > 0 ? my + fy : my - fy;
    Sweep s;
    if (fabsf(ex) < fabsf(ey)) {
        s.steps = StepCount(ey);
        s.stepY = ey > 0 ? 1.0f : -1.0f;
        s.stepX = ex / fabsf(ey);
    } else {
        s.steps = StepCount(ex);
        s.stepX = ex > 0 ? 1.0f : -1.0f;
        s.stepY = ex != 0.0f ? ey / fabsf(ex) : 0.0f;
        if (ex == 0.0f)
            s.stepX = 0.0f;
    }
    return s;
}

bool SweepSide(Ball* b, float px, float py, int col, int row)
{
    const Level* level = gameState.play.level;
    float r = b->radius;
    // Sides are tried +x, -x, +y, -y and the first hit wins; a wall reverses the normal component
    // and damps both by Restitution, so vx = 10 becomes -8.
    if (b->vx > 0 && SolidWith(LevelCellAt(level, col + 1, row), WallLowX) && CellUnits * (col + 1) < px + r) {
        b->vx = -Restitution * b->vx;
        b->vy = Restitution * b->vy;
        b->hits |= HitPlusX;
        return true;
    }
    if (b->vx < 0 && SolidWith(LevelCellAt(level, col - 1, row), WallHighX) && px - r < CellUnits * col) {
        b->vx = -Restitution * b->vx;
        b->vy = Restitution * b->vy;
        b->hits |= HitMinusX;
        return true;
    }
    if (b->vy > 0 && SolidWith(LevelCellAt(level, col, row + 1), WallLowY) && CellUnits * (row + 1) < py + r) {
        b->vx = Restitution * b->vx;
        b->vy = -Restitution * b->vy;
        b->hits |= HitPlusY;
        return true;
    }
    if (b->vy < 0 && SolidWith(LevelCellAt(level, col, row - 1), WallHighY) && py - r < CellUnits * row) {
        b->vx = Restitution * b->vx;
        b->vy = -Restitution * b->vy;
        b->hits |= HitMinusY;
        return true;
    }
    return false;
}

// One diagonal neighbour: dx, dy are -1 or +1, the side of the corner.
bool SweepCorner(Ball* b, const Sweep& s, float px, float py, int col, int row, int dx, int dy)
{
    // Reached only when no side was hit on this probe; the corner counts when the marble moves
    // toward at least one of its sides, the diagonal cell carries both walls facing the probe's
    // cell, and the probe lies within one radius of the shared corner point.
    bool towardX = dx < 0 ? b->vx < 0 : b->vx > 0;
    bool towardY = dy < 0 ? b->vy < 0 : b->vy > 0;
    if (!towardX && !towardY)
        return false;
    int bits = (dx < 0 ? WallHighX : WallLowX) | (dy < 0 ? WallHighY : WallLowY);
    if (!SolidWith(LevelCellAt(gameState.play.level, col + dx, row + dy), bits))
        return false;
    float cornerX = (float)(CellUnits * (dx < 0 ? col : col + 1));
    float cornerY = (float)(CellUnits * (dy < 0 ? row : row + 1));
    float ddx = px - cornerX, ddy = py - cornerY;
    if (!(ddx * ddx + ddy * ddy < b->radius * b->radius))
        return false;
    // Example: the +x, +y corner with vx = 4 and vy = 2, moving toward both, gives vx = -0.8 * 2 =
    // -1.6 and vy = -0.8 * 4 = -3.2.
    float fx = towardX ? Restitution : 1.0f;
    float fy = towardY ? Restitution : 1.0f;
    // Both corners on the falling diagonal turn (vx, vy) into -(vy, vx), the
    // other two into (vy, vx): a reflection on the 45-degree line through the corner.
    float sign = dx == dy ? -1.0f : 1.0f;
    float vx = b->vx, vy = b->vy;
    b->vx = sign * fx * vy;
    b->vy = sign * fy * vx;
    b->x = towardX ? px - s.stepX : px;
    b->y = towardY ? py - s.stepY : py;
    b->hits |= HitCorner;
    return true;
}

bool SweepCorners(Ball* b, const Sweep& s, float px, float py, int col, int row)
{
    return SweepCorner(b, s, px, py, col, row, -1, -1) || SweepCorner(b, s, px, py, col, row, 1, -1)
        || SweepCorner(b, s, px, py, col, row, -1, 1) || SweepCorner(b, s, px, py, col, row, 1, 1);
}

bool SweepBalls(Ball* b, float px, float py)
{
    PlayState& ps = gameState.play;
    const int busy = BallFalling | BallTeleportOut | BallTeleportIn;
    for (int j = 0; j < ps.ballCount; ++j) {
        Ball* other = &ps.balls[j];
        // Absent marbles and those falling or teleporting are passed through; BallsOverlapAt skips
        // the marble itself.
        if (!(other->flags & BallPresent) || (other->flags & busy))
            continue;
        if (BallsOverlapAt(b, other, px, py)) {
            BallsCollide(b, other);
            b->hits |= HitBall;
            return true;
        }
    }
    return false;
}

bool RunSweep(Ball* b, const Sweep& s)
{
    float px = b->x, py = b->y;
    bool hit = false;
    // The loop is inclusive, so n steps take n + 1 probes and a zero-length sweep still probes
    // once on the spot; it ends after the first probe with a hit.
    for (int i = 0; i <= s.steps && !hit; ++i) {
        px += s.stepX;
        py += s.stepY;
        int col = CellCoord(px), row = CellCoord(py);
        if (SweepSide(b, px, py, col, row)) {
            hit = true;
            b->x = px - s.stepX;
            b->y = py - s.stepY;
        }
        if (!hit)
            hit = SweepCorners(b, s, px, py, col, row);
        // Marbles are tested even after a wall hit on the same probe, so one probe can bounce off
        // both.
        if (SweepBalls(b, px, py)) {
            hit = true;
            b->x = px - s.stepX;
            b->y = py - s.stepY;
        }
    }
    return hit;
}

}  // namespace

const PhysicsConstants physics = ComputeConstants();

bool IsSolid(const LevelCell* cell)
{
    if (!cell)
        return false;
    switch (cell->type) {
    case CellWall:
    case CellTeleportArrival:
    case CellSlopePlusY:
    case CellSlopeMinusX:
    case CellSlopeMinusY:
    case CellSlopePlusX:
        return true;
    case CellDoor:
        return cell->state == 0;
    default:
        return false;
    }
}

void MoveBall(Ball* b, float ax, float ay, float friction)
{
    float dt = frameClock.factor;
    float f = DecayOver(friction, dt);
    // Friction first, e.g. 0.93 at dt = 1 turns 10 into 9.3; then the limit of 32 either way, then
    // the dead zone below 0.01.
    b->vx = Clamp(b->vx * f, SpeedLimit);
    b->vy = Clamp(b->vy * f, SpeedLimit);
    if (-DeadZone < b->vx && b->vx < DeadZone)
        b->vx = 0.0f;
    if (-DeadZone < b->vy && b->vy < DeadZone)
        b->vy = 0.0f;
    RestingContact(b, &ax, &ay);
    b->hits = 0;
    b->vx += dt * ax;
    b->vy += dt * ay;
    if (b->vx == 0.0f && b->vy == 0.0f)
        return;
    if (RunSweep(b, PlanSweep(b, dt))) {
        // wasHit keeps the sounds to the first tick of a contact: a marble that stays against a
        // wall for several ticks plays them once.
        if (!b->wasHit) {
            if (b->hits & HitBall)
                SeamPlaySound(SfxBallBall);
            if (b->hits & (HitMinusY | HitPlusY | HitMinusX | HitPlusX | HitCorner))
                SeamPlaySound(SfxBallWall);
        }
        b->wasHit = 1;
        return;
    }
    // No hit: the whole move is taken at the full velocity.
    b->x += dt * b->vx;
    b->y += dt * b->vy;
    b->wasHit = 0;
}

bool BallsOverlapAt(const Ball* a, const Ball* b, float px, float py)
{
    if (a == b)
        return false;
    float dx = px - b->x, dy = py - b->y;
    float r = a->radius + b->radius;
    if (dx > r || dx < -r || dy > r || dy < -r)
        return false;
    return dx * dx + dy * dy < r * r;
}

bool BallsCollide(Ball* a, Ball* b)
{
    // Two marbles at rest are left as they are and report no collision.
    if (a->vx == 0.0f && a->vy == 0.0f && b->vx == 0.0f && b->vy == 0.0f)
        return false;
    // Velocities are split along the line of centres (an, bn) and across it (at, bt); only the
    // normal parts change. Conserving momentum p and the normal energy gives a quadratic with two
    // roots for b. Example with equal masses, an = 3, bn = 0: p = 3, e2 = 9, d = 3, roots 3 and 0;
    // 3 is farther from bn, so b leaves at 3 and a stops, exchanging their normal speeds.
    float theta = atan2f(b->y - a->y, b->x - a->x);
    float c = cosf(theta), s = sinf(theta);
    float an = s * a->vy + c * a->vx, bn = s * b->vy + c * b->vx;
    float at = c * a->vy - s * a->vx, bt = c * b->vy - s * b->vx;
    float p = a->mass * an + b->mass * bn;
    float e2 = (b->mass * bn * bn + a->mass * an * an) * a->mass;
    float d = sqrtf(fabsf(p * p - (p * p - e2) * (a->mass / b->mass + 1.0f)));
    float total = a->mass + b->mass;
    // One root is b's present normal speed, the other the one after the
    // impact. Rounding rarely gives the first exactly, so take the root
    // farther from it.
    float r1 = (p + d) / total, r2 = (p - d) / total;
    float bnNew = fabsf(r1 - bn) >= fabsf(r2 - bn) ? r1 : r2;
    float anNew = (p - b->mass * bnNew) / a->mass;
    a->vx = anNew * c - at * s;
    a->vy = anNew * s + at * c;
    b->vx = bnNew * c - bt * s;
    b->vy = bnNew * s + bt * c;
    return true;
}

bool TeleportCaptured(const Ball* ball)
{
    float dx, dy;
    CellCentreDelta(ball, &dx, &dy);
    return dx * dx + dy * dy <= physics.teleportRadius2;
}

namespace {

// Holes and the void pull alike: the speed is clamped, the marble is caught
// within captureRadius2 of its cell's centre and drawn towards it with
// strength k within reachRadius2; true when caught.
bool PullToCentre(Ball* b, float captureRadius2, float reachRadius2, float k)
{
    float dt = frameClock.factor;
    // The speed is clamped before the test, so a marble crossing the cell is held to at most 8 per
    // axis.
    b->vx = Clamp(b->vx, PullSpeedLimit);
    b->vy = Clamp(b->vy, PullSpeedLimit);
    float dx, dy;
    CellCentreDelta(b, &dx, &dy);
    float d2 = dx * dx + dy * dy;
    if (d2 <= captureRadius2) {
        b->vx = b->vy = 0.0f;
        return true;
    }
    if (d2 <= reachRadius2) {
        b->vx += dt * k * dx;
        b->vy += dt * k * dy;
    }
    return false;
}

}  // namespace

bool HolePull(Ball* b)
{
    return PullToCentre(b, physics.innerRadius2, physics.outerRadius2, physics.kPull);
}

// The void reaches across the whole cell.
bool VoidPull(Ball* b)
{
    return PullToCentre(b, physics.voidRadius2, INFINITY, physics.kVoid);
}

bool HollowPull(Ball* b)
{
    float dt = frameClock.factor;
    float dx, dy;
    CellCentreDelta(b, &dx, &dy);
    float d2 = dx * dx + dy * dy;
    if (d2 > physics.outerRadius2) {
        b->z = 0.0f;
        return false;
    }
    // Height dips to -0.2 at the centre and rises to 0 at the outer radius; inside the inner
    // radius the marble is held without further pull.
    b->z = -0.2f * (1.0f - d2 / physics.outerRadius2);
    if (d2 < physics.innerRadius2)
        return true;
    b->vx += dt * physics.kPull * dx;
    b->vy += dt * physics.kPull * dy;
    return false;
}

void BumpPush(Ball* b, float accel[2])
{
    float dt = frameClock.factor;
    float dx, dy;
    CellCentreDelta(b, &dx, &dy);
    float d2 = dx * dx + dy * dy;
    if (d2 > physics.outerRadius2) {
        b->z = 0.0f;
        return;
    }
    // Subtracted, so the push points away from the centre, and it goes into the acceleration
    // MoveBall applies rather than into the velocity.
    accel[0] -= dt * physics.kBump * dx;
    accel[1] -= dt * physics.kBump * dy;
    b->z = 0.2f * (1.0f - d2 / physics.outerRadius2);
}

bool BallOnDoorGroup(const Ball* b, int group)
{
    const Level* level = gameState.play.level;
    // Tests the four corners of the square around the marble, whatever the door's open state.
    const float xs[2] = {b->x - b->radius, b->x + b->radius};
    const float ys[2] = {b->y - b->radius, b->y + b->radius};
    for (float x : xs) {
        for (float y : ys) {
            const LevelCell* cell = LevelCellAt(level, CellCoord(x), CellCoord(y));
            if (cell && cell->type == CellDoor && cell->param == group)
                return true;
        }
    }
    return false;
}
