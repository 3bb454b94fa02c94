#include "core/frame_clock.h"

#include <SDL.h>

#include "core/state.h"

static uint32_t SdlTicks(void)
{
    return SDL_GetTicks();
}

FrameTickSource frameTickSource = SdlTicks;

// One 60 Hz frame in milliseconds, held as a float on purpose: the factor of a
// frame is measured against exactly this value.
static const float kReferenceFrameMs = 16.666666f;

void FrameClockReset()
{
    frameClock.lastTicks = frameTickSource();
    frameClock.factor = 1.0f;
    frameClock.smoothed = 1.0f;
    frameClock.elapsedMs = 0;
    ++frameClock.resets;
}

void FrameClockTick()
{
    uint32_t now = frameTickSource();
    // Unsigned subtraction: across the 49-day wrap of the tick counter this
    // still yields the true, small difference.
    uint32_t elapsedTicks = now - frameClock.lastTicks;
    frameClock.lastTicks = now;
    frameClock.elapsedMs = elapsedTicks;

    // 10 % new measurement, 90 % history, no clamp: one slow frame nudges the
    // physics instead of jolting it, and a long stall decays by 0.9 a frame.
    double elapsed = (double)elapsedTicks;
    double factor = (elapsed / kReferenceFrameMs) * 0.1 + (double)frameClock.smoothed * 0.9;
    frameClock.factor = (float)factor;
    frameClock.smoothed = frameClock.factor;
}
