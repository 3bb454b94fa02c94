#include "sim/fixed_step.h"

#include <math.h>

#include "core/state.h"
#include "sim/sim_step.h"

void SimPaceReset(SimPace* pace)
{
    pace->owed = 0;
}

int SimPaceDue(SimPace* pace, double elapsedMs)
{
    // Anything from a clock that went back to a stall of weeks: the cap below
    // takes care of the large ones, the bound keeps the sum from overflowing.
    if (!(elapsedMs > 0.0))
        elapsedMs = 0.0;
    if (elapsedMs > 1.0e9)
        elapsedMs = 1.0e9;
    pace->owed += (int64_t)llround(elapsedMs * 60.0);
    int64_t due = (pace->owed + SimTickSlack) / SimTickUnits;
    pace->owed -= due * SimTickUnits;
    return due > SimMaxTicksPerFrame ? SimMaxTicksPerFrame : (int)due;
}

int SimAdvance(SimPace* pace, double elapsedMs, const SimTickHooks& hooks, int* ticksRun)
{
    int due = SimPaceDue(pace, elapsedMs);
    float drawnFactor = frameClock.factor;
    int outcome = SimPlaying;
    int ran = 0;
    while (ran < due) {
        if (hooks.mayTick && !hooks.mayTick(hooks.context)) {
            SimPaceReset(pace);
            break;
        }
        if (hooks.beforeTick)
            hooks.beforeTick(ran, hooks.context);
        frameClock.factor = 1.0f;
        outcome = SimTick();
        if (hooks.afterTick)
            hooks.afterTick(ran, outcome, hooks.context);
        ++ran;
        if (outcome != SimPlaying) {
            SimPaceReset(pace);
            break;
        }
    }
    frameClock.factor = drawnFactor;
    if (ticksRun)
        *ticksRun = ran;
    return outcome;
}
