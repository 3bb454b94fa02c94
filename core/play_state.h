// The run-time state of the level being played. The renderer receives it whole.
#ifndef KV_CORE_PLAY_STATE_H
#define KV_CORE_PLAY_STATE_H

#include <stdint.h>

#include "core/level.h"
#include "core/highscore_entry.h"

enum BallFlags {
    BallPresent = 1,
    BallFalling = 2,
    BallTeleportOut = 4,
    BallTeleportIn = 8,
};

// Ball::hits, what the last sweep struck.
enum BallHits {
    HitMinusY = 1,
    HitPlusY = 2,
    HitMinusX = 4,
    HitPlusX = 8,
    HitBall = 16,
    HitCorner = 64,
};

struct Ball {
    int index;
    int colour;                        // 0..5
    float x, y;                        // world units
    float z;                           // drawing height offset
    float prevX, prevY;                // position before the last move
    float spinX, spinY, spinZ, spinW;  // rolling orientation, advanced by the renderer
    int cellX, cellY;                  // cell at the last update; -1 outside or to re-enter
    float vx, vy;                      // world units per tick
    float size;                        // drawing size
    float radius;                      // collision radius
    float mass;
    float surface;                     // rolling factor of the floor: 1 stone, 2 mud, 0.5 ice
    float rotation[16];                // render cache: rotation matrix
    float sceneX, sceneY, sceneZ;      // render cache: position in scene units
    int flags;                         // BallFlags; 0 = gone
    int hits;                          // BallHits of the last sweep
    int wasHit;                        // the previous sweep ended on a hit
    int teleportTarget;                // arrival number during a teleport
    float scale;                       // percent size while falling or teleporting
    float scaleRate;                   // change of scale per tick
};

struct Button {
    int active;          // the level has a button of this group
    float speed;         // +0.01 opening, -0.01 closing, 0 still
    float progress;      // 0 closed (up) to 1 open (sunk)
    int x, y;            // the button cell
    LevelCell* cell;
};

struct DoorCell {
    int x, y;
    LevelCell* cell;
};

struct DoorGroup {
    int count;
    DoorCell cells[MaxDoorCells];
};

struct TeleportArrival {
    int x, y;  // cell coordinates
};

struct Bonus {
    int state;     // 0 none or gone, 1 waiting, 2 collected (rising and fading)
    float height;  // drawing height offset
    float angle;   // spin, degrees
    float phase;   // bobbing phase while waiting, time since collection afterwards
    int x, y;      // world position of the cell centre
    LevelCell* cell;
};

// PlayState::tickEvents, what the last GameUpdate did.
enum TickEvents {
    EventMarbleLost = 1,  // a marble finished falling
    EventTimeUp = 2,      // the HARD time limit ran out
    EventRestart = 4,     // the level was set up again
    EventLevelWon = 8,    // the level was completed and scored
};

// The most lives a game can hold. A game starts with 5 at most and earns one
// per extra-life threshold (12 of them), so no honest game comes near; a saved
// game claiming more is refused and every gain stops here.
enum { LivesMax = 99 };

struct PlayState {
    int32_t levelIndex;      // 0-based index in levelList
    int32_t lives;
    int32_t gameDifficulty;  // the difficulty the game was started with
    HighScoreEntry candidate;// the game's high-score entry; its score is the game's score
    Level* level;            // the current level
    float tiltX, tiltY;      // each in [-1, 1]
    float boardWidth, boardHeight;  // world units
    uint32_t clockMark;      // local time of day (s) when the level clock last advanced
    uint32_t levelSeconds;   // whole seconds spent in the current level
    int ballCount;
    Ball balls[MaxBalls];
    int buttonCount;
    Button buttons[MaxGroups];
    TeleportArrival arrivals[MaxGroups];
    int arrivalBusy[MaxGroups];  // a marble is materialising there
    DoorGroup doorGroups[MaxGroups];
    int bonusCount;
    Bonus bonuses[MaxBonuses];
    // The score up to which extra lives have been given; bonuses collected
    // during a level lie above it until the level is scored.
    uint32_t lifeScoreMark;
    int tickEvents;          // TickEvents of the last GameUpdate
    // levelSeconds stops at the level's limit; in EASY and NORMAL play goes
    // on past it, and the player is still shown the time spent.
    uint32_t overtimeSeconds;// seconds counted past the limit in this try of the level
    uint32_t gameSeconds;    // seconds of every level and every try of this game
};

#endif
