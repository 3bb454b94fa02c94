// One tick of marble movement with its sweep against walls, wall corners and
// other marbles, and the pulls and pushes of the cells under a marble.
// Everything works on gameState.play in world units per tick, with
// dt = frameClock.factor.
#ifndef KV_SIM_PHYSICS_H
#define KV_SIM_PHYSICS_H

#include "core/play_state.h"

// Computed once, in single precision, from their defining expressions.
struct PhysicsConstants {
    float innerRadius2;  // 8 squared: a hole swallows, a hollow holds
    float outerRadius2;  // 30.4 squared: reach of holes, hollows and bumps
    float voidRadius2;   // 12.8 squared: a void cell swallows
    float teleportRadius2;  // 19.2 squared: a teleporter captures
    float kPull;         // holes and hollows
    float kVoid;         // void cells
    float kBump;         // bumps
};
extern const PhysicsConstants physics;

// Side walls only count on these cells, and on doors only while closed.
bool IsSolid(const LevelCell* cell);

void MoveBall(Ball* ball, float ax, float ay, float friction);
bool BallsOverlapAt(const Ball* a, const Ball* b, float px, float py);
bool BallsCollide(Ball* a, Ball* b);

// The field operations act toward the centre of the marble's cell (cellX, cellY).
bool TeleportCaptured(const Ball* ball);
bool HolePull(Ball* ball);    // true: the marble falls
bool VoidPull(Ball* ball);    // true: the marble falls
bool HollowPull(Ball* ball);  // true: the marble is at the bottom
void BumpPush(Ball* ball, float accel[2]);
bool BallOnDoorGroup(const Ball* ball, int group);

#endif
