// The one way the front reads events: SDL's queue with a gamepad's d-pad and
// first two buttons turned into the arrow keys, Return and Escape, its left
// stick into gameState.stickX/Y, and Alt+Enter taken out as a request to
// switch between window and full screen.
#ifndef KV_FRONT_GAME_EVENTS_H
#define KV_FRONT_GAME_EVENTS_H

#include <SDL.h>

// SDL_PollEvent with the translations above; events that only set state
// are consumed and the next one is read.
int PollGameEvent(SDL_Event* event);

// The event a joystick event stands for: 1 with out set to a key release,
// 0 when it stands for none (a stick movement only sets the stick).
int TranslateJoystickEvent(const SDL_Event& in, SDL_Event* out);

// A stick axis (-32768..32767) as tilt: 0 in the dead zone, then rising in
// proportion to 1 at the edge.
float StickTilt(int raw);

// Opens the first joystick SDL reports, if any. Both safe to call twice.
void OpenGamepad();
void CloseGamepad();

#endif
