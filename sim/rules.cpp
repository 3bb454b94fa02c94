/*
 * Runs the game's rules for one tick and its level transitions, all on gameState.play. GameUpdate
 * animates bonuses, then for each marble either rolls it (the cell under it acts, then MoveBall)
 * or advances its teleport or fall; it then moves the doors and checks, in this order, HARD's time
 * limit, a lost marble and a finished level. BeginGame, RestartLevel and NextLevel set a level up
 * through LevelSetup and the level clock, and ScoreLevel turns a finished level into score and
 * extra lives.
 */
#include "sim/rules.h"

#include <math.h>

#include "core/state.h"
#include "sim/frame_decay.h"
#include "sim/level_clock.h"
#include "sim/physics.h"
#include "sim/seam.h"

const uint32_t extraLifeThresholds[ExtraLifeThresholdCount] = {
    5000, 10000, 15000, 20000, 50000, 100000, 150000, 200000, 500000, 1000000, 2000000, 5000000,
};

namespace {

const int DifficultyHard = 2;
const int BallBusy = BallFalling | BallTeleportOut | BallTeleportIn;
const float Pi = 3.14159265f;

void UpdateBonuses(PlayState& ps, float dt)
{
    for (int i = 0; i < ps.bonusCount && i < MaxBonuses; ++i) {
        Bonus& b = ps.bonuses[i];
        if (b.state == 1) {
            b.angle += 0.75f * dt;
            b.phase += dt;
            // Waiting bonuses bob with a period of 128 ticks; a collected one (state 2) spins,
            // rises 0.075 a tick and disappears after 50 ticks.
            b.height = 0.2f * cosf(b.phase * Pi / 64.0f);
        } else if (b.state == 2) {
            b.angle += dt;
            b.height += 0.075f * dt;
            b.phase += dt;
            if (b.phase >= 50.0f)
                b.state = 0;
        }
    }
}

void StartFalling(Ball& b)
{
    b.scale = 100.0f;
    b.flags |= BallFalling;
    b.scaleRate = -1.0f;
    SeamPlaySound(SfxBallFall);
}

void CollectBonus(PlayState& ps, const LevelCell* cell)
{
    for (int i = 0; i < ps.bonusCount && i < MaxBonuses; ++i) {
        Bonus& b = ps.bonuses[i];
        if (b.cell == cell && b.state == 1) {
            b.state = 2;
            b.phase = 0.0f;
            SeamPlaySound(SfxCling);
            // Adds 100, saturating at UINT32_MAX. Only a bonus still waiting (state 1) counts, so
            // rolling over it again gives nothing.
            ps.candidate.score = ps.candidate.score > UINT32_MAX - 100 ? UINT32_MAX
                                                                       : ps.candidate.score + 100;
            return;
        }
    }
}

void PressButton(PlayState& ps, LevelCell* cell)
{
    int g = cell->param;
    if (g >= MaxGroups)
        return;
    // An unpressed button starts opening its doors: they stay closed until UpdateDoors brings
    // progress to 1, about 100 ticks at 0.01.
    if (cell->state == 0) {
        ps.buttons[g].speed = 0.01f;
        cell->state = 1;
        SeamPlaySound(SfxButton);
        return;
    }
    // Pressing it again closes them at once, unless a corner of any marble's square lies on one of
    // the group's door cells, in which case only the error sound plays.
    for (int i = 0; i < ps.ballCount; ++i) {
        if (BallOnDoorGroup(&ps.balls[i], g)) {
            SeamPlaySound(SfxError);
            return;
        }
    }
    ps.buttons[g].speed = -0.01f;
    cell->state = 0;
    DoorGroup& group = ps.doorGroups[g];
    for (int i = 0; i < group.count; ++i)
        group.cells[i].cell->state = 0;
    SeamPlaySound(SfxButton);
}

void EnterTeleporter(PlayState& ps, Ball& b, const LevelCell* cell)
{
    if (!TeleportCaptured(&b)) {
        // Forgetting the cell makes the next tick count as entering it again, so the capture is
        // retried while the marble stays on the teleporter.
        b.cellX = b.cellY = -1;  // test again on the next tick
        return;
    }
    int t = cell->param;
    if (t >= MaxGroups)
        return;
    float destX = (float)(CellUnits * ps.arrivals[t].x + CellUnits / 2);
    float destY = (float)(CellUnits * ps.arrivals[t].y + CellUnits / 2);
    // Blocked while another marble is on its way to that arrival or any marble overlaps its
    // centre; the marble itself is skipped by BallsOverlapAt.
    bool blocked = ps.arrivalBusy[t] != 0;
    for (int j = 0; j < ps.ballCount && !blocked; ++j)
        blocked = BallsOverlapAt(&b, &ps.balls[j], destX, destY);
    if (blocked) {
        SeamPlaySound(SfxError);
        return;
    }
    b.flags |= BallTeleportOut;
    b.teleportTarget = t;
    if (LevelCell* arrival = LevelCellAt(ps.level, ps.arrivals[t].x, ps.arrivals[t].y))
        arrival->walls = 15;
    b.vx = b.vy = 0.0f;
    b.scale = 100.0f;
    b.scaleRate = -2.0f;
    ps.arrivalBusy[t] = 1;
    SeamPlaySound(SfxTeleportStart);
}

int CellCoordOf(float p)
{
    // Negative positions map to -1; truncation alone would put -10 in cell 0.
    if (p < 0)
        return -1;
    float c = truncf(p / CellUnits);
    return c < 1.0e6f ? (int)c : 1000000;
}

// Mud and ice only act as such on their whole tile; edge tiles play as stone.
void FloorEffect(Ball& b, const LevelCell* cell, float* friction)
{
    if (cell->walls != 0)
        return;
    if (cell->type == CellMud || cell->type == CellBonusMud) {
        *friction = 0.5f;
        b.surface = 2.0f;
        b.z = -0.2f;
    } else if (cell->type == CellIce || cell->type == CellBonusIce) {
        *friction = 0.98f;
        b.surface = 0.5f;
    }
}

void SlopeEffect(Ball& b, int type, int cx, int cy, float dt)
{
    float inX = (b.x - CellUnits * cx) / CellUnits;  // 0..1 across the cell
    float inY = (b.y - CellUnits * cy) / CellUnits;
    switch (type) {
    // Each slope adds one unit per reference frame along its fall and sets a height falling from
    // 0.25 to 0 across the cell; other cell types reach here and change nothing.
    case CellSlopePlusY: b.vy += dt; b.z = 0.25f * (1.0f - inY); break;
    case CellSlopeMinusX: b.vx -= dt; b.z = 0.25f * inX; break;
    case CellSlopeMinusY: b.vy -= dt; b.z = 0.25f * inY; break;
    case CellSlopePlusX: b.vx += dt; b.z = 0.25f * (1.0f - inX); break;
    default: break;
    }
}

// The effect of the cell under a rolling marble. Returns 1 when the marble
// rests on a pad of its colour.
int CellEffect(PlayState& ps, Ball& b, LevelCell* cell, bool entered, float* friction, float accel[2],
               float dt)
{
    int type = cell ? (int)cell->type : (int)CellVoid;
    switch (type) {
    case CellVoid:
        if (VoidPull(&b))
            StartFalling(b);
        return 0;
    case CellBallStart:
    case CellHollow:
        HollowPull(&b);
        return 0;
    case CellArrival:
        // Arrival counts only in the hollow's inner radius, with the marble stopped exactly and
        // its colour matching the pad's param.
        return HollowPull(&b) && b.vx == 0.0f && b.vy == 0.0f && b.colour == cell->param;
    case CellHole:
        if (HolePull(&b))
            StartFalling(b);
        return 0;
    case CellBump:
        BumpPush(&b, accel);
        return 0;
    case CellButton:
        if (entered)
            PressButton(ps, cell);
        return 0;
    case CellTeleporter:
        // Only a marble with no flag besides BallPresent can enter.
        if (entered && b.flags == BallPresent)
            EnterTeleporter(ps, b, cell);
        return 0;
    case CellMud:
    case CellIce:
        FloorEffect(b, cell, friction);
        return 0;
    case CellBonusMud:
    case CellBonusStone:
    case CellBonusIce:
        FloorEffect(b, cell, friction);
        CollectBonus(ps, cell);
        return 0;
    default:
        SlopeEffect(b, type, b.cellX, b.cellY, dt);
        return 0;
    }
}

// One rolling marble: find its cell, apply the cell, then move it.
int UpdateRollingBall(PlayState& ps, Ball& b, float dt)
{
    int cx = CellCoordOf(b.x), cy = CellCoordOf(b.y);
    // At or below zero there is no cell, which CellEffect handles as void: no tilt, and the void
    // pull applies.
    LevelCell* cell = (b.x > 0 && b.y > 0) ? LevelCellAt(ps.level, cx, cy) : nullptr;
    bool entered = cx != b.cellX || cy != b.cellY;
    b.cellX = cx;
    b.cellY = cy;
    // Plain floor defaults; the cell effects may change friction, surface and height before
    // MoveBall.
    float friction = 0.93f;
    b.surface = 1.0f;
    b.z = 0.0f;
    float accel[2] = {0.0f, 0.0f};
    if (cell && cell->type != CellVoid) {
        accel[0] = 2.0f * ps.tiltX;
        accel[1] = 2.0f * ps.tiltY;
    }
    int arrived = CellEffect(ps, b, cell, entered, &friction, accel, dt);
    b.prevX = b.x;
    b.prevY = b.y;
    MoveBall(&b, accel[0], accel[1], friction);
    return arrived;
}

void TeleportInStep(PlayState& ps, Ball& b, float dt)
{
    // Grows from 0 at 2 a tick, so the arrival takes 50 ticks; at full size the arrival is freed
    // for the next teleport.
    b.scale += b.scaleRate * dt;
    if (b.scale < 100.0f)
        return;
    b.scale = 100.0f;
    b.flags &= ~BallTeleportIn;
    b.scaleRate = 0.0f;
    int t = b.teleportTarget;
    if (t < 0 || t >= MaxGroups)
        return;
    ps.arrivalBusy[t] = 0;
    if (LevelCell* arrival = LevelCellAt(ps.level, ps.arrivals[t].x, ps.arrivals[t].y))
        arrival->walls = 0;
}

void TeleportOutStep(PlayState& ps, Ball& b, float dt)
{
    b.scale += b.scaleRate * dt;
    if (b.scale > 0.0f)
        return;
    b.scale = 0.0f;
    b.scaleRate = 2.0f;
    // TeleportOut is dropped and TeleportIn added; since GameUpdate handles TeleportIn before
    // TeleportOut, the new phase starts on the next tick.
    b.flags = (b.flags & (BallPresent | BallFalling)) | BallTeleportIn;
    int t = b.teleportTarget;
    if (t >= 0 && t < MaxGroups) {
        b.x = b.prevX = (float)(CellUnits * ps.arrivals[t].x + CellUnits / 2);
        b.y = b.prevY = (float)(CellUnits * ps.arrivals[t].y + CellUnits / 2);
    }
    SeamPlaySound(SfxTeleportEnd);
}

void FallingStep(PlayState& ps, Ball& b, float dt)
{
    b.scale += b.scaleRate * dt;
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    float decay = DecayOver(0.9f, dt);
    b.vx *= decay;
    b.vy *= decay;
    b.z -= 0.25f * dt;
    if (b.scale > 0.0f)
        return;
    b.scale = 0.0f;
    // All flags cleared: the marble is gone, which GameUpdate counts as lost once no marble is
    // still falling.
    b.flags = 0;
    if (ps.lives > 0)
        --ps.lives;
    ps.tickEvents |= EventMarbleLost;
}

void UpdateDoors(PlayState& ps, float dt)
{
    for (int g = 0; g < MaxGroups; ++g) {
        Button& button = ps.buttons[g];
        if (!button.active || button.speed == 0.0f)
            continue;
        // Doors open only once progress has reached 1, seen on the following tick; closing doors
        // were made solid already by PressButton, so reaching 0 only stops the button.
        if (button.speed > 0.0f) {
            if (button.progress >= 1.0f) {
                button.speed = 0.0f;
                button.progress = 1.0f;
                DoorGroup& group = ps.doorGroups[g];
                for (int i = 0; i < group.count; ++i)
                    group.cells[i].cell->state = 1;
                SeamPlaySound(SfxDoor);
            } else {
                button.progress += button.speed * dt;
            }
        } else if (button.progress <= 0.0f) {
            button.speed = 0.0f;
            button.progress = 0.0f;
            SeamPlaySound(SfxDoor);
        } else {
            button.progress += button.speed * dt;
        }
    }
}

// Returns -1 when the time limit does not end the tick, else the result.
int HardTimeLimit(PlayState& ps)
{
    if (gameState.difficulty != DifficultyHard || !ps.level)
        return -1;
    int64_t remaining = (int64_t)ps.level->timeLimit - ps.levelSeconds;
    if (remaining < 0)
        remaining = 0;
    // In the last ten seconds the time sound plays once for each new value of remaining; -1 above
    // ten rearms it.
    if (remaining <= 10) {
        if (remaining != gameState.lastTickSecond) {
            gameState.lastTickSecond = (int)remaining;
            SeamPlaySound(SfxTime);
        }
    } else {
        gameState.lastTickSecond = -1;
    }
    // The clock can step past the limit in one jump; it is up all the same.
    if (remaining > 0)
        return -1;
    if (ps.lives > 0)
        --ps.lives;
    ps.tickEvents |= EventTimeUp;
    SeamPlaySound(SfxTimeUp);
    SeamMessageScreen(MessageCodeTimeUp);
    if (ps.lives <= 0)
        return GameLost;
    RestartLevel();
    ps.tickEvents |= EventRestart;
    return GameContinue;
}

bool BoardIsLevel(const PlayState& ps)
{
    return -0.0001f < ps.tiltX && ps.tiltX < 0.0001f && -0.0001f < ps.tiltY && ps.tiltY < 0.0001f;
}

}  // namespace

