#ifndef KV_SIM_TILT_INPUT_H
#define KV_SIM_TILT_INPUT_H

// Tilts the board from the held tilt keys of gameState (one tick, scaled by
// frameClock.factor); a released axis eases back to level.
void TiltInput();

#endif
