// Frame pacing: the loops draw no faster than a frame rate cap, sleeping
// rather than spinning, so that a menu left open does not take a whole core.
// The simulation does not depend on it: play runs whole ticks of the real
// time that passed, whatever the frame rate (sim/fixed_step.h).
#ifndef KV_CORE_FRAME_PACE_H
#define KV_CORE_FRAME_PACE_H

// Frames a second at most; 0 (the state before the game sets it) or less
// leaves the rate to the buffer swap.
void SetFrameRateCap(int maxFps);
int FrameRateCap();
// A delay added to every frame, to play the game as a slow machine would;
// a test aid that the game only takes in supervisor mode. 0 is none.
void SetSlowFrameDelay(int ms);
// Right before each buffer swap: sleeps for what is left of the frame. An
// idle frame (a menu nobody has touched for a while) is held to at most
// IdleFrameRate, unless the cap was lifted. A menu frame costs about 10 ms
// of processor on a software renderer at 640x480: 10 frames a second keep an
// untouched menu near a tenth of a core while its marbles still drift.
enum { IdleFrameRate = 10 };
void PaceFrame(bool idle = false);

#endif