int StartingLives(int difficulty)
{
    static const int lives[3] = {5, 4, 3};
    // Difficulties 0, 1 and 2 start with 5, 4 and 3 lives; anything else gets 5.
    return difficulty >= 0 && difficulty < 3 ? lives[difficulty] : lives[0];
}

int BeginGame(int startIndex)
{
    PlayState& ps = gameState.play;
    Level* level = LevelAt(startIndex);
    if (!level)
        return 0;
    // Only a start from the first level resets lives and score; a later start keeps those already
    // in the play state.
    if (startIndex == 0) {
        ps.lives = StartingLives(gameState.difficulty);
        ps.candidate.score = 0;
        ps.candidate.seconds = 0;
    }
    ps.levelIndex = startIndex;
    ps.level = level;
    ps.gameDifficulty = gameState.difficulty;
    ps.lifeScoreMark = ps.candidate.score;
    ps.tickEvents = 0;
    gameState.lastTickSecond = -1;
    LevelSetup();
    ps.levelSeconds = 0;
    ps.overtimeSeconds = 0;
    ps.gameSeconds = 0;
    return 1;
}

int GameUpdate()
{
    PlayState& ps = gameState.play;
    ps.tickEvents = 0;
    if (!ps.level)
        return GameContinue;
    float dt = frameClock.factor;
    UpdateBonuses(ps, dt);
    int present = 0, falling = 0, arrived = 0;
    for (int i = 0; i < ps.ballCount; ++i) {
        Ball& b = ps.balls[i];
        // present and falling are counted before the marble's own update, so a marble that
        // finishes falling this tick still counts as falling and the restart waits for the next
        // tick.
        if (b.flags & BallPresent)
            ++present;
        if (b.flags & BallFalling)
            ++falling;
        if ((b.flags & BallPresent) && !(b.flags & BallBusy))
            arrived += UpdateRollingBall(ps, b, dt);
        if (b.flags & BallTeleportIn)
            TeleportInStep(ps, b, dt);
        if (b.flags & BallTeleportOut)
            TeleportOutStep(ps, b, dt);
        if (b.flags & BallFalling)
            FallingStep(ps, b, dt);
    }
    UpdateDoors(ps, dt);
    // A restart or a lost game ends the tick: the counts above describe the
    // level as it was before it was set up again.
    int timeResult = HardTimeLimit(ps);
    if (timeResult >= 0)
        return timeResult;
    // Some marble is gone and none is still falling: restart the level, or lose the game with no
    // lives left.
    if (falling == 0 && present != ps.ballCount) {
        if (ps.lives <= 0)
            return GameLost;
        RestartLevel();
        ps.tickEvents |= EventRestart;
        return GameContinue;
    }
    // Won when every marble rests on its arrival pad and the board is level within 0.0001 on both
    // axes.
    if (arrived == ps.ballCount && BoardIsLevel(ps)) {
        int gained = ScoreCurrentLevel();
        ps.tickEvents |= EventLevelWon;
        // NextLevel returns 0 after the last level, which makes this win the whole game's.
        if (!NextLevel(gained))
            return GameWon;
    }
    return GameContinue;
}

