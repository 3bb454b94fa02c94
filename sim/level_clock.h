// The level clock: whole seconds of local time of day spent in a level. The
// time of day comes from the seam, so tests and tools can drive it.
#ifndef KV_SIM_LEVEL_CLOCK_H
#define KV_SIM_LEVEL_CLOCK_H

#include <stdint.h>

struct PlayState;

enum { SecondsPerDay = 86400 };

void ClockReset(uint32_t& mark, uint32_t& seconds);
// Counts the seconds since the mark unless gameState.clockPaused. A time of
// day that went back by more than half a day has crossed midnight, and the
// seconds up to and after midnight both count; a smaller step back (a clock
// set back) only moves the mark.
void ClockUpdate(uint32_t& mark, uint32_t& seconds);
// Returns the new gameState.clockPaused; resuming moves the mark to now so
// that the paused time is not counted.
int PauseClock(int pause, uint32_t& mark);

// The play state's clocks. Advancing counts what ClockUpdate counts: into
// levelSeconds up to `limit`, the rest into overtimeSeconds, and all of it
// into gameSeconds, so a pause stops all three and none starts over after it.
void AdvanceLevelClock(PlayState& ps, uint32_t limit);
// A new try of the level: ClockReset, and no overtime. The game's seconds go on.
void ResetLevelClock(PlayState& ps);

#endif
