/*
 * Keeps whole-second play clocks from the seam's time of day: ClockReset takes a mark, ClockUpdate
 * adds the seconds since it and moves it, and PauseClock freezes counting through
 * gameState.clockPaused. AdvanceLevelClock splits each update between the level's time, its
 * overtime and the game's total.
 */
#include "sim/level_clock.h"

#include "core/state.h"
#include "sim/seam.h"

void ClockReset(uint32_t& mark, uint32_t& seconds)
{
    mark = SeamTimeOfDay();
    seconds = 0;
    gameState.clockPaused = 0;
}

void ClockUpdate(uint32_t& mark, uint32_t& seconds)
{
    if (gameState.clockPaused)
        return;
    uint32_t now = SeamTimeOfDay();
    if (now > mark) {
        seconds += now - mark;
        mark = now;
    } else if (now < mark) {
        // Example: mark 86390 and now 5 give 5 + 86400 - 86390 = 15 seconds.
        if (mark - now > SecondsPerDay / 2)
            seconds += now + SecondsPerDay - mark;
        mark = now;
    }
}

int PauseClock(int pause, uint32_t& mark)
{
    if (!gameState.clockPaused && pause == 1) {
        gameState.clockPaused = 1;
    } else if (gameState.clockPaused && pause == 0) {
        gameState.clockPaused = 0;
        mark = SeamTimeOfDay();
    }
    return gameState.clockPaused;
}

static uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

void AdvanceLevelClock(PlayState& ps, uint32_t limit)
{
    uint32_t spent = 0;
    ClockUpdate(ps.clockMark, spent);
    // A clock that jumps several seconds at once must still stop exactly at
    // the limit: HARD's time-up looks for it there.
    const uint32_t room = ps.levelSeconds < limit ? limit - ps.levelSeconds : 0;
    // Example: levelSeconds 58, limit 60 and spent 5 give room 2 and counted 2, so overtime gains
    // 3 and gameSeconds gains 5.
    const uint32_t counted = spent < room ? spent : room;
    ps.levelSeconds += counted;
    ps.overtimeSeconds = SaturatingAdd(ps.overtimeSeconds, spent - counted);
    ps.gameSeconds = SaturatingAdd(ps.gameSeconds, spent);
}

void ResetLevelClock(PlayState& ps)
{
    ClockReset(ps.clockMark, ps.levelSeconds);
    ps.overtimeSeconds = 0;
}
