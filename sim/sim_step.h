// The simulation step shared by the play loop, the level runner and the level
// solver: the level clock, the tilt keys, TiltInput and GameUpdate, with what
// the tick did told as one outcome. The play loop runs SimTick through
// SimAdvance (sim/fixed_step.h) on the keys its events hold; the headless
// tools call SimStep, which sets the keys first, or SimAdvance too.
#ifndef KV_SIM_SIM_STEP_H
#define KV_SIM_SIM_STEP_H

#include <stdint.h>

#include "core/state.h"

// Tilt keys held during a tick.
enum SimKeys {
    SimKeyLeft = 1,   // tilt -x
    SimKeyRight = 2,  // tilt +x
    SimKeyUp = 4,     // tilt -y
    SimKeyDown = 8,   // tilt +y
    SimKeyFine = 16,  // fine tilt
};

enum SimOutcome {
    SimPlaying,     // nothing decisive happened
    SimLevelWon,    // the level was completed (the next one is set up)
    SimGameWon,     // the last level was completed
    SimMarbleLost,  // a marble finished falling and cost a life
    SimTimeUp,      // the HARD time limit cost a life
    SimGameLost,    // no life left
};

// Starts a game at a level of levelList with a difficulty (new game: lives of
// the difficulty, score 0) and resets the level clock. 0 when there is no
// such level.
int SimStartLevel(int levelIndex, int difficulty);

// The play frame's clock step: counts the level's seconds until its limit.
void SimAdvanceClock();
// Holds exactly the given SimKeys for the tilt (the camera keys are untouched).
void SimSetTiltKeys(int keys);
// TiltInput then GameUpdate on the keys already held.
int SimRulesTick();
// One whole tick on the keys already held: the level clock (which reads the
// time elapsed before the tick), the rules, then the tick clock counts it.
int SimTick();
// SimSetTiltKeys then SimTick.
int SimStep(int keys);

// Everything a tick can change, so that a search can try an input and go back.
// Valid while levelList is not reloaded.
struct SimSnapshot {
    PlayState play;
    LevelCell cells[LevelMaxColumns * LevelMaxRows];  // of play.level
    int lastTickSecond;
    int clockPaused;
    int skipWordPos, skipWordActive;
    int heldKeys[HeldKeyCount];
    uint64_t clockTicks;  // the tick clock's count
};

void SimSave(SimSnapshot* snapshot);
void SimRestore(const SimSnapshot& snapshot);

// A time of day driven by the ticks of SimStep: 60 ticks make a second.
// The seam's clock is set to it and its count restarts at startSecond.
void SimUseTickClock(uint32_t startSecond);

#endif
