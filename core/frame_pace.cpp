#include "core/frame_pace.h"

#include <SDL.h>

namespace {

int frameRateCap = 0;
int slowFrameDelay = 0;
double nextFrameDue = -1.0;  // SDL ticks at which the next swap is due; -1 unset

}  // namespace

void SetFrameRateCap(int maxFps)
{
    frameRateCap = maxFps > 0 ? maxFps : 0;
    nextFrameDue = -1.0;
}

int FrameRateCap()
{
    return frameRateCap;
}

void SetSlowFrameDelay(int ms)
{
    slowFrameDelay = ms > 0 ? ms : 0;
}

void PaceFrame(bool idle)
{
    if (slowFrameDelay > 0)
        SDL_Delay((Uint32)slowFrameDelay);
    if (frameRateCap <= 0)
        return;
    const int rate = idle && IdleFrameRate < frameRateCap ? IdleFrameRate : frameRateCap;
    const double period = 1000.0 / rate;
    const double now = (double)SDL_GetTicks();
    // The first frame, a frame that ran long (loading, a slow machine) or a
    // tick counter that wrapped starts the schedule again from now; a frame
    // or so behind is caught up by not sleeping.
    if (nextFrameDue < 0.0 || now - nextFrameDue > 4.0 * period || nextFrameDue - now > 2.0 * period)
        nextFrameDue = now;
    else if (nextFrameDue > now)
        SDL_Delay((Uint32)(nextFrameDue - now));
    nextFrameDue += period;
}
