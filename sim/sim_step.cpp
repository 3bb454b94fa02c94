/*
 * Runs one simulation tick on the global gameState. The level clock advances, TiltInput turns the
 * held keys into tilt, and GameUpdate applies the rules; the result and the tick's event flags
 * then fold into one SimOutcome. An optional tick clock replaces the seam's time of day with one
 * counted in ticks, so level time follows the tick count instead of the wall clock. SimSave and
 * SimRestore copy the play state, the current level's cells, the clock and key state and the tick
 * count, so a caller can try an input and go back.
 */
#include "sim/sim_step.h"

#include <string.h>

#include "core/state.h"
#include "sim/level_clock.h"
#include "sim/rules.h"
#include "sim/seam.h"
#include "sim/tilt_input.h"

namespace {

uint32_t tickClockStart = 0;
uint64_t tickClockTicks = 0;

uint32_t TickTimeOfDay()
{
    // Sixty ticks make one second, wrapped at SecondsPerDay: a start of 100 after 150 ticks reads
    // 100 + 2 = 102.
    return (uint32_t)((tickClockStart + tickClockTicks / 60) % SecondsPerDay);
}

}  // namespace

int SimStartLevel(int levelIndex, int difficulty)
{
    gameState.difficulty = difficulty;
    gameState.frozen = 0;
    // A new game at any level: BeginGame keeps these for a loaded one.
    PlayState& ps = gameState.play;
    ps.lives = StartingLives(difficulty);
    ps.candidate.score = 0;
    ps.candidate.seconds = 0;
    // On a missing level the clock is left as it was and the caller gets 0.
    if (!BeginGame(levelIndex))
        return 0;
    ResetLevelClock(ps);
    return 1;
}

void SimAdvanceClock()
{
    PlayState& ps = gameState.play;
    if (ps.level)
        AdvanceLevelClock(ps, ps.level->timeLimit);
}

void SimSetTiltKeys(int keys)
{
    gameState.heldKeys[KeyTiltMinusX] = (keys & SimKeyLeft) != 0;
    gameState.heldKeys[KeyTiltPlusX] = (keys & SimKeyRight) != 0;
    gameState.heldKeys[KeyTiltMinusY] = (keys & SimKeyUp) != 0;
    gameState.heldKeys[KeyTiltPlusY] = (keys & SimKeyDown) != 0;
    gameState.heldKeys[KeyFineTilt] = (keys & SimKeyFine) != 0;
}

int SimRulesTick()
{
    TiltInput();
    int result = GameUpdate();
    int events = gameState.play.tickEvents;
    // Game-level results come first. Among the flags, a level win outranks time up, which outranks
    // a lost marble, so a tick that sets several flags reports only the first of them.
    if (result == GameLost)
        return SimGameLost;
    if (result == GameWon)
        return SimGameWon;
    if (events & EventLevelWon)
        return SimLevelWon;
    if (events & EventTimeUp)
        return SimTimeUp;
    if (events & EventMarbleLost)
        return SimMarbleLost;
    return SimPlaying;
}

int SimTick()
{
    // The level clock reads the time before this tick: the tick that brings
    // the count to 60 still ran inside the first second.
    SimAdvanceClock();
    int outcome = SimRulesTick();
    ++tickClockTicks;
    return outcome;
}

int SimStep(int keys)
{
    SimSetTiltKeys(keys);
    return SimTick();
}

void SimUseTickClock(uint32_t startSecond)
{
    // The start is reduced to within one day, and the count restarts so the first tick reads
    // exactly that second.
    tickClockStart = startSecond % SecondsPerDay;
    tickClockTicks = 0;
    // From here on SeamTimeOfDay reads the tick clock, until gameSeam.timeOfDay is set to
    // something else.
    gameSeam.timeOfDay = TickTimeOfDay;
}

void SimSave(SimSnapshot* snapshot)
{
    const PlayState& ps = gameState.play;
    snapshot->play = ps;
    if (ps.level) {
        size_t count = (size_t)ps.level->width * ps.level->height;
        // Only width * height cells are copied, and only when they fit the snapshot's array.
        if (count <= LevelMaxColumns * LevelMaxRows)
            memcpy(snapshot->cells, ps.level->cells, count * sizeof(LevelCell));
    }
    snapshot->lastTickSecond = gameState.lastTickSecond;
    snapshot->clockPaused = gameState.clockPaused;
    snapshot->skipWordPos = gameState.skipWordPos;
    snapshot->skipWordActive = gameState.skipWordActive;
    memcpy(snapshot->heldKeys, gameState.heldKeys, sizeof snapshot->heldKeys);
    snapshot->clockTicks = tickClockTicks;
}

void SimRestore(const SimSnapshot& snapshot)
{
    PlayState& ps = gameState.play;
    // The run-time records point into the level's cells, which stay where
    // they are: copying both back restores a consistent state.
    ps = snapshot.play;
    if (ps.level) {
        size_t count = (size_t)ps.level->width * ps.level->height;
        if (count <= LevelMaxColumns * LevelMaxRows)
            memcpy(ps.level->cells, snapshot.cells, count * sizeof(LevelCell));
    }
    gameState.lastTickSecond = snapshot.lastTickSecond;
    gameState.clockPaused = snapshot.clockPaused;
    gameState.skipWordPos = snapshot.skipWordPos;
    gameState.skipWordActive = snapshot.skipWordActive;
    memcpy(gameState.heldKeys, snapshot.heldKeys, sizeof gameState.heldKeys);
    // tickClockStart is not part of the snapshot, so a restore keeps the current start and rewinds
    // only the count.
    tickClockTicks = snapshot.clockTicks;
}
