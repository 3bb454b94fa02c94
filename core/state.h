// The two global records every part of the program reads: GameState (which
// screen owns the frame, the fades, the live settings and the play state) and
// FrameClock (how long the last frame took, in 60 Hz frames).
#ifndef KV_CORE_STATE_H
#define KV_CORE_STATE_H

#include <stdint.h>

#include "core/play_state.h"

struct SDL_Surface;

// Indices of GameState::heldKeys.
enum HeldKey {
    KeyTiltMinusX, KeyTiltPlusX, KeyTiltMinusY, KeyTiltPlusY, KeyFineTilt,
    KeyPitchDown, KeyPitchUp, KeyYawDown, KeyYawUp, KeyZoomIn, KeyZoomOut,
    HeldKeyCount
};

struct FrameClock {
    uint32_t lastTicks;  // SDL_GetTicks() at the previous tick or reset
    float factor;        // smoothed frame length; 1.0 is one 60 Hz frame
    float smoothed;      // the previous factor, for the smoothing
    uint32_t elapsedMs;  // the last frame's length as measured; 0 after a reset
    uint32_t resets;     // FrameClockReset calls: a screen took over the loop
};

struct GameState {
    int menuActive;                // the menu system owns the frame
    int inGame;                    // a game is in progress
    float fadeIn;                  // remaining fade-in from black, 100 down to 0
    float fadeOut;                 // remaining fade-out to black
    int quitRequested;             // leave the main loop once fadeOut is 0
    int supervisorMode;            // supervisor keys enabled
    int screenshotCount;           // number of the next ScreenShot%02d.bmp
    int screenWidth, screenHeight; // the current video mode
    int chosenWidth, chosenHeight; // picked in the options, not yet applied
    int difficulty;                // 0 EASY, 1 NORMAL, 2 HARD
    int musicOn, soundOn;
    int reflections;
    int sendScore;
    int mipmapping;
    int drawBackground;            // draw the background sphere
    SDL_Surface* videoSurface;     // the screen surface of the current mode
    int mouseX, mouseY;            // pointer in window pixels
    int mouseButtons;
    // Play fields. They carry default initialisers so that the positional
    // initialiser of gameState can stop at the fields above.
    float cameraYaw = 0.0f, cameraPitch = -45.0f, cameraDistance = 1.5f;  // the player's camera
    float viewYaw = 0.0f, viewPitch = -45.0f, viewDistance = 1.5f;        // the camera placed for drawing
    int clockPaused = 0;           // the level clock is stopped
    int frozen = 0;                // play draws but runs no input or rules
    int pausedBeforeMenu = 0;      // clockPaused when the pause menu opened
    int skipWordPos = 0;           // characters of the level-skip word typed so far
    int skipWordActive = 0;        // a level-skip word is being typed
    int lastTickSecond = -1;       // remaining seconds of the last HARD countdown sound
    int heldKeys[HeldKeyCount] = {};  // indexed by HeldKey
    PlayState play = {};           // the level being played
    // Display and volume settings; initialised here too, so that the
    // positional initialiser above need not reach them.
    int fullscreen = 1;            // 1 full screen, 0 a window (config.ini Fullscreen)
    int chosenFullscreen = 1;      // picked in the options, not yet applied
    int musicVolume = 100;         // percent, 0 mutes
    int soundVolume = 100;         // percent, 0 mutes
    // Left stick of a gamepad, -1..1 per axis with the dead zone taken out;
    // 0 when centred or when there is no gamepad.
    float stickX = 0.0f, stickY = 0.0f;
};

extern GameState gameState;
extern FrameClock frameClock;

// 1 when the driver offers the texture edge-clamp extension: texture code then
// clamps with GL_CLAMP_TO_EDGE instead of GL_CLAMP. Set by the video setup.
extern int edgeClampSupported;

#endif
