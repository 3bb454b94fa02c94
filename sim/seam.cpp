/*
 * Forwards each rule-side call to the matching entry of gameSeam and does nothing when that entry
 * is null, so the rules run without screens or sound. Only the clock has a fallback: with no
 * timeOfDay it reads the system's local time.
 */
#include "sim/seam.h"

#include <time.h>

GameSeam gameSeam = {};

void SeamLevelStartScreen()
{
    if (gameSeam.levelStartScreen)
        gameSeam.levelStartScreen();
}

void SeamLevelWonScreen(int livesGained)
{
    if (gameSeam.levelWonScreen)
        gameSeam.levelWonScreen(livesGained);
}

void SeamFlyOutScreen()
{
    if (gameSeam.flyOutScreen)
        gameSeam.flyOutScreen();
}

void SeamMessageScreen(int code)
{
    if (gameSeam.messageScreen)
        gameSeam.messageScreen(code);
}

void SeamBuildLevelGeometry(const PlayState* play)
{
    if (gameSeam.buildLevelGeometry)
        gameSeam.buildLevelGeometry(play);
}

void SeamFreeLevelGeometry()
{
    if (gameSeam.freeLevelGeometry)
        gameSeam.freeLevelGeometry();
}

void SeamPlaySound(int sfx)
{
    if (gameSeam.playSound)
        gameSeam.playSound(sfx);
}

uint32_t SeamTimeOfDay()
{
    if (gameSeam.timeOfDay)
        return gameSeam.timeOfDay();
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return 0;
    // Seconds since local midnight, for example 13:05:07 gives 7 + 60 * (5 + 60 * 13) = 47107; a
    // failed localtime_r reads as 0.
    return (uint32_t)(local.tm_sec + 60 * (local.tm_min + 60 * local.tm_hour));
}
