// The two global records every part of the program reads: GameState (which
// screen owns the frame, the fades, the live settings and the play state) and
// FrameClock (how long the last frame took, in 60 Hz frames).
#ifndef KV_APP_STATE_H
#define KV_APP_STATE_H

#include <stdint.h>

struct SDL_Surface;

struct FrameClock {
    uint32_t lastTicks;  // SDL_GetTicks() at the previous tick or reset
    float factor;        // smoothed frame length; 1.0 is one 60 Hz frame
    float smoothed;      // the previous factor, for the smoothing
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
    // Play fields (level, lives, score, cameras, pause, held keys) are added
    // by the simulation next to the PlayState they belong with.
};

extern GameState gameState;
extern FrameClock frameClock;

// 1 when the driver offers the texture edge-clamp extension: texture code then
// clamps with GL_CLAMP_TO_EDGE instead of GL_CLAMP. Set by the video setup.
extern int edgeClampSupported;

#endif
