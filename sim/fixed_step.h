// Real time turned into whole ticks of 1/60 s. The play loop hands each frame's
// elapsed time to SimAdvance, and so does the runner's frame mode, so that a
// game plays the same at 11, 60 or 144 frames a second: every tick runs the
// rules at a frame factor of exactly 1, and only drawing scales by the frame.
#ifndef KV_SIM_FIXED_STEP_H
#define KV_SIM_FIXED_STEP_H

#include <stdint.h>

enum {
    SimTickUnits = 1000,       // one tick in the pace's unit, 1/60 ms
    SimTickSlack = 120,        // a tick this close to due (2 ms) runs now
    SimMaxTicksPerFrame = 8,   // past this a frame drops the time it owes
};

struct SimPace {
    // Real time not yet run as ticks, in 1/60 ms; down to -SimTickSlack
    // when a tick ran a little early.
    int64_t owed;
};

// What the caller does around each tick of SimAdvance.
struct SimTickHooks {
    // False stops the ticks (play frozen, the menu opened, the game over);
    // the time still owed is then dropped. Null always ticks.
    bool (*mayTick)(void* context);
    // Sets the held keys for the next tick; index counts the ticks of this
    // call from 0. Null leaves the keys as they are.
    void (*beforeTick)(int index, void* context);
    // Told each tick's outcome once it ran (a trace). Null tells nothing.
    void (*afterTick)(int index, int outcome, void* context);
    void* context;
};

void SimPaceReset(SimPace* pace);

// Adds elapsedMs of real time (negative counts as 0) to the time owed, rounded
// to 1/60 ms so that whole milliseconds are exact, and returns how many whole
// ticks are due now, at most SimMaxTicksPerFrame: the whole ticks past the cap
// are forgotten, so that a machine that cannot keep up plays slower instead
// of letting marbles skip. The ticks returned are taken off the time owed.
// A tick due within SimTickSlack counts as due, its rest borrowed from the
// next frame: frames timed in whole milliseconds at 60 a second measure 16,
// 17, 17 ms, and should run a tick each, not 0, 1 and 2.
int SimPaceDue(SimPace* pace, double elapsedMs);

// Advances the simulation by elapsedMs: runs the ticks SimPaceDue gives, each
// through SimTick with frameClock.factor at exactly 1 (the drawn factor is put
// back afterwards). Stops after a tick whose outcome is not SimPlaying, since
// that tick opened a screen, restarted or left the level: the rest of the
// time owed is dropped. Returns the last outcome (SimPlaying when no tick
// ran); *ticksRun, when given, gets the number of ticks run.
int SimAdvance(SimPace* pace, double elapsedMs, const SimTickHooks& hooks, int* ticksRun);

#endif
