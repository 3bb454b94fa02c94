// What the rules call that draws or sounds: the overlay screens, the board's
// display lists and the sound effects, plus the clock the level time is read
// from. The play loop fills the table in; a null entry does nothing (or, for
// the clock, reads the system's local time), so the rules run headless.
#ifndef KV_SIM_SEAM_H
#define KV_SIM_SEAM_H

#include <stdint.h>

struct PlayState;

// Sound effects in the order of the game's sound table.
enum SfxId {
    SfxMenuChoice,
    SfxMenuClick,
    SfxBallBall,        // "balleballe.wav"
    SfxBallWall,        // "ballemur.wav"
    SfxBallFall,        // "balletombe.wav"
    SfxButton,          // "bouton.wav"
    SfxDoor,            // "porte.wav"
    SfxTeleportStart,   // "teleportstart.wav"
    SfxTeleportEnd,     // "teleportend.wav"
    SfxLost,            // "perdu.wav"
    SfxWon,             // "gagne.wav"
    SfxError,           // "error.wav"
    SfxCling,           // "cling.wav"
    SfxStart,           // "start.wav"
    SfxTimeUp,          // "timeup.wav"
    SfxTime,            // "time.wav"
    SfxCount
};

// Codes of the message screen.
enum MessageCode {
    MessageCodeStart = 0,
    MessageCodePause = 1,
    MessageCodeLevelWin = 2,
    MessageCodeGameLost = 3,
    MessageCodeGameWin = 4,
    MessageCodeTimeUp = 5,
    MessageCodeNewBall = 6,
};

struct GameSeam {
    void (*levelStartScreen)();
    void (*levelWonScreen)(int livesGained);
    void (*flyOutScreen)();
    void (*messageScreen)(int code);
    void (*buildLevelGeometry)(const PlayState* play);  // compile the board of play->level
    void (*freeLevelGeometry)();
    void (*playSound)(int sfx);                       // an SfxId
    uint32_t (*timeOfDay)();                          // seconds since local midnight
};

extern GameSeam gameSeam;

void SeamLevelStartScreen();
void SeamLevelWonScreen(int livesGained);
void SeamFlyOutScreen();
void SeamMessageScreen(int code);
void SeamBuildLevelGeometry(const PlayState* play);
void SeamFreeLevelGeometry();
void SeamPlaySound(int sfx);
uint32_t SeamTimeOfDay();

#endif
