/*
 * Passes the rules' requests for screens, level geometry, sounds and the time of day to callbacks
 * stored in gameSeam, so the rules can run with none set. Each Seam function checks its pointer
 * first and does nothing when it is null. SeamTimeOfDay alone has a fallback, the local wall
 * clock. A compile-time check ties the rules' sound ids to the audio player's, entry by entry.
 */
#include "game/seam.h"

#include <time.h>

#include "audio/sound.h"

namespace {

// The play loop hands PlaySound to the seam as it is: both id lists must agree.
constexpr bool SameIds(const int (&ours)[SfxCount], const int (&theirs)[SfxCount])
{
    // constexpr so it can run inside the static_assert below: a mismatch at any index stops the
    // build rather than playing the wrong sound.
    for (int i = 0; i < SfxCount; ++i) {
        if (ours[i] != theirs[i])
            return false;
    }
    return true;
}
// Both tables must list the same effects in the same order; a new sound goes in at the same
// position in each.
constexpr int sfxIds[SfxCount] = {SfxMenuChoice, SfxMenuClick, SfxBallBall, SfxBallWall, SfxBallFall,
    SfxButton, SfxDoor, SfxTeleportStart, SfxTeleportEnd, SfxLost, SfxWon, SfxError, SfxCling,
    SfxStart, SfxTimeUp, SfxTime};
constexpr int soundIds[SfxCount] = {SOUND_MENU_CHOICE, SOUND_MENU_CLICK, SOUND_BALL_BALL,
    SOUND_BALL_WALL, SOUND_BALL_FALL, SOUND_BUTTON, SOUND_DOOR, SOUND_TELEPORT_START,
    SOUND_TELEPORT_END, SOUND_LOST, SOUND_WON, SOUND_ERROR, SOUND_BONUS, SOUND_START, SOUND_TIME_UP,
    SOUND_TIME_TICK};
static_assert((int)SfxCount == (int)SOUND_COUNT && SameIds(sfxIds, soundIds),
              "sound ids of the rules and of the audio player differ");

}  // namespace

// Zero-initialised, so every callback is null and every Seam call is a no-op until the front end
// fills the fields in.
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
    // A supplied clock wins over the wall clock.
    if (gameSeam.timeOfDay)
        return gameSeam.timeOfDay();
    time_t now = time(nullptr);
    struct tm local;
    // localtime_r gives null on failure, and the time then reads as 0.
    if (!localtime_r(&now, &local))
        return 0;
    // Seconds since local midnight: 01:02:03 gives 3 + 60 * (2 + 60 * 1) = 3723.
    return (uint32_t)(local.tm_sec + 60 * (local.tm_min + 60 * local.tm_hour));
}
