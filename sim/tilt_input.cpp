#include "sim/tilt_input.h"

#include <math.h>

#include "core/state.h"
#include "sim/frame_decay.h"

namespace {

float TiltAxis(float tilt, bool minus, bool plus, float step, float dt)
{
    if (minus)
        tilt -= step;
    if (plus)
        tilt += step;
    tilt = tilt < -1.0f ? -1.0f : (tilt > 1.0f ? 1.0f : tilt);
    if (!minus && !plus) {
        tilt *= DecayOver(0.8f, dt);
        if (-0.01f < tilt && tilt < 0.01f)
            tilt = 0.0f;
    }
    return tilt;
}

float Clamp(float v)
{
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

void TiltInput()
{
    float dt = frameClock.factor;
    const int* keys = gameState.heldKeys;
    float step = (keys[KeyFineTilt] ? 0.01f : 0.025f) * dt;
    PlayState& ps = gameState.play;
    ps.tiltX = TiltAxis(ps.tiltX, keys[KeyTiltMinusX], keys[KeyTiltPlusX], step, dt);
    ps.tiltY = TiltAxis(ps.tiltY, keys[KeyTiltMinusY], keys[KeyTiltPlusY], step, dt);
    // A pushed stick holds the board at its own angle: the keys build tilt
    // up over time, the stick says how much directly.
    if (gameState.stickX != 0.0f)
        ps.tiltX = Clamp(gameState.stickX);
    if (gameState.stickY != 0.0f)
        ps.tiltY = Clamp(gameState.stickY);
}