void RestartLevel()
{
    PlayState& ps = gameState.play;
    LevelSetup();
    ResetLevelClock(ps);
    SeamLevelStartScreen();
    // The second reset starts the clock when the start screen returns, so the time it was shown is
    // not counted.
    ResetLevelClock(ps);
}

int NextLevel(int livesGained)
{
    PlayState& ps = gameState.play;
    gameState.skipWordActive = 0;
    gameState.skipWordPos = 0;
    if (ps.levelIndex >= levelList.count - 1 || !ps.level || !ps.level->next)
        return 0;
    SeamLevelWonScreen(livesGained);
    SeamFlyOutScreen();
    ++ps.levelIndex;
    ps.level = ps.level->next;
    LevelSetup();
    SeamBuildLevelGeometry(&ps);
    ps.levelSeconds = 0;
    SeamLevelStartScreen();
    ResetLevelClock(ps);
    return 1;
}

void ScoreLevel(HighScoreEntry& candidate, uint32_t seconds, uint32_t timeLimit, int32_t& lives,
                int levelIndex, uint32_t& lifeScoreMark)
{
    // Lives are counted from what was already rewarded, not from the score
    // before the level: bonuses collected during the level are in that score
    // and must not hide a threshold they crossed.
    uint32_t base = lifeScoreMark < candidate.score ? lifeScoreMark : candidate.score;
    int t = 0;
    while (t < ExtraLifeThresholdCount && extraLifeThresholds[t] <= base)
        ++t;
    // Example: lifeScoreMark 4900 and a bonus that took the score to 5050: base 4900 leaves the
    // 5000 threshold unrewarded; adding the level's 100 and 20 seconds left of the limit (200)
    // gives 5350, and one life is added.
    uint64_t score = (uint64_t)candidate.score + 100;
    candidate.seconds = seconds;
    candidate.levelIndex = (uint32_t)levelIndex;
    if (seconds < timeLimit)
        score += 10 * (uint64_t)(timeLimit - seconds);
    candidate.score = score > UINT32_MAX ? UINT32_MAX : (uint32_t)score;
    // Each threshold crossed adds a life up to LivesMax, and the mark moves up so none is rewarded
    // twice.
    for (; t < ExtraLifeThresholdCount && extraLifeThresholds[t] <= candidate.score; ++t)
        if (lives < LivesMax)
            ++lives;
    lifeScoreMark = candidate.score;
}

int ScoreCurrentLevel()
{
    PlayState& ps = gameState.play;
    int32_t before = ps.lives;
    uint32_t timeLimit = ps.level ? ps.level->timeLimit : 0;
    ScoreLevel(ps.candidate, ps.levelSeconds, timeLimit, ps.lives, ps.levelIndex, ps.lifeScoreMark);
    return ps.lives - before;
}
