// The short animated screens shown over the board between stretches of play:
// the level start with its fly-in, the level won with the circling camera and
// bouncing marbles, the fly-out to the next level, the closing messages and
// the supervisor's marble fountain. Each runs its own loop until a key or
// mouse button is released, then hands the frame back to play.
//
// The animation of every screen is kept apart from its drawing so that it
// can be stepped headless; the loops only add events, GL and the swap.
#ifndef KV_FRONT_SCREEN_OVERLAY_H
#define KV_FRONT_SCREEN_OVERLAY_H

#include <SDL.h>

#include "core/play_state.h"

class WString;

void LevelStartScreen();
void LevelWonScreen(int livesGained);
void FlyOutScreen();
void MessageScreen(int code);  // a MessageCode of sim/seam.h
void MarbleFountainScreen();

// Called once per frame of every screen, after the drawing and before the
// swap, with the number of frames drawn so far (from 1); tools and tests read
// the frame or queue events there. Null by default.
typedef void (*OverlayFrameObserver)(int frame);
extern OverlayFrameObserver overlayFrameObserver;

// ---------------------------------------------------------------------------
// Animation, free of GL: every step takes the frame factor dt.
// ---------------------------------------------------------------------------

enum {
    OVERLAY_SPARKS = 20,
    MESSAGE_TICKS = 500,        // a closing message closes itself after this long
    NEW_BALL_SHIFT = 48,        // the extra-life line sits this far below the main text
    CLOSING_LINE_SPACING = 24,
};

// Sets the view camera circling the board: yaw t, pitch swinging about -45.
void CircleView(float t);
float CirclePitch(float t);

// Blinking text: shown while cos(phase degrees) > 0, 36 ticks on, 36 off.
bool BlinkVisible(float phase);
float AdvanceBlink(float phase, float dt);

// The level-start fly-in from distance 20. Each frame while still flying it
// places the view at `*distance` and moves closer; 1 on the frame it lands
// (drops below 1.4), when the start sound plays.
int FlyInStep(float* distance, float dt);
bool FlyInLanded(float distance);

// The fly-out to distance 20; 0 once it is there (the screen ends after
// this frame).
int FlyOutStep(float* distance, float dt);

// Moves `current` toward `target` by `step` without passing it.
float ApproachDistance(float current, float target, float step);

// Bouncing marbles: a phase 0..359 per marble, and the height it gives.
void StartBouncePhases(int* phases, int count);
float BounceHeight(int phase, float t);
void BounceMarbles(PlayState& play, const int* phases, float t);
void GroundMarbles(PlayState& play);

// The fountain's sparks, thrown from the board's centre in scene units.
struct Spark {
    float x, y, z;
    float vx, vy, vz;
};
void StartSpark(Spark* spark);
// Falls under its own weight; past the floor or the ceiling it starts again.
void AdvanceSpark(Spark* spark, float dt);

// What a message screen shows: its main text (null for an unknown code) and,
// for the game won, the closing lines of the difficulty.
struct MessageTexts {
    const WString* main;
    const WString* lines;
    int lineCount;  // 0..DEMO_WIN_LINES_MAX
};
MessageTexts MessageTextsOf(int code, int difficulty);
// Top of closing line `line` (from 0) on a screen `screenHeight` pixels high.
int ClosingLineY(int screenHeight, int line);
// 0 once a message has been shown for MESSAGE_TICKS.
int MessageTimeLeft(float elapsed);
// A game's time for its closing summary: "MM:SS", or "H:MM:SS" from an hour
// on, so that a long game does not read as a short one.
enum { GAME_TIME_TEXT_MAX = 16 };
void FormatGameTime(uint32_t seconds, char* out, int outSize);

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

enum OverlayEventAction {
    OverlayIgnore,      // the screen goes on
    OverlayEnd,         // a key or mouse button was released
    OverlayScreenshot,  // F10 on a screen that keeps running, in supervisor mode
};
// What one event does to a screen; `f10Keeps` marks the screens on which F10
// does not end the screen.
OverlayEventAction OverlayEvent(const SDL_Event& event, bool f10Keeps, int supervisor);

#endif
