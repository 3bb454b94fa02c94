// What the front-end screens (high scores, load and save, credits) share:
// their frame over the menu backdrop, and UTF-16 line building.
#ifndef KV_FRONT_SCREEN_FRAME_H
#define KV_FRONT_SCREEN_FRAME_H

#include <stdint.h>

#include "res/wstring.h"

struct FontSettings;
struct TextFont;

// Top of every screen frame: ticks the frame clock and the music.
void BeginScreenFrame();
// The animated menu backdrop behind the screen's texts.
void DrawScreenBackdrop();
// Reads the pointer into gameState and draws it (half size 8), then swaps.
void FinishScreenFrame(int showPointer);

// Throws away the keys and clicks still queued, leaving every other event
// (a window close) in place: input meant for a screen that has just gone
// must not act on the next one.
void DropQueuedInput();

// Opens a closed font with its settings applied; the font stays closed (and
// renders nothing) when the file cannot be opened.
int OpenScreenFont(TextFont* font, const FontSettings* settings);
// Renders text, or gives -1 for a missing (null) text.
int RenderScreenText(TextFont* font, const WChar* text);

// A zero-terminated UTF-16 line built piece by piece; pieces that do not fit
// are cut, the line always stays terminated.
enum { SCREEN_LINE_MAX = 128 };
struct ScreenLine {
    WChar units[SCREEN_LINE_MAX];
    int length;
};
void LineClear(ScreenLine* line);
void LineAppend(ScreenLine* line, const WChar* text);  // null appends nothing
void LineAppendAscii(ScreenLine* line, const char* text);

#endif
