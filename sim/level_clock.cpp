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
