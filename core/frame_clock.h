// The frame clock: every animation and per-tick rule scales its per-frame step
// by frameClock.factor, the smoothed length of the last frame in 60 Hz frames.
#ifndef KV_CORE_FRAME_CLOCK_H
#define KV_CORE_FRAME_CLOCK_H

#include <stdint.h>

// Millisecond tick source; SDL_GetTicks unless a test drives the clock itself.
typedef uint32_t (*FrameTickSource)(void);
extern FrameTickSource frameTickSource;

// Forget the time spent before this call (loading, a screen that just opened),
// so that it never shows up as one huge frame.
void FrameClockReset();

// Once at the top of every frame of every loop.
void FrameClockTick();

#endif
