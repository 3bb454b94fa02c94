// Per-frame decays (friction, tilt easing) over a step of dt reference frames.
#ifndef KV_SIM_FRAME_DECAY_H
#define KV_SIM_FRAME_DECAY_H

#include <math.h>

// The simulation steps at exactly one reference frame, where the power is
// the factor itself: powf(x, 1) is x to the bit, and skipping the library
// call is a tenth of the solver's time.
inline float DecayOver(float perFrame, float dt)
{
    return dt == 1.0f ? perFrame : powf(perFrame, dt);
}

#endif
