#include "front/game_events.h"

#include "core/state.h"
#include "front/display.h"

namespace {

SDL_Joystick* gamepad = nullptr;
const int stickDeadZone = 4000;  // about 12% of the travel: a resting stick is never quite centred

SDL_Event KeyRelease(SDLKey key)
{
    SDL_Event e = {};
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

SDLKey HatKey(Uint8 hat)
{
    // A diagonal counts as its vertical part: menus move up and down.
    if (hat & SDL_HAT_UP)
        return SDLK_UP;
    if (hat & SDL_HAT_DOWN)
        return SDLK_DOWN;
    if (hat & SDL_HAT_LEFT)
        return SDLK_LEFT;
    if (hat & SDL_HAT_RIGHT)
        return SDLK_RIGHT;
    return SDLK_UNKNOWN;
}

bool IsEnter(const SDL_Event& e)
{
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
        return false;
    SDLKey key = e.key.keysym.sym;
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

// Releases of an Enter pressed with Alt are taken out until Enter is
// pressed again, whatever the modifiers say by then: Alt may be let go
// first, and a switch of display resets SDL's keyboard, which can report
// the release twice (once made up by the reset, once from X).
int enterReleasePending = 0;

// An Alt press seen since the last switch. The release of Alt can be lost
// while the display switches (the window changes under the pointer), and
// SDL's modifiers then claim Alt for every later key: a plain Return would
// switch the display again instead of choosing a menu entry.
int altPressed = 0;

void NoteAlt(const SDL_Event& e)
{
    // Only key events hold a key: the union's bytes of any other event are
    // no SDLKey at all.
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
        return;
    SDLKey key = e.key.keysym.sym;
    if (key == SDLK_LALT || key == SDLK_RALT)
        altPressed = e.type == SDL_KEYDOWN;
}

// True when the event belongs to Alt+Enter; the press asks for the switch.
bool TakeAltEnter(const SDL_Event& e)
{
    if (!IsEnter(e))
        return false;
    if (e.type == SDL_KEYDOWN && altPressed && (e.key.keysym.mod & KMOD_ALT)) {
        displayTogglePending = 1;
        enterReleasePending = 1;
        altPressed = 0;
        return true;
    }
    if (e.type == SDL_KEYDOWN)
        enterReleasePending = 0;
    return e.type == SDL_KEYUP && enterReleasePending;
}

}  // namespace

float StickTilt(int raw)
{
    int magnitude = raw < 0 ? -raw : raw;
    if (magnitude <= stickDeadZone)
        return 0.0f;
    float t = (float)(magnitude - stickDeadZone) / (float)(32767 - stickDeadZone);
    if (t > 1.0f)
        t = 1.0f;
    return raw < 0 ? -t : t;
}

int TranslateJoystickEvent(const SDL_Event& in, SDL_Event* out)
{
    switch (in.type) {
    case SDL_JOYAXISMOTION:
        if (in.jaxis.axis == 0)
            gameState.stickX = StickTilt(in.jaxis.value);
        else if (in.jaxis.axis == 1)
            gameState.stickY = StickTilt(in.jaxis.value);
        return 0;
    case SDL_JOYHATMOTION: {
        // Keys act on release: a push of the d-pad is one whole key stroke.
        SDLKey key = HatKey(in.jhat.value);
        if (key == SDLK_UNKNOWN)
            return 0;
        *out = KeyRelease(key);
        return 1;
    }
    case SDL_JOYBUTTONUP:
        if (in.jbutton.button > 1)
            return 0;
        *out = KeyRelease(in.jbutton.button == 0 ? SDLK_RETURN : SDLK_ESCAPE);
        return 1;
    default:
        return 0;
    }
}

int PollGameEvent(SDL_Event* event)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_JOYAXISMOTION: case SDL_JOYHATMOTION: case SDL_JOYBALLMOTION:
        case SDL_JOYBUTTONDOWN: case SDL_JOYBUTTONUP:
            if (TranslateJoystickEvent(e, event))
                return 1;
            continue;
        default:
            break;
        }
        NoteAlt(e);
        if (TakeAltEnter(e))
            continue;
        *event = e;
        return 1;
    }
    return 0;
}

void OpenGamepad()
{
    if (gamepad)
        return;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || SDL_NumJoysticks() < 1)
        return;
    gamepad = SDL_JoystickOpen(0);
    if (gamepad)
        SDL_JoystickEventState(SDL_ENABLE);
}

void CloseGamepad()
{
    if (gamepad)
        SDL_JoystickClose(gamepad);
    gamepad = nullptr;
    gameState.stickX = gameState.stickY = 0.0f;
}
